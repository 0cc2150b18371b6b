#include "outside/ijl/ijl.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// libjpeg's default error handler exits the process: errors jump back here.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf target;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->target, 1); }
void OnMessage(j_common_ptr) {}

int Read(JPEG_CORE_PROPERTIES* p, bool whole) {
  jpeg_decompress_struct info;
  ErrorJump error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnError;
  error.manager.output_message = OnMessage;
  jpeg_create_decompress(&info);
  if (setjmp(error.target)) {
    jpeg_destroy_decompress(&info);
    return IJL_BAD_DATA;
  }
  jpeg_mem_src(&info, p->JPGBytes, static_cast<unsigned long>(p->JPGSizeBytes));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return IJL_BAD_DATA;
  }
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
  std::size_t row = static_cast<std::size_t>(p->JPGWidth) * 3;
  if (row * static_cast<std::size_t>(height) > p->DIBCapacity) {
    jpeg_destroy_decompress(&info);
    return IJL_BUFFER_TOO_SMALL;
  }
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    std::size_t y = info.output_scanline;
    std::size_t at = p->DIBHeight > 0 ? static_cast<std::size_t>(height) - 1 - y : y;
    JSAMPROW rows[1] = {p->DIBBytes + at * row};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return IJL_OK;
}

}  // namespace

int ijlInit(JPEG_CORE_PROPERTIES* p) {
  if (!p) return IJL_INVALID_ARGUMENT;
  *p = JPEG_CORE_PROPERTIES{};
  p->DIBChannels = 3;
  return IJL_OK;
}

int ijlRead(JPEG_CORE_PROPERTIES* p, IJLIOTYPE mode) {
  if (!p || !p->JPGBytes || p->JPGSizeBytes <= 0) return IJL_INVALID_ARGUMENT;
  if (mode == IJL_JBUFF_READPARAMS) return Read(p, false);
  if (mode != IJL_JBUFF_READWHOLEIMAGE || !p->DIBBytes || p->DIBChannels != 3) return IJL_INVALID_ARGUMENT;
  return Read(p, true);
}

int ijlFree(JPEG_CORE_PROPERTIES* p) {
  if (!p) return IJL_INVALID_ARGUMENT;
  *p = JPEG_CORE_PROPERTIES{};
  return IJL_OK;
}
