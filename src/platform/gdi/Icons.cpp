// Icons and cursors: the stock ones, icons made from bitmaps, copies, and
// drawing them alpha-blended, as masks or as plain images.
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"

namespace win {

namespace {

using gdi::Pixel;

// Used as the default icon size and to place stock icons' hotspot at the centre, (16,16).
constexpr int kSystemIconSize = 32;  // SM_CXICON / SM_CYICON
// Icons and DrawIconEx are limited to this side. CopyImage lets bitmaps go up to eight times this
// side.
constexpr int kMaxIconSide = 4096;    // larger requests are refused, not allocated
constexpr DWORD kErrorResourceNameNotFound = 1814;

// The see-through mask of a colour image: white where alpha is 0.
SurfacePtr MaskFromAlpha(const Surface& color) {
  // Only an alpha of exactly 0 counts as see-through; any other alpha gives a black mask pixel.
  auto mask = std::make_shared<Surface>(color.Width(), color.Height(), 24);
  for (int y = 0; y < color.Height(); ++y)
    for (int x = 0; x < color.Width(); ++x)
      gdi::WritePixel(*mask, x, y, gdi::PixelA(gdi::ReadPixel(color, x, y)) == 0 ? 0xFFFFFF : 0);
  return mask;
}

bool MaskIsWhite(const Surface& mask, int x, int y) {
  Pixel p = gdi::ReadPixel(mask, x, y);
  // A pixel counts as white when its channels sum to at least 384, so mid-grey 128,128,128 counts
  // as white.
  return gdi::PixelR(p) + gdi::PixelG(p) + gdi::PixelB(p) >= 3 * 128;
}

HICON AddIcon(std::unique_ptr<IconObject> icon) { return MakeHandle<HICON>(IconObjects().Add(std::move(icon))); }

// Each id is drawn once, and its handle is cached in a static map that is separate for cursors and
// icons. The icon is marked shared, so DestroyIcon keeps it and the cached handle stays live. A
// failed draw is not cached, so it is retried on the next call.
HICON SharedIcon(int id, bool cursor) {
  static std::map<int, HICON> icons, cursors;
  std::map<int, HICON>& cache = cursor ? cursors : icons;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  SurfacePtr color = cursor ? gdi::DrawStockCursor(id) : gdi::DrawStockIcon(id);
  if (!color) return nullptr;
  auto icon = std::make_unique<IconObject>();
  icon->color = color;
  icon->mask = MaskFromAlpha(*color);
  icon->shared = true;
  icon->cursor = cursor;
  icon->cursorId = cursor ? id : 0;
  icon->hotspot = cursor ? gdi::StockCursorHotspot(id) : POINT{kSystemIconSize / 2, kSystemIconSize / 2};
  return cache[id] = AddIcon(std::move(icon));
}

// The icon's pictures at w x h: colour averaged by area with alpha weighting,
// mask rebuilt from the averaged alpha.
void Resized(const IconObject& icon, int w, int h, SurfacePtr& color, SurfacePtr& mask) {
  // At the same size the icon's own surfaces are returned, not copies. A caller that keeps them
  // must copy them, as CopyIcon does.
  if (w == icon.color->Width() && h == icon.color->Height()) {
    color = icon.color;
    mask = icon.mask;
    return;
  }
  color = std::make_shared<Surface>(w, h, 32);
  gdi::Resampler rs(*icon.color, 0, 0, icon.color->Width(), icon.color->Height(), w, h, true, true);
  std::vector<Pixel> row(w);
  std::vector<std::uint8_t> valid(w);
  for (int y = 0; y < h; ++y) {
    // The valid flags are filled by the resampler but not used here.
    rs.Row(y, 0, w, row.data(), valid.data());
    gdi::WriteSpan(*color, 0, y, w, row.data());
  }
  // The mask is rebuilt from the resampled alpha. A pixel is see-through only where averaging left
  // alpha at exactly 0.
  mask = MaskFromAlpha(*color);
}

HICON CopyIcon(const IconObject& src, int cx, int cy, UINT flags) {
  // The size is chosen as follows: a positive cx is used as given. Otherwise LR_DEFAULTSIZE gives
  // 32, and without it the source width is kept. The height follows the same rule.
  int w = cx > 0 ? cx : ((flags & LR_DEFAULTSIZE) ? kSystemIconSize : src.color->Width());
  int h = cy > 0 ? cy : ((flags & LR_DEFAULTSIZE) ? kSystemIconSize : src.color->Height());
  auto icon = std::make_unique<IconObject>();
  SurfacePtr color, mask;
  Resized(src, w, h, color, mask);
  // The copies give the new icon its own pixels, even when Resized returned the source's surfaces.
  icon->color = gdi::CopySurface(*color, 32, false);
  icon->mask = gdi::CopySurface(*mask, 24, false);
  icon->cursor = src.cursor;
  icon->cursorId = src.cursorId;
  // The hotspot scales with the size; max guards against dividing by zero. For example, (16,16) on
  // a 32x32 icon copied to 48x48 becomes (24,24). shared is not copied, so a copy of a stock icon
  // can be destroyed.
  int sw = std::max(1, src.color->Width()), sh = std::max(1, src.color->Height());
  icon->hotspot = POINT{src.hotspot.x * w / sw, src.hotspot.y * h / sh};
  return AddIcon(std::move(icon));
}

HANDLE CopyBitmap(HBITMAP bmp, int cx, int cy, UINT flags) {
  SurfacePtr src = SurfaceOfBitmap(bmp);
  if (!src) return nullptr;
  int w = cx > 0 ? cx : src->Width(), h = cy > 0 ? cy : src->Height();
  // At 4 bytes per pixel the limit is 2^30 bytes. For example, 16384x16384 is exactly at the limit
  // and allowed, but one more row is refused.
  if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4 > (1ull << 30)) return nullptr;
  // The original handle is returned only when LR_COPYRETURNORG is set and no resize is needed.
  if ((flags & LR_COPYRETURNORG) && w == src->Width() && h == src->Height()) return MakeHandle<HANDLE>(HandleValue(bmp));
  SurfacePtr copy;
  if (w == src->Width() && h == src->Height()) {
    // An unscaled copy keeps the source's bit depth and row order.
    copy = gdi::CopySurface(*src, src->BitsPerPixel(), src->TopDown());
  } else {
    // A negative height keeps the copy top-down when the source is top-down.
    copy = std::make_shared<Surface>(w, src->TopDown() ? -h : h, src->BitsPerPixel());
    gdi::Resampler rs(*src, 0, 0, src->Width(), src->Height(), w, h, true);
    std::vector<Pixel> row(w);
    std::vector<std::uint8_t> valid(w);
    for (int y = 0; y < h; ++y) {
      rs.Row(y, 0, w, row.data(), valid.data());
      gdi::WriteSpan(*copy, 0, y, w, row.data());
    }
  }
  HBITMAP result = gdi::CreateBitmapObject(copy);
  // The original is deleted only after the copy exists. If DeleteObject refuses because the bitmap
  // is in a live DC, the copy is still returned.
  if (flags & LR_COPYDELETEORG) DeleteObject(bmp);
  return MakeHandle<HANDLE>(HandleValue(result));
}

}  // namespace

HandleTable<IconObject>& IconObjects() {
  static HandleTable<IconObject> table(kTagIcon);
  return table;
}

IconObject* LookupIcon(HICON h) {
  IconObject* icon = IconObjects().Get(HandleValue(h));
  // A handle whose colour or mask surface is missing is treated as invalid.
  return icon && icon->color && icon->mask ? icon : nullptr;
}

HICON LoadIcon(HINSTANCE inst, const char* name) {
  // Only the stock icons exist: the program carries no icon resources.
  HICON icon = !inst && IS_INTRESOURCE(name) ? SharedIcon(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)), false)
                                            : nullptr;
  if (!icon) SetLastError(kErrorResourceNameNotFound);
  return icon;
}

HCURSOR LoadCursor(HINSTANCE inst, const char* name) {
  static const int kCursors[] = {IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_CROSS, IDC_UPARROW,
                                 IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                                 IDC_NO,     IDC_HAND,   IDC_APPSTARTING, IDC_HELP};
  // Only the ids in kCursors are accepted. Any other request, or a non-null instance, fails with
  // kErrorResourceNameNotFound.
  if (!inst && IS_INTRESOURCE(name)) {
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    if (std::find(std::begin(kCursors), std::end(kCursors), id) != std::end(kCursors)) return SharedIcon(id, true);
  }
  SetLastError(kErrorResourceNameNotFound);
  return nullptr;
}

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return nullptr;
  SurfacePtr maskSrc = SurfaceOfBitmap(info->hbmMask);
  if (!maskSrc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SurfacePtr colorSrc = info->hbmColor ? SurfaceOfBitmap(info->hbmColor) : nullptr;
  if (info->hbmColor && !colorSrc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Without a colour bitmap the mask is twice as high: the AND mask over the
  // image.
  int w = colorSrc ? colorSrc->Width() : maskSrc->Width();
  int h = colorSrc ? colorSrc->Height() : maskSrc->Height() / 2;
  // The mask must cover the whole image, and an empty image is refused.
  if (w <= 0 || h <= 0 || maskSrc->Width() < w || maskSrc->Height() < h) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto icon = std::make_unique<IconObject>();
  icon->color = std::make_shared<Surface>(w, h, 32);
  icon->mask = std::make_shared<Surface>(w, h, 24);
  bool hasAlpha = false;
  // A 32-bit colour bitmap with at least one non-zero alpha keeps its own alpha; the scan stops at
  // the first one found. Otherwise alpha comes from the mask: 0 where the mask is white, and 255
  // elsewhere.
  if (colorSrc && colorSrc->BitsPerPixel() == 32)
    for (int y = 0; y < h && !hasAlpha; ++y)
      for (int x = 0; x < w && !hasAlpha; ++x) hasAlpha = gdi::PixelA(gdi::ReadPixel(*colorSrc, x, y)) != 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool see = MaskIsWhite(*maskSrc, x, y);
      Pixel c = colorSrc ? gdi::ReadPixel(*colorSrc, x, y) : gdi::ReadPixel(*maskSrc, x, y + h);
      int alpha = hasAlpha ? gdi::PixelA(c) : (see ? 0 : 255);
      gdi::WritePixel(*icon->color, x, y, (c & 0x00FFFFFF) | (static_cast<Pixel>(alpha) << 24));
      // The new mask follows the same source as the alpha: alpha 0 when the bitmap's own alpha is
      // used, or the source mask otherwise.
      gdi::WritePixel(*icon->mask, x, y, (hasAlpha ? alpha == 0 : see) ? 0xFFFFFF : 0);
    }
  }
  icon->cursor = !info->fIcon;
  // Icons get a centred hotspot. Cursors take the hotspot from info.
  icon->hotspot = info->fIcon ? POINT{w / 2, h / 2}
                              : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return AddIcon(std::move(icon));
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
  IconObject* icon = LookupIcon(handle);
  if (!icon || !info) return FALSE;
  info->fIcon = icon->cursor ? FALSE : TRUE;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  // The caller receives two new bitmap objects holding copies of the pictures. They are separate
  // from the icon and are not freed with it.
  info->hbmColor = gdi::CreateBitmapObject(gdi::CopySurface(*icon->color, 32, false));
  info->hbmMask = gdi::CreateBitmapObject(gdi::CopySurface(*icon->mask, 24, false));
  return TRUE;
}

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags) {
  // Negative sizes are refused, and so are sizes beyond the limits set by kMaxIconSide.
  if (cx < 0 || cy < 0 || cx > kMaxIconSide * 8 || cy > kMaxIconSide * 8) return nullptr;
  if (type != IMAGE_BITMAP && (cx > kMaxIconSide || cy > kMaxIconSide)) return nullptr;
  if (type == IMAGE_BITMAP) return CopyBitmap(MakeHandle<HBITMAP>(HandleValue(image)), cx, cy, flags);
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) return nullptr;
  HICON handle = MakeHandle<HICON>(HandleValue(image));
  IconObject* icon = LookupIcon(handle);
  if (!icon) return nullptr;
  // A size of 0 means keep the current size, so it counts as matching.
  if ((flags & LR_COPYRETURNORG) && (cx == 0 || cx == icon->color->Width()) &&
      (cy == 0 || cy == icon->color->Height()))
    return image;
  HICON copy = CopyIcon(*icon, cx, cy, flags);
  // The original is destroyed only after the copy exists. For a shared icon this does nothing, so
  // both handles stay live.
  if (flags & LR_COPYDELETEORG) DestroyIcon(handle);
  return MakeHandle<HANDLE>(HandleValue(copy));
}

BOOL DestroyIcon(HICON handle) {
  IconObject* icon = IconObjects().Get(HandleValue(handle));
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared icon reports success but stays in the table.
  if (!icon->shared) IconObjects().Remove(HandleValue(handle));
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT step, HBRUSH flicker, UINT flags) {
  (void)step;
  gdi::Target t;
  IconObject* icon = LookupIcon(handle);
  // step is ignored. The call fails unless flags has at least one of the bits of DI_NORMAL.
  if (!icon || !gdi::GetTarget(hdc, t) || !(flags & DI_NORMAL)) return FALSE;
  int w = cx > 0 ? cx : ((flags & DI_DEFAULTSIZE) ? kSystemIconSize : icon->color->Width());
  int h = cy > 0 ? cy : ((flags & DI_DEFAULTSIZE) ? kSystemIconSize : icon->color->Height());
  // An oversized request fails. A zero size, or a DC without a surface, succeeds without drawing.
  if (w > kMaxIconSide || h > kMaxIconSide) return FALSE;
  if (w <= 0 || h <= 0 || !t.surface) return TRUE;
  RECT dst = gdi::SurfaceRectXYWH(*t.dc, x, y, w, h);
  if (flicker) {
    // The flicker-free brush becomes the background the icon is drawn over.
    gdi::Paint paint;
    if (!gdi::ResolveBrush(*t.dc, flicker, paint)) return FALSE;
    gdi::RopRect(t, dst, gdi::kRopPatCopy, &paint, nullptr, 0, 0);
  }
  SurfacePtr color, mask;
  Resized(*icon, w, h, color, mask);
  // DI_IMAGE alone copies the colour pixels, alpha included. DI_MASK alone ANDs the destination
  // with the mask. Both together alpha-blend the colour image over the destination.
  bool image = flags & DI_IMAGE, useMask = flags & DI_MASK;
  Surface& out = *t.surface;
  std::vector<Pixel> src(w), msk(w), dstRow(w);
  for (const RECT& c : t.clip.Rects()) {
    RECT piece = IntersectRects(c, dst);
    int n = piece.right - piece.left, ix = piece.left - dst.left;
    for (int py = piece.top; py < piece.bottom; ++py) {
      int iy = py - dst.top;
      gdi::ReadSpan(*color, ix, iy, n, src.data());
      if (image && !useMask) {
        gdi::WriteSpan(out, piece.left, py, n, src.data());
        continue;
      }
      gdi::ReadSpan(out, piece.left, py, n, dstRow.data());
      if (!image) {
        gdi::ReadSpan(*mask, ix, iy, n, msk.data());
        // ORing 0xFF000000 into the mask keeps the destination's alpha. A white mask pixel leaves
        // the colour as it is, and a black one clears it to black.
        for (int i = 0; i < n; ++i) dstRow[i] &= msk[i] | 0xFF000000u;
      } else {
        for (int i = 0; i < n; ++i) {
          Pixel s = src[i], d = dstRow[i];
          int a = gdi::PixelA(s), na = 255 - a;
          // The blend rounds to nearest. For example, a = 128, sc = 255 and dc = 0 give (32640 +
          // 127) / 255 = 128.
          auto mix = [&](int sc, int dc) { return (sc * a + dc * na + 127) / 255; };
          dstRow[i] = gdi::MakePixel(mix(gdi::PixelR(s), gdi::PixelR(d)), mix(gdi::PixelG(s), gdi::PixelG(d)),
                                     mix(gdi::PixelB(s), gdi::PixelB(d)), a + (gdi::PixelA(d) * na + 127) / 255);
        }
      }
      gdi::WriteSpan(out, piece.left, py, n, dstRow.data());
    }
  }
  return TRUE;
}

}  // namespace win
