// The GDI object table: stock objects, brushes, pens, selection into DCs,
// deletion and queries.
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/SysColors.h"

namespace win {

namespace {

// Stock indices run from 0 to DC_PEN, so the table needs DC_PEN + 1 slots. A slot that TheStocks
// never assigns stays null, because the array is value-initialised.
constexpr int kStockCount = DC_PEN + 1;

// Every stock object is built here, so each one has the stock flag. That flag makes DeleteObject a
// no-op for it and stops SelectBitmap from recording a DC in it.
std::unique_ptr<GdiObject> MakeStock(DWORD type) {
  auto o = std::make_unique<GdiObject>();
  o->type = type;
  o->stock = true;
  return o;
}

std::unique_ptr<GdiObject> StockBrush(UINT style, COLORREF color) {
  auto o = MakeStock(OBJ_BRUSH);
  o->brush.lbStyle = style;
  o->brush.lbColor = color;
  return o;
}

std::unique_ptr<GdiObject> StockPen(UINT style, COLORREF color) {
  auto o = MakeStock(OBJ_PEN);
  o->pen.lopnStyle = style;
  // Only the x member of lopnWidth carries the width, which is also what SelectedPen reads, so
  // stock pens are one pixel wide.
  o->pen.lopnWidth = POINT{1, 0};
  o->pen.lopnColor = color;
  return o;
}

std::unique_ptr<GdiObject> StockFont(const char* face, LONG height, LONG weight, BYTE pitchAndFamily) {
  auto o = MakeStock(OBJ_FONT);
  o->font.lfHeight = height;
  o->font.lfWeight = weight;
  o->font.lfCharSet = DEFAULT_CHARSET;
  o->font.lfPitchAndFamily = pitchAndFamily;
  // make_unique value-initialises the object, so the LOGFONT starts zeroed. strncpy copies at most
  // LF_FACESIZE - 1 characters, which leaves the last byte zero and the face name terminated.
  std::strncpy(o->font.lfFaceName, face, LF_FACESIZE - 1);
  return o;
}

struct Stocks {
  std::array<HGDIOBJ, kStockCount> objects{};
  HBITMAP defaultBitmap = nullptr;
};

// The function-local static runs its lambda once, even when first calls race. All stock handles
// therefore enter GdiObjects() exactly once, and they are never removed.
const Stocks& TheStocks() {
  static const Stocks stocks = [] {
    Stocks s;
    // Each stock object goes into the shared GDI handle table like any other object; only its
    // stock flag sets it apart.
    auto add = [](std::unique_ptr<GdiObject> o) { return AddGdiObject<HGDIOBJ>(std::move(o)); };
    constexpr BYTE kFixed = 1, kVariable = 2, kSwiss = 0x20, kModern = 0x30;
    s.objects[WHITE_BRUSH] = add(StockBrush(BS_SOLID, RGB(255, 255, 255)));
    s.objects[LTGRAY_BRUSH] = add(StockBrush(BS_SOLID, RGB(192, 192, 192)));
    s.objects[GRAY_BRUSH] = add(StockBrush(BS_SOLID, RGB(128, 128, 128)));
    s.objects[DKGRAY_BRUSH] = add(StockBrush(BS_SOLID, RGB(64, 64, 64)));
    s.objects[BLACK_BRUSH] = add(StockBrush(BS_SOLID, RGB(0, 0, 0)));
    s.objects[NULL_BRUSH] = add(StockBrush(BS_NULL, 0));
    s.objects[WHITE_PEN] = add(StockPen(PS_SOLID, RGB(255, 255, 255)));
    s.objects[BLACK_PEN] = add(StockPen(PS_SOLID, RGB(0, 0, 0)));
    s.objects[NULL_PEN] = add(StockPen(PS_NULL, 0));
    s.objects[OEM_FIXED_FONT] = add(StockFont("Terminal", 12, FW_NORMAL, kFixed | kModern));
    s.objects[ANSI_FIXED_FONT] = add(StockFont("Courier", 13, FW_NORMAL, kFixed | kModern));
    s.objects[ANSI_VAR_FONT] = add(StockFont("MS Sans Serif", 13, FW_NORMAL, kVariable | kSwiss));
    s.objects[SYSTEM_FONT] = add(StockFont("System", 16, FW_BOLD, kVariable | kSwiss));
    // DEVICE_DEFAULT_FONT gets its own object with the same values as SYSTEM_FONT, so the two
    // stock handles are distinct.
    s.objects[DEVICE_DEFAULT_FONT] = add(StockFont("System", 16, FW_BOLD, kVariable | kSwiss));
    // The stock palette holds no data. GetCurrentObject hands it out for every DC.
    s.objects[DEFAULT_PALETTE] = add(MakeStock(OBJ_PAL));
    s.objects[SYSTEM_FIXED_FONT] = add(StockFont("Fixedsys", 15, FW_NORMAL, kFixed | kModern));
    s.objects[DEFAULT_GUI_FONT] = add(StockFont("MS Sans Serif", -11, FW_NORMAL, kVariable | kSwiss));
    // These colours are only what GetObject reports. ResolveBrush and SelectedPen recognise the
    // DC_BRUSH and DC_PEN handles and use the DC's dcBrushColor and dcPenColor instead.
    s.objects[DC_BRUSH] = add(StockBrush(BS_SOLID, RGB(255, 255, 255)));
    s.objects[DC_PEN] = add(StockPen(PS_SOLID, RGB(0, 0, 0)));
    // The 1x1 bitmap of a fresh memory DC: it has no pixels, so drawing into
    // such a DC does nothing.
    s.defaultBitmap = MakeHandle<HBITMAP>(HandleValue(add(MakeStock(OBJ_BITMAP))));
    return s;
  }();
  return stocks;
}

// Objects that DeleteObject accepted while a DC still had them selected.
std::unordered_set<std::uintptr_t>& PendingDeletes() {
  // Entries are handle values. One is erased only by ReleaseIfUnused, once no current or saved DC
  // state still holds that handle.
  static std::unordered_set<std::uintptr_t> pending;
  return pending;
}

// Matches by handle identity over the four selectable slots of one state.
bool StateUses(const DcState& s, HGDIOBJ h) { return s.brush == h || s.pen == h || s.font == h || s.bitmap == h; }

// Checks both the current state and every state in dc.saved of each DC. After a match, the early
// return skips the remaining DCs.
bool UsedByAnyDC(HGDIOBJ h) {
  bool used = false;
  DeviceContexts().ForEach([&](std::uintptr_t, DeviceContext& dc) {
    if (used) return;
    if (StateUses(dc.state, h)) used = true;
    for (const DcState& s : dc.saved)
      if (StateUses(s, h)) used = true;
  });
  return used;
}

// The slot is updated before the release check. Otherwise UsedByAnyDC would still find the
// outgoing object in this very slot and never free an object left pending by DeleteObject.
// Reselecting the same object skips the release entirely.
HGDIOBJ SwapSelected(HGDIOBJ& slot, HGDIOBJ obj) {
  HGDIOBJ previous = slot;
  slot = obj;
  if (previous != obj) gdi::ReleaseIfUnused(previous);
  return previous;
}

HGDIOBJ SelectBitmap(HDC hdc, DeviceContext& dc, HGDIOBJ obj, GdiObject& bmp) {
  // Only memory DCs accept bitmaps. Any other DC gets null, which signals failure.
  if (!dc.memoryDC) return nullptr;
  if (bmp.selectedInto && bmp.selectedInto != hdc) return nullptr;  // a bitmap lives in one DC at a time
  HGDIOBJ previous = dc.state.bitmap;
  // Reselecting the bitmap already in the DC returns it and changes nothing.
  if (previous == obj) return previous;
  // The outgoing bitmap is marked free only if it records this DC. Stock bitmaps never record one,
  // so DefaultBitmap can sit in many DCs at once.
  if (GdiObject* old = LookupGdiObject(previous, OBJ_BITMAP); old && old->selectedInto == hdc)
    old->selectedInto = nullptr;
  if (!bmp.stock) bmp.selectedInto = hdc;
  dc.state.bitmap = obj;
  // The DC draws straight into the bitmap's shared surface. The stock default bitmap has no
  // surface, so a DC holding it has none either.
  dc.surface = bmp.surface;
  return previous;
}

}  // namespace

HandleTable<GdiObject>& GdiObjects() {
  static HandleTable<GdiObject> table(kTagGdiObject);
  return table;
}

// A type of 0 matches any object. A live handle of the wrong type gives null, just as a dead
// handle does.
GdiObject* LookupGdiObject(HGDIOBJ h, DWORD type) {
  GdiObject* o = GdiObjects().Get(HandleValue(h));
  if (!o || (type && o->type != type)) return nullptr;
  return o;
}

namespace gdi {

HGDIOBJ StockObject(int which) {
  // An out-of-range index gives null instead of reading outside the array.
  if (which < 0 || which >= kStockCount) return nullptr;
  return TheStocks().objects[which];
}

HBITMAP DefaultBitmap() { return TheStocks().defaultBitmap; }

bool IsStockObject(HGDIOBJ h) {
  GdiObject* o = LookupGdiObject(h);
  return o && o->stock;
}

// Frees h only if it is non-null, marked pending by DeleteObject, and held by no DC. Objects never
// passed to DeleteObject are left alone, so callers may pass any outgoing handle.
void ReleaseIfUnused(HGDIOBJ h) {
  if (!h || !PendingDeletes().count(HandleValue(h)) || UsedByAnyDC(h)) return;
  PendingDeletes().erase(HandleValue(h));
  GdiObjects().Remove(HandleValue(h));
}

// Bitmaps are not checked here because DeleteObject never puts a bitmap into the pending set.
void ReleaseStateObjects(const DcState& state) {
  ReleaseIfUnused(state.brush);
  ReleaseIfUnused(state.pen);
  ReleaseIfUnused(state.font);
}

// The new object is not stock and starts in no DC, so SelectBitmap will record the DC it enters.
HBITMAP CreateBitmapObject(SurfacePtr surface) {
  auto o = std::make_unique<GdiObject>();
  o->type = OBJ_BITMAP;
  o->surface = std::move(surface);
  return AddGdiObject<HBITMAP>(std::move(o));
}

// out is reset first, so a false return leaves it as a default Paint. Brush values are checked in
// order: small values as system-colour brushes, then the DC brush, then the brush's own style. For
// example, the value COLOR_WINDOW + 1 paints solid in the COLOR_WINDOW system colour.
bool ResolveBrush(const DeviceContext& dc, HBRUSH brush, Paint& out) {
  out = Paint();
  std::uintptr_t v = HandleValue(brush);
  if (v >= 1 && v <= static_cast<std::uintptr_t>(COLOR_COUNT)) {
    // (COLOR_xxx + 1) stands for that system colour's brush.
    if (!GetSysColorBrush(static_cast<int>(v - 1))) return false;
    out.kind = Paint::Kind::Solid;
    out.color = PixelFromColor(GetSysColor(static_cast<int>(v - 1)));
    return true;
  }
  GdiObject* o = LookupGdiObject(AsObject(brush), OBJ_BRUSH);
  if (!o) return false;
  if (AsObject(brush) == StockObject(DC_BRUSH)) {
    out.kind = Paint::Kind::Solid;
    out.color = PixelFromColor(dc.state.dcBrushColor);
    return true;
  }
  // The pattern origin is in surface coordinates: the DC origin plus the DC's brush origin.
  out.org = POINT{dc.origin.x + dc.state.brushOrg.x, dc.origin.y + dc.state.brushOrg.y};
  switch (o->brush.lbStyle) {
    case BS_SOLID:
      out.kind = Paint::Kind::Solid;
      out.color = PixelFromColor(o->brush.lbColor);
      return true;
    case BS_PATTERN:
      out.kind = Paint::Kind::Tile;
      out.tile = o->surface;
      return true;
    case BS_HATCHED: {
      // 8x8 hatch in the brush colour over the DC's background colour.
      auto tile = std::make_shared<Surface>(8, -8, 24);
      Pixel fg = PixelFromColor(o->brush.lbColor), bg = PixelFromColor(dc.state.bkColor);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          bool on = false;
          // CreateBrushIndirect only accepts hatch values 0 to 5, so the default case handles 5.
          // For example, hatch 3 lights (7,0), (6,1) and so on down to (0,7).
          switch (o->brush.lbHatch) {
            case 0: on = y == 4; break;                                  // horizontal
            case 1: on = x == 4; break;                                  // vertical
            case 2: on = x == y; break;                                  // down, left to right
            case 3: on = x == 7 - y; break;                              // up, left to right
            case 4: on = x == 4 || y == 4; break;                        // cross
            default: on = x == y || x == 7 - y; break;                   // diagonal cross
          }
          WritePixel(*tile, x, y, on ? fg : bg);
        }
      out.kind = Paint::Kind::Tile;
      out.tile = tile;
      return true;
    }
    // BS_NULL and any unhandled style give Kind::None and still return true, so nothing is painted
    // but the caller does not fail.
    default:
      out.kind = Paint::Kind::None;
      return true;
  }
}

Paint SelectedBrush(const DeviceContext& dc) {
  Paint p;
  // The selected HGDIOBJ is reinterpreted as an HBRUSH by value. A selection that no longer
  // resolves as a brush yields the default Paint.
  if (!ResolveBrush(dc, MakeHandle<HBRUSH>(HandleValue(dc.state.brush)), p)) p = Paint();
  return p;
}

Pen SelectedPen(const DeviceContext& dc) {
  Pen pen;
  GdiObject* o = LookupGdiObject(dc.state.pen, OBJ_PEN);
  // If no pen object is selected, nothing is stroked.
  if (!o) {
    pen.none = true;
    return pen;
  }
  // The low four bits hold the base style; higher bits are dropped.
  pen.style = o->pen.lopnStyle & 0xF;
  pen.none = pen.style == PS_NULL;
  // For example, a width of 0 from CreatePen becomes 1, and 10000 becomes 4096.
  pen.width = std::clamp<LONG>(o->pen.lopnWidth.x, 1, 4096);
  pen.color = PixelFromColor(dc.state.pen == StockObject(DC_PEN) ? dc.state.dcPenColor : o->pen.lopnColor);
  return pen;
}

}  // namespace gdi

HGDIOBJ GetStockObject(int which) { return gdi::StockObject(which); }

// lbHatch can be left unset because CreateBrushIndirect zeroes it for BS_SOLID.
HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb;
  lb.lbStyle = BS_SOLID;
  lb.lbColor = color;
  return CreateBrushIndirect(&lb);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->type = OBJ_BRUSH;
  o->brush = *lb;
  // Only the low three bytes of the COLORREF are kept.
  o->brush.lbColor &= 0x00FFFFFF;
  switch (lb->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
      o->brush.lbHatch = 0;
      break;
    case BS_HATCHED:
      if (lb->lbHatch > 5) return nullptr;
      break;
    case BS_PATTERN: {
      // The brush keeps its own copy, so the bitmap may be deleted afterwards.
      GdiObject* bmp = LookupGdiObject(MakeHandle<HGDIOBJ>(lb->lbHatch), OBJ_BITMAP);
      if (!bmp) return nullptr;
      // A bitmap without a surface, such as the stock default bitmap, gives a pattern brush with
      // no tile.
      if (bmp->surface) o->surface = gdi::CopySurface(*bmp->surface, 24, true);
      o->brush.lbColor = 0;
      break;
    }
    default:
      return nullptr;
  }
  return AddGdiObject<HBRUSH>(std::move(o));
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
  LOGBRUSH lb;
  lb.lbStyle = BS_PATTERN;
  lb.lbHatch = HandleValue(bmp);
  return CreateBrushIndirect(&lb);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Styles outside PS_SOLID to PS_INSIDEFRAME are refused. A negative width is stored as 0, which
  // SelectedPen later draws as 1.
  if (style < static_cast<int>(PS_SOLID) || style > static_cast<int>(PS_INSIDEFRAME)) return nullptr;
  auto o = std::make_unique<GdiObject>();
  o->type = OBJ_PEN;
  o->pen.lopnStyle = static_cast<UINT>(style);
  o->pen.lopnWidth = POINT{width < 0 ? 0 : width, 0};
  o->pen.lopnColor = color & 0x00FFFFFF;
  return AddGdiObject<HPEN>(std::move(o));
}

// Returns the object previously in the same slot, or null on failure. A region is not stored at
// all: the return value is SelectClipRgn's result carried as a handle value.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DeviceContext* dc = LookupDC(hdc);
  GdiObject* o = LookupGdiObject(obj);
  if (!dc || !o) return nullptr;
  switch (o->type) {
    case OBJ_BITMAP: return SelectBitmap(hdc, *dc, obj, *o);
    case OBJ_BRUSH: return SwapSelected(dc->state.brush, obj);
    case OBJ_PEN: return SwapSelected(dc->state.pen, obj);
    case OBJ_FONT: return SwapSelected(dc->state.font, obj);
    case OBJ_REGION:
      return MakeHandle<HGDIOBJ>(static_cast<std::uintptr_t>(SelectClipRgn(hdc, MakeHandle<HRGN>(HandleValue(obj)))));
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ obj) {
  // The check order matters. Stock objects always report success. A bitmap in a live DC is
  // refused. A selected brush, pen or font is deferred. Everything else, regions included, is
  // removed at once.
  GdiObject* o = LookupGdiObject(obj);
  if (!o) return FALSE;
  if (o->stock) return TRUE;  // stock objects live for the whole process
  // Because of the LookupDC check, a bitmap whose DC is gone can be deleted even though
  // selectedInto still names that DC.
  if (o->type == OBJ_BITMAP && o->selectedInto && LookupDC(o->selectedInto)) return FALSE;
  if (o->type != OBJ_REGION && o->type != OBJ_BITMAP && UsedByAnyDC(obj)) {
    // The platform accepts deleting a selected brush, pen or font; it goes once
    // the DC lets go of it.
    PendingDeletes().insert(HandleValue(obj));
    return TRUE;
  }
  GdiObjects().Remove(HandleValue(obj));
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    // A bitmap is reported only for memory DCs, matching SelectBitmap, which only accepts them
    // there.
    case OBJ_BITMAP: return dc->memoryDC ? dc->state.bitmap : nullptr;
    case OBJ_PAL: return gdi::StockObject(DEFAULT_PALETTE);
    default: return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ obj) {
  // DC handles are tried first, so GetObjectType also answers for DCs. An unknown handle sets
  // ERROR_INVALID_HANDLE and returns 0.
  if (DeviceContext* dc = LookupDC(MakeHandle<HDC>(HandleValue(obj)))) return dc->memoryDC ? OBJ_MEMDC : OBJ_DC;
  GdiObject* o = LookupGdiObject(obj);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return o->type;
}

namespace {

template <class T>
int CopyOut(const T& value, int size, void* out) {
  // A null buffer is a size query. A buffer smaller than T gets nothing and returns 0; for
  // example, asking for a LOGPEN with size 4 returns 0. Otherwise exactly sizeof(T) bytes are
  // copied.
  if (!out) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(out, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObject(HGDIOBJ obj, int size, void* out) {
  GdiObject* o = LookupGdiObject(obj);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Regions and palettes fall through to the default case and return 0 without setting an error.
  switch (o->type) {
    case OBJ_BITMAP: {
      BITMAP bm;
      if (o->surface) {
        bm.bmWidth = o->surface->Width();
        bm.bmHeight = o->surface->Height();
        bm.bmWidthBytes = o->surface->Stride();
        bm.bmBitsPixel = static_cast<WORD>(o->surface->BitsPerPixel());
        bm.bmBits = o->surface->Bits();
      } else {
        // With no surface, the query describes the stock default bitmap as 1x1 at 1 bit per pixel.
        bm.bmWidth = bm.bmHeight = 1;
        bm.bmWidthBytes = 2;
        bm.bmBitsPixel = 1;
      }
      return CopyOut(bm, size, out);
    }
    case OBJ_BRUSH: return CopyOut(o->brush, size, out);
    case OBJ_PEN: return CopyOut(o->pen, size, out);
    case OBJ_FONT: return CopyOut(o->font, size, out);
    default: return 0;
  }
}

}  // namespace win
