// A bitmap: 32-bit pixels on a cairo image surface (rows top-down).
//
// A DIB section also owns bits in the layout its caller asked for (24 or
// 32 bits, rows bottom-up or top-down) and hands out a pointer to them.
// A top-down 32-bit section shares its memory with the surface; any other
// layout is copied into the surface before GDI reads it and back after GDI
// draws on it (Access below), so the caller's bits and the drawing agree
// whenever no GDI call is running, as after GdiFlush on Windows.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/pixels.h"

namespace dvr {

class BitmapObject : public GdiObject {
 public:
  // A bitmap of width x height black pixels, or null when the size is
  // unusable or memory runs out.
  static std::shared_ptr<BitmapObject> Create(int width, int height);
  // A DIB section of 24 or 32 bits per pixel (BI_RGB); *bits receives the
  // caller's view. Null for any other format.
  static std::shared_ptr<BitmapObject> CreateDib(const BITMAPINFOHEADER& header, void** bits);
  ~BitmapObject() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsDib() const { return dib_; }
  const BITMAPINFOHEADER& DibHeader() const { return header_; }
  void* DibBits() { return dibBits_; }
  int DibStride() const { return dibStride_; }
  cairo_surface_t* Surface() const { return surface_; }

  // Brackets every GDI use of the pixels: brings the surface up to date
  // with the DIB bits, and after a change writes them back.
  class Access {
   public:
    Access(BitmapObject& bitmap, bool willWrite);
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;
    const PixelView& View() const { return view_; }

   private:
    BitmapObject& bitmap_;
    bool write_;
    PixelView view_;
  };

  // The device context the bitmap is selected into (one at most).
  const void* selectedInto = nullptr;

 private:
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  void PullFromDib();
  void PushToDib();
  PixelView Pixels() const;

  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  bool dib_ = false;
  bool shared_ = false;  // surface memory is the DIB memory
  BITMAPINFOHEADER header_{};
  std::vector<std::uint8_t> dibStorage_;
  std::uint8_t* dibBits_ = nullptr;
  int dibStride_ = 0;
};

// Bytes of one DIB row (rows are padded to 4 bytes).
inline int DibRowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

}  // namespace dvr
