// Bitmaps: DIB sections, compatible bitmaps and the transfer of 24- and 32-bit
// BI_RGB pixel data between callers' buffers, bitmaps and DCs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

using gdi::Pixel;

// Upper bound, 1 GiB, on stride times height for any bitmap made here; both ReadLayout and
// SizeAllowed refuse anything larger.
constexpr std::uint64_t kMaxBitmapBytes = 1ull << 30;

// The layout of a caller's DIB buffer.
struct DibLayout {
  // Width and height are positive, bpp is 24 or 32, and stride is the row size in bytes rounded up
  // to a multiple of four.
  int width = 0, height = 0, bpp = 0, stride = 0;
  bool topDown = false;

  // Stored row of image row y (counted from the top).
  std::size_t Offset(int y) const {
    // A bottom-up buffer stores the last image row first: with height 10, image row 0 is stored
    // row 9.
    return static_cast<std::size_t>(topDown ? y : height - 1 - y) * static_cast<std::size_t>(stride);
  }
};

// Accepts only uncompressed 24- or 32-bit headers with positive width and non-zero height;
// INT32_MIN is refused because its absolute value does not fit an int. A negative height marks a
// top-down buffer.
bool ReadLayout(const BITMAPINFO* info, DibLayout& out) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
  if (h.biBitCount != 24 && h.biBitCount != 32) return false;
  if (h.biCompression != BI_RGB) return false;
  out.width = h.biWidth;
  out.height = std::abs(h.biHeight);
  out.bpp = h.biBitCount;
  out.topDown = h.biHeight < 0;
  // Row bytes are rounded up to four, so width 5 at 24 bits needs 15 bytes and gets 16. The math
  // is done in 64 bits so that huge widths cannot wrap before the size check.
  std::uint64_t stride = (static_cast<std::uint64_t>(out.width) * out.bpp / 8 + 3) & ~std::uint64_t{3};
  if (stride * static_cast<std::uint64_t>(out.height) > kMaxBitmapBytes) return false;
  out.stride = static_cast<int>(stride);
  return true;
}

bool SizeAllowed(int width, int height, int bpp) {
  std::uint64_t stride = (static_cast<std::uint64_t>(width) * bpp / 8 + 3) & ~std::uint64_t{3};
  return width > 0 && height > 0 && stride * static_cast<std::uint64_t>(height) <= kMaxBitmapBytes;
}

// Equal depths copy n pixels byte for byte. Otherwise each pixel's three colour bytes are copied
// in order, with a zero fourth byte when the destination is 32-bit; going from 32 to 24 drops the
// source's fourth byte.
void ConvertRow(const std::uint8_t* src, int srcBpp, std::uint8_t* dst, int dstBpp, int n) {
  if (srcBpp == dstBpp) {
    std::memcpy(dst, src, static_cast<std::size_t>(n) * (srcBpp / 8));
    return;
  }
  int sb = srcBpp / 8, db = dstBpp / 8;
  for (int i = 0; i < n; ++i, src += sb, dst += db) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    if (db == 4) dst[3] = 0;
  }
}

// A surface holding rows [firstRow, firstRow + rows) (image rows from the top)
// of a caller's DIB buffer.
SurfacePtr SurfaceFromDib(const void* bits, const DibLayout& dib, int firstRow, int rows) {
  // A negative height makes the surface top-down. Row y receives image row firstRow + y, and each
  // copy takes a whole stride, padding included.
  auto s = std::make_shared<Surface>(dib.width, -rows, dib.bpp);
  const std::uint8_t* base = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < rows; ++y)
    std::memcpy(s->Row(y), base + dib.Offset(firstRow + y), static_cast<std::size_t>(dib.stride));
  return s;
}

}  // namespace

namespace gdi {

SurfacePtr CopySurface(const Surface& s, int bitsPerPixel, bool topDown) {
  // Row y goes to row y, so the picture is unchanged; topDown only picks the storage order of the
  // new surface.
  auto copy = std::make_shared<Surface>(s.Width(), topDown ? -s.Height() : s.Height(), bitsPerPixel);
  for (int y = 0; y < s.Height(); ++y) ConvertRow(s.Row(y), s.BitsPerPixel(), copy->Row(y), bitsPerPixel, s.Width());
  return copy;
}

}  // namespace gdi

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  (void)offset;
  // Cleared first so that the caller sees null on every failure path.
  if (bits) *bits = nullptr;
  DibLayout dib;
  // A non-null DC must be a live one; sections and palette-index colours are refused, and the
  // header must pass ReadLayout.
  if ((hdc && !LookupDC(hdc)) || usage != DIB_RGB_COLORS || section || !ReadLayout(info, dib)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  try {
    // biHeight keeps its sign, so a top-down header gives a top-down surface. The caller's pointer
    // goes straight to the surface's pixels, so writing through it changes the bitmap.
    auto surface = std::make_shared<Surface>(dib.width, info->bmiHeader.biHeight, dib.bpp);
    if (bits) *bits = surface->Bits();
    return gdi::CreateBitmapObject(std::move(surface));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  if ((hdc && !LookupDC(hdc)) || width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A zero size gives a 1x1 bitmap, as on the platform.
  if (width == 0 || height == 0) width = height = 1;
  if (!SizeAllowed(width, height, 24)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    // Compatible bitmaps are 24-bit here whatever the DC.
    return gdi::CreateBitmapObject(std::make_shared<Surface>(width, height, 24));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// Scan lines are counted from the bottom for bottom-up buffers and from the
// top for top-down ones, as the buffer stores them.
int GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (hdc && !LookupDC(hdc)) return 0;
  SurfacePtr s = SurfaceOfBitmap(bmp);
  if (!s || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Without a buffer the call only describes the bitmap. A zero biBitCount first asks for the
  // bitmap's own format to be filled in; then biSizeImage is set from the layout, and the bitmap
  // height (at least 1) is returned.
  if (!bits) {
    if (h.biBitCount == 0) {
      h.biWidth = s->Width();
      h.biHeight = s->Height();
      h.biPlanes = 1;
      h.biBitCount = static_cast<WORD>(s->BitsPerPixel());
      h.biCompression = BI_RGB;
    }
    DibLayout dib;
    if (!ReadLayout(info, dib)) return 0;
    h.biSizeImage = static_cast<DWORD>(dib.stride) * static_cast<DWORD>(dib.height);
    return std::max(1, s->Height());
  }
  DibLayout dib;
  if (!ReadLayout(info, dib)) return 0;
  int height = s->Height();
  if (start >= static_cast<UINT>(height)) return 0;
  int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(height) - start));
  // Only the columns both widths share are converted; extra buffer columns are left untouched.
  int columns = std::min(dib.width, s->Width());
  std::uint8_t* out = static_cast<std::uint8_t*>(bits);
  for (int i = 0; i < count; ++i) {
    int scan = static_cast<int>(start) + i;
    // Scans follow the buffer's order: in a bottom-up buffer scan 0 is the bitmap's bottom row, so
    // with height 100 it reads Row(99).
    int y = dib.topDown ? scan : height - 1 - scan;
    ConvertRow(s->Row(y), s->BitsPerPixel(), out + static_cast<std::size_t>(i) * dib.stride, dib.bpp, columns);
  }
  return count;
}

// Works like GetDIBits, with the same scan numbering and clipping, but converts from the buffer's
// depth into the bitmap's.
int SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (hdc && !LookupDC(hdc)) return 0;
  SurfacePtr s = SurfaceOfBitmap(bmp);
  DibLayout dib;
  if (!s || !bits || usage != DIB_RGB_COLORS || !ReadLayout(info, dib)) return 0;
  int height = s->Height();
  if (start >= static_cast<UINT>(height)) return 0;
  int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(height) - start));
  int columns = std::min(dib.width, s->Width());
  const std::uint8_t* in = static_cast<const std::uint8_t*>(bits);
  for (int i = 0; i < count; ++i) {
    int scan = static_cast<int>(start) + i;
    int y = dib.topDown ? scan : height - 1 - scan;
    ConvertRow(in + static_cast<std::size_t>(i) * dib.stride, dib.bpp, s->Row(y), s->BitsPerPixel(), columns);
  }
  return count;
}

// The source rectangle's origin is the lower-left corner for a bottom-up DIB
// and the upper-left one for a top-down DIB.
int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DibLayout dib;
  if (!LookupDC(hdc) || usage != DIB_RGB_COLORS) return 0;
  // Raster operations that ignore the source need neither bits nor a valid header.
  bool needsSource = gdi::RopNeedsSource(gdi::RopIndex(rop));
  if (needsSource && (!bits || !ReadLayout(info, dib))) return 0;
  // The whole buffer becomes a top-down surface, so the source rectangle can be given by its top
  // row.
  SurfacePtr source = needsSource ? SurfaceFromDib(bits, dib, 0, dib.height) : nullptr;
  long long top = ySrc;
  // For a bottom-up DIB ySrc counts from the bottom: height 100, ySrc 10 and hSrc 20 give top row
  // 70.
  if (needsSource && !dib.topDown) top = static_cast<long long>(dib.height) - ySrc - hSrc;
  if (!gdi::StretchFromSurface(hdc, xDst, yDst, wDst, hDst, source.get(), xSrc, gdi::ClampCoord(top), wSrc, hSrc, rop))
    return 0;
  // On success the result is the number of source rows, whatever the sign of hSrc.
  return std::abs(hSrc);
}

int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  gdi::Target t;
  DibLayout dib;
  if (!gdi::GetTarget(hdc, t) || !bits || usage != DIB_RGB_COLORS || !ReadLayout(info, dib)) return 0;
  if (w == 0 || h == 0 || lines == 0) return 0;
  // Extents are capped at 2^30 so that they fit an int.
  int width = static_cast<int>(std::min<DWORD>(w, 1u << 30)), height = static_cast<int>(std::min<DWORD>(h, 1u << 30));
  // The buffer holds `lines` scans from startScan on; with a bottom-up DIB of
  // full height dib.height those are image rows counted from the bottom.
  long long scans = std::min<long long>(lines, dib.height);
  long long firstTop, srcTop;
  if (dib.topDown) {
    firstTop = startScan;
    srcTop = ySrc;
  } else {
    // In a bottom-up buffer the scans map to image rows from the top: height 100, startScan 10 and
    // 20 scans cover rows 70..89. ySrc likewise counts up from the bottom.
    firstTop = static_cast<long long>(dib.height) - startScan - scans;
    srcTop = static_cast<long long>(dib.height) - ySrc - height;
  }
  // Only image rows that lie both in the buffer and in the source rectangle are drawn; if none do,
  // the result is 0.
  long long from = std::max(firstTop, srcTop), to = std::min(firstTop + scans, srcTop + height);
  if (from >= to) return 0;
  // Rows of the buffer: image row r lies at buffer scan (r - firstTop) in the
  // buffer's own order.
  DibLayout band = dib;
  band.height = static_cast<int>(scans);
  // band describes only the scans the buffer holds, so Offset finds a row relative to firstTop
  // within them.
  SurfacePtr source = SurfaceFromDib(bits, band, static_cast<int>(from - firstTop), static_cast<int>(to - from));
  POINT p = gdi::SurfacePoint(*t.dc, xDst, yDst);
  // The destination starts as many rows lower as the overlap begins below the source rectangle's
  // top.
  int dstTop = gdi::ClampCoord(p.y + (from - srcTop));
  RECT area{p.x, dstTop, gdi::ClampCoord(static_cast<long long>(p.x) + width),
            gdi::ClampCoord(static_cast<long long>(dstTop) + (to - from))};
  // The offsets map surface positions back to source pixels: x moves by xSrc minus the destination
  // x, and y by minus dstTop, because the source surface starts at the first overlapping row.
  gdi::RopRect(t, area, gdi::kRopSrcCopy, nullptr, source.get(), gdi::ClampCoord(static_cast<long long>(xSrc) - p.x),
               -dstTop);
  // Returns the number of scans taken from the buffer, not the number drawn.
  return static_cast<int>(scans);
}

}  // namespace win
