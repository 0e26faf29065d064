// Image lists: equal-sized images with a transparency mask, drawn over
// whatever a device context already holds.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"

namespace win {
namespace {

struct ImageList {
  // Every entry in images holds exactly cx*cy pixels, row by row. AddStrip builds them at that
  // size and ImageListAddPixels refuses any other size. ImageList_Create keeps both sides within
  // 1..256.
  int cx = 16, cy = 16;
  // Only ILC_MASK is read, by ImageList_Add, to decide whether a mask bitmap is used at all.
  UINT flags = 0;
  // Pixels 0xAARRGGBB, alpha 0 (transparent) or 255, image after image.
  std::vector<std::vector<std::uint32_t>> images;
};

// Tag 12: a kind of handle of its own, apart from the core's tags.
HandleTable<ImageList>& Lists() {
  // Built on the first call and kept until the program ends; every function here reaches a list
  // only through this table.
  static HandleTable<ImageList> table(12);
  return table;
}

// Callers treat a null result as an unknown or destroyed handle and fail with -1, 0 or FALSE.
ImageList* Find(HIMAGELIST himl) { return Lists().Get(HandleValue(himl)); }

// Reads a bitmap as top-down 32-bit pixels; empty when it is not a bitmap.
std::vector<std::uint32_t> ReadBitmap(HBITMAP bmp, int& width, int& height) {
  BITMAP info;
  // A non-positive width or height is refused here, so width*height below cannot go negative. On
  // any failure the caller's width and height are left as they were.
  if (!bmp || GetObject(bmp, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
  width = info.bmWidth;
  height = info.bmHeight;
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so pixels[0] is the top-left pixel and row y starts
  // at y*width.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  HDC dc = CreateCompatibleDC(nullptr);
  // GetDIBits returns the number of lines it copied. Anything short of the full height counts as
  // failure, so callers never see a partly filled buffer.
  const int lines = GetDIBits(dc, bmp, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (lines != height) return {};
  return pixels;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int) {
  // The initial count is only checked for being non-negative; no room is reserved from it, and the
  // last argument is never read.
  if (cx <= 0 || cy <= 0 || cx > 256 || cy > 256 || initial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_unique<ImageList>();
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // The table takes ownership of the list; the handle carries only the table's value for it.
  return MakeHandle<HIMAGELIST>(Lists().Add(std::move(list)));
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  if (himl == ShellSmallImageList()) return FALSE;  // the platform's own list stays
  return Lists().Remove(HandleValue(himl)) ? TRUE : FALSE;
}

namespace {

// Cuts `pixels` (width x height) into images; `transparent(x, y, pixel)` says
// which pixels the mask hides.
template <class Transparent>
int AddStrip(ImageList& list, const std::vector<std::uint32_t>& pixels, int width, int height,
             Transparent transparent) {
  // A strip shorter or narrower than one image adds nothing and returns -1. Rows below cy are
  // ignored.
  if (height < list.cy || width < list.cx) return -1;
  const int first = static_cast<int>(list.images.size());
  // Cuts whole images from left to right, and leftover columns are dropped. For example, width 40
  // with cx 16 gives images at left 0 and 16, and the last 8 columns are lost.
  for (int left = 0; left + list.cx <= width; left += list.cx) {
    std::vector<std::uint32_t> image(static_cast<std::size_t>(list.cx) * list.cy);
    for (int y = 0; y < list.cy; ++y) {
      const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width + left;
      std::uint32_t* out = image.data() + static_cast<std::size_t>(y) * list.cx;
      // Hidden pixels become 0, so their alpha is 0. Kept pixels are forced to alpha 255, which is
      // what ImageList_Draw tests.
      for (int x = 0; x < list.cx; ++x)
        out[x] = transparent(left + x, y, row[x]) ? 0u : (row[x] | 0xFF000000u);
    }
    list.images.push_back(std::move(image));
  }
  // Index of the first image added; the others follow it in order.
  return first;
}

}  // namespace

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
  ImageList* list = Find(himl);
  if (!list) return -1;
  int width = 0, height = 0, mw = 0, mh = 0;
  const std::vector<std::uint32_t> pixels = ReadBitmap(image, width, height);
  if (pixels.empty()) return -1;
  std::vector<std::uint32_t> maskPixels;
  // Without ILC_MASK the mask argument is ignored and every pixel is kept.
  if (mask && (list->flags & ILC_MASK)) {
    maskPixels = ReadBitmap(mask, mw, mh);
    // The mask must be at least as large as the image so the lambda's index stays inside
    // maskPixels.
    if (maskPixels.empty() || mw < width || mh < height) return -1;
  }
  return AddStrip(*list, pixels, width, height, [&](int x, int y, std::uint32_t) {
    if (maskPixels.empty()) return false;
    // Indexed with the mask's own width mw, so a wider mask still lines up row by row.
    return (maskPixels[static_cast<std::size_t>(y) * mw + x] & 0xFFFFFF) != 0;  // white hides
  });
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF key) {
  ImageList* list = Find(himl);
  if (!list) return -1;
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = ReadBitmap(image, width, height);
  if (pixels.empty()) return -1;
  // Pixels read as 0x00RRGGBB; COLORREF is 0x00BBGGRR.
  const std::uint32_t keyPixel = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
  return AddStrip(*list, pixels, width, height,
                  [&](int, int, std::uint32_t p) { return key != CLR_NONE && (p & 0xFFFFFF) == keyPixel; });
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  ImageList* list = Find(himl);
  // An unknown handle reports 0 images rather than an error.
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  ImageList* list = Find(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
  ImageList* list = Find(himl);
  // The platform's shared list cannot be emptied or shortened, just as it cannot be destroyed.
  if (!list || himl == ShellSmallImageList()) return FALSE;
  // Index -1 clears every image but keeps the list and its size.
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one, so indices held elsewhere for them now point one image further
  // on.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style) {
  ImageList* list = Find(himl);
  if (!list || index < 0 || index >= static_cast<int>(list->images.size()) || !hdc) return FALSE;
  const std::vector<std::uint32_t>& image = list->images[static_cast<std::size_t>(index)];
  // Read the destination, put the image over it row by row, and write it back.
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = list->cx;
  // Top-down buffer of one image's size, so row r of bits lines up with row r of the image.
  bi.bmiHeader.biHeight = -list->cy;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP buffer = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(hdc);
  // Frees whichever of the two objects was created before failing.
  if (!buffer || !mem || !bits) {
    if (buffer) DeleteObject(buffer);
    if (mem) DeleteDC(mem);
    return FALSE;
  }
  HGDIOBJ old = SelectObject(mem, buffer);
  // The buffer starts as a copy of the destination. Transparent pixels are skipped below and so
  // keep what was already drawn there.
  BitBlt(mem, 0, 0, list->cx, list->cy, hdc, x, y, SRCCOPY);
  // ILD_BLEND50 and ILD_BLEND25 give the same half-and-half mix; no other style bit changes the
  // result.
  const bool blend = (style & (ILD_BLEND50 | ILD_BLEND25)) != 0;
  const std::uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT);
  const std::uint32_t hr = GetRValue(highlight), hg = GetGValue(highlight), hb = GetBValue(highlight);
  for (int row = 0; row < list->cy; ++row) {
    auto* out = static_cast<std::uint32_t*>(bits) + static_cast<std::size_t>(row) * list->cx;
    const std::uint32_t* in = image.data() + static_cast<std::size_t>(row) * list->cx;
    for (int col = 0; col < list->cx; ++col) {
      const std::uint32_t p = in[col];
      // Any non-zero alpha counts as opaque, including alpha values from ImageListAddPixels that
      // are neither 0 nor 255.
      if ((p >> 24) == 0) continue;
      if (!blend) {
        out[col] = p & 0xFFFFFF;
        continue;
      }
      // A selected image is half the highlight colour, like the platform's.
      const std::uint32_t r = (((p >> 16) & 0xFF) + hr) / 2, g = (((p >> 8) & 0xFF) + hg) / 2,
                          b = ((p & 0xFF) + hb) / 2;
      // Example: pixel 0x00C86400 over highlight RGB(0,0,255) gives r=(200+0)/2=100,
      // g=(100+0)/2=50 and b=(0+255)/2=127.
      out[col] = (r << 16) | (g << 8) | b;
    }
  }
  BitBlt(hdc, x, y, list->cx, list->cy, mem, 0, 0, SRCCOPY);
  // The old bitmap is selected back before the buffer is deleted, so the buffer is no longer
  // selected into mem when it is freed.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(buffer);
  return TRUE;
}

namespace controls {

// Each character is looked up in the palette. Characters with no entry, such as '.', stay 0 and
// are transparent. A row shorter than width stops at its terminating NUL, and the rest of that row
// stays transparent. rows must hold at least height strings.
std::vector<std::uint32_t> PixelArt(const char* const* rows, int width, int height,
                                    std::initializer_list<PaletteEntry> palette) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0u);
  for (int y = 0; y < height; ++y) {
    const char* row = rows[y];
    for (int x = 0; x < width && row[x]; ++x) {
      for (const PaletteEntry& e : palette) {
        // When two entries share a key, the first one in the palette wins.
        if (e.key != row[x]) continue;
        pixels[static_cast<std::size_t>(y) * width + x] =
            0xFF000000u | (GetRValue(e.color) << 16) | (GetGValue(e.color) << 8) | GetBValue(e.color);
        break;
      }
    }
  }
  return pixels;
}

int ImageListAddPixels(HIMAGELIST himl, const std::vector<std::uint32_t>& pixels) {
  ImageList* list = Find(himl);
  // The pixels are stored exactly as given, with no alpha normalised, so ImageList_Draw treats any
  // non-zero alpha as opaque.
  if (!list || pixels.size() != static_cast<std::size_t>(list->cx) * list->cy) return -1;
  list->images.push_back(pixels);
  return static_cast<int>(list->images.size()) - 1;
}

}  // namespace controls
}  // namespace win

namespace win::controls {

// The classic look of a disabled image: its shape in the shadow colour over
// the same shape in the highlight colour, one pixel down and right.
BOOL ImageListDrawDisabled(HIMAGELIST himl, int index, HDC hdc, int x, int y) {
  ImageList* list = Find(himl);
  if (!list || index < 0 || index >= static_cast<int>(list->images.size()) || !hdc) return FALSE;
  const std::vector<std::uint32_t>& image = list->images[static_cast<std::size_t>(index)];
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  auto pixelOf = [](COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
  // Starts fully transparent, so only the two shapes drawn below reach the device context.
  std::vector<std::uint32_t> out(image.size(), 0u);
  const int w = list->cx, h = list->cy;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (image[static_cast<std::size_t>(row) * w + col] >> 24) {
        // The highlight copy sits one pixel down and to the right. Pixels that would fall past the
        // right or bottom edge are dropped.
        if (row + 1 < h && col + 1 < w) out[static_cast<std::size_t>(row + 1) * w + col + 1] = pixelOf(highlight);
      }
  // The shadow pass comes second and overwrites the highlight wherever the shapes overlap. The
  // highlight therefore shows only along the lower-right edges.
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (image[static_cast<std::size_t>(row) * w + col] >> 24) out[static_cast<std::size_t>(row) * w + col] = pixelOf(shadow);
  // A list of its own for one image. If creation fails, the add and the draw find no list, and
  // FALSE is returned.
  HIMAGELIST scratch = ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, 1, 0);
  ImageListAddPixels(scratch, out);
  // No blend bit is set, so the two colours are copied as they are.
  const BOOL drawn = ImageList_Draw(scratch, 0, hdc, x, y, ILD_TRANSPARENT);
  ImageList_Destroy(scratch);
  return drawn;
}

}  // namespace win::controls
