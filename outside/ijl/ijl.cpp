/*
 * Decodes JPEG data from memory into packed BGR rows, and encodes BGR or YCbCr rows into a JPEG
 * file, through libjpeg. The public calls check the arguments and hand over to Read or WriteJpeg,
 * with the caller's properties record carrying both inputs and results. On both paths a libjpeg
 * error during the work jumps back and becomes IJL_BAD_DATA. Writing compresses the whole picture
 * in memory before the file is opened, so a failed compression leaves an existing file as it was.
 */
#include "outside/ijl/ijl.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <jpeglib.h>

#include "platform/files/host_path.h"

namespace {

// libjpeg's default error handler exits the process: errors jump back here.
struct ErrorJump {
  // Has to stay the first member: OnError casts libjpeg's pointer to it back to the whole
  // ErrorJump.
  jpeg_error_mgr manager;
  std::jmp_buf target;
};

// libjpeg requires that this handler does not return; the 1 is what setjmp then yields.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->target, 1); }
// Keeps libjpeg's messages off stderr.
void OnMessage(j_common_ptr) {}

jpeg_error_mgr* JumpingErrors(ErrorJump& error) {
  // Fills in every handler, so the two replacements have to come after it.
  jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.output_message = OnMessage;
  return &error.manager;
}

int Read(JPEG_CORE_PROPERTIES* p, bool whole) {
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = JumpingErrors(error);
  jpeg_create_decompress(&info);
  // Entered a second time, with a nonzero value, after OnError. The jump runs no destructors, so
  // keep objects that need one out of the code below.
  if (setjmp(error.target)) {
    jpeg_destroy_decompress(&info);
    return IJL_BAD_DATA;
  }
  // libjpeg reads the caller's bytes in place, so they must stay valid until the decoding ends.
  jpeg_mem_src(&info, p->JPGBytes, static_cast<unsigned long>(p->JPGSizeBytes));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return IJL_BAD_DATA;
  }
  // Set before the size checks, so a caller told of a mismatch still learns the JPEG's real size.
  p->JPGWidth = static_cast<int>(info.image_width);
  p->JPGHeight = static_cast<int>(info.image_height);
  if (!whole) {
    jpeg_destroy_decompress(&info);
    return IJL_OK;
  }
  int height = p->DIBHeight < 0 ? -p->DIBHeight : p->DIBHeight;
  if (p->DIBWidth != p->JPGWidth || height != p->JPGHeight) {
    jpeg_destroy_decompress(&info);
    return IJL_SIZE_MISMATCH;
  }
  // Rows are packed on reading and DIBPadBytes is not used: 640 by 480 needs 1920 * 480 = 921600
  // bytes.
  std::size_t row = static_cast<std::size_t>(p->JPGWidth) * 3;
  if (row * static_cast<std::size_t>(height) > p->DIBCapacity) {
    jpeg_destroy_decompress(&info);
    return IJL_BUFFER_TOO_SMALL;
  }
  // Has to stand between reading the header, which sets a default, and starting the decompression,
  // which fixes the choice.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    std::size_t y = info.output_scanline;
    // With DIBHeight 480, scanline 0 goes to row 479 and scanline 479 to row 0; with -480 they
    // keep their order.
    std::size_t at = p->DIBHeight > 0 ? static_cast<std::size_t>(height) - 1 - y : y;
    JSAMPROW rows[1] = {p->DIBBytes + at * row};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return IJL_OK;
}

bool Supported(const JPEG_CORE_PROPERTIES* p) {
  return p->DIBChannels == 3 && p->JPGChannels == 3 && p->JPGColor == IJL_YCBCR &&
         (p->DIBColor == IJL_BGR || p->DIBColor == IJL_YCBCR) &&
         (p->JPGSubSampling == IJL_NONE || p->JPGSubSampling == IJL_411 || p->JPGSubSampling == IJL_422) &&
         p->jquality >= 1 && p->jquality <= 100;
}

// Compresses the DIB into memory; `*out` is libjpeg's buffer (the caller
// frees it, also after an error).
int Compress(const JPEG_CORE_PROPERTIES* p, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct info;
  ErrorJump error;
  info.err = JumpingErrors(error);
  jpeg_create_compress(&info);
  if (setjmp(error.target)) {
    jpeg_destroy_compress(&info);
    return IJL_BAD_DATA;
  }
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(p->DIBWidth);
  const int height = p->DIBHeight < 0 ? -p->DIBHeight : p->DIBHeight;
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  // YCbCr input matches the JPEG's own colour space, so its samples are not converted.
  info.in_color_space = p->DIBColor == IJL_BGR ? JCS_EXT_BGR : JCS_YCbCr;
  // Needs the input colour space set above, and resets sampling and quality, so those are set
  // after it.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, JCS_YCbCr);
  // Luma factors against chroma's 1 by 1: IJL_NONE gives 1x1, IJL_422 gives 2x1 and IJL_411 gives
  // 2x2, which halves chroma both ways.
  info.comp_info[0].h_samp_factor = p->JPGSubSampling == IJL_NONE ? 1 : 2;
  info.comp_info[0].v_samp_factor = p->JPGSubSampling == IJL_411 ? 2 : 1;
  jpeg_set_quality(&info, p->jquality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // A 101 pixel row with 1 pad byte takes 303 + 1 = 304 bytes; the pad bytes are stepped over, not
  // encoded.
  const std::size_t stride = static_cast<std::size_t>(p->DIBWidth) * 3 + static_cast<std::size_t>(p->DIBPadBytes);
  while (info.next_scanline < info.image_height) {
    const std::size_t y = info.next_scanline;
    const std::size_t at = p->DIBHeight > 0 ? static_cast<std::size_t>(height) - 1 - y : y;
    JSAMPROW rows[1] = {p->DIBBytes + at * stride};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return IJL_OK;
}

int WriteJpeg(const JPEG_CORE_PROPERTIES* p) {
  if (!p->DIBBytes || !p->JPGFile || p->DIBWidth <= 0 || p->DIBHeight == 0 || p->DIBPadBytes < 0)
    return IJL_INVALID_ARGUMENT;
  if (!Supported(p)) return IJL_UNSUPPORTED;
  const int height = p->DIBHeight < 0 ? -p->DIBHeight : p->DIBHeight;
  // Nothing is scaled, so both sizes must agree; JPGHeight is positive even for a top-down DIB.
  if (p->JPGWidth != p->DIBWidth || p->JPGHeight != height) return IJL_SIZE_MISMATCH;
  const std::size_t stride = static_cast<std::size_t>(p->DIBWidth) * 3 + static_cast<std::size_t>(p->DIBPadBytes);
  if (p->DIBCapacity && stride * static_cast<std::size_t>(height) > p->DIBCapacity) return IJL_BUFFER_TOO_SMALL;
  std::filesystem::path host;
  if (!dvr::HostPath(p->JPGFile, &host)) return IJL_FILE_ERROR;
  // Starting from null and 0 makes libjpeg allocate the buffer with malloc, hence std::free below.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int result = Compress(p, &jpeg, &size);
  if (result == IJL_OK) {
    std::ofstream file(host, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    // Closed before the stream is tested, so that a failed flush counts; a failed open shows in
    // the same test.
    file.close();
    std::free(jpeg);
    return file ? IJL_OK : IJL_FILE_ERROR;
  }
  std::free(jpeg);
  return result;
}

}  // namespace

int ijlInit(JPEG_CORE_PROPERTIES* p) {
  if (!p) return IJL_INVALID_ARGUMENT;
  *p = JPEG_CORE_PROPERTIES{};
  // The other fields stay zero, so a writer still has to set JPGChannels, the colours and
  // jquality, or the write is refused.
  p->DIBChannels = 3;
  return IJL_OK;
}

int ijlRead(JPEG_CORE_PROPERTIES* p, IJLIOTYPE mode) {
  if (!p || !p->JPGBytes || p->JPGSizeBytes <= 0) return IJL_INVALID_ARGUMENT;
  // Reading the size needs no destination, so the DIB fields are checked only after this.
  if (mode == IJL_JBUFF_READPARAMS) return Read(p, false);
  if (mode != IJL_JBUFF_READWHOLEIMAGE || !p->DIBBytes || p->DIBChannels != 3) return IJL_INVALID_ARGUMENT;
  return Read(p, true);
}

int ijlWrite(JPEG_CORE_PROPERTIES* p, IJLIOTYPE mode) {
  if (!p || mode != IJL_JFILE_WRITEWHOLEIMAGE) return IJL_INVALID_ARGUMENT;
  return WriteJpeg(p);
}

const char* ijlErrorStr(int code) {
  switch (code) {
    case IJL_OK: return "No error";
    case IJL_INVALID_ARGUMENT: return "Invalid argument";
    case IJL_BAD_DATA: return "Bad or corrupt JPEG data";
    case IJL_BUFFER_TOO_SMALL: return "Buffer too small";
    case IJL_SIZE_MISMATCH: return "Image size mismatch";
    case IJL_FILE_ERROR: return "JPEG file could not be written";
    case IJL_UNSUPPORTED: return "Unsupported colour, subsampling or channel count";
    default: return "Unknown error";
  }
}

// Only clears the record; the buffers it points to remain the caller's to release.
int ijlFree(JPEG_CORE_PROPERTIES* p) {
  if (!p) return IJL_INVALID_ARGUMENT;
  *p = JPEG_CORE_PROPERTIES{};
  return IJL_OK;
}
