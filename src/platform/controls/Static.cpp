// The "Static" class: text (left, centre, right, no wrap, simple), icons and
// bitmaps, filled and framed rectangles, etched lines and owner drawing.
#include <string>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StandardClasses.h"
#include "platform/controls/WindowStateTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace win::internal {
namespace {

// Holds the state of one static window. The handles are kept exactly as the caller passed them.
struct StaticData {
  HFONT font = nullptr;
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
};

// The table is attached in WM_NCCREATE and detached in WM_NCDESTROY. Find returns null for any
// other window, and every handler then does nothing.
WindowStateTable<StaticData>& Statics() {
  static WindowStateTable<StaticData> table("win.Static");
  return table;
}

DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & SS_TYPEMASK; }

// Only these five types paint text. The other types ignore the window text when they paint.
bool IsTextType(DWORD type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// --- painting -------------------------------------------------------------

UINT TextFormat(HWND hwnd) {
  // Builds DrawText flags from the style. For example, SS_LEFT gives DT_EXPANDTABS|DT_WORDBREAK,
  // while SS_SIMPLE replaces everything with DT_SINGLELINE, so its tabs are not expanded.
  const DWORD style = StyleOf(hwnd);
  UINT f = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: f = DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: f |= DT_WORDBREAK; break;
  }
  // SS_NOPREFIX shows '&' literally. Otherwise the mnemonic underline is hidden while accelerator
  // cues are off.
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  else if (HideAccelCue(hwnd)) f |= DT_HIDEPREFIX;
  // Centering the image forces one vertically centred line. For example, SS_CENTER|SS_CENTERIMAGE
  // gives DT_EXPANDTABS|DT_CENTER|DT_SINGLELINE|DT_VCENTER.
  if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // The ellipsis bits are read as one field, so exactly one of the three ellipsis modes, or none,
  // is chosen.
  switch (style & SS_WORDELLIPSIS) {
    case SS_ENDELLIPSIS: f |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: f |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: f |= DT_WORD_ELLIPSIS; break;
    default: break;
  }
  return f;
}

// The parent's WM_CTLCOLORSTATIC reply supplies the background brush and may set text colours on
// hdc. Empty text leaves just the filled background.
void PaintText(HWND hwnd, HDC hdc, const StaticData& d, const RECT& r) {
  const HBRUSH brush = AskCtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &r, brush);
  const std::string text = GetWindowTextString(hwnd);
  if (text.empty()) return;
  const HFONT old = SelectFontOrDefault(hdc, d.font);
  // Set after the parent's answer, so a disabled control is grey whatever colour the parent chose.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // Keeps the fill already painted behind the glyphs.
  SetBkMode(hdc, TRANSPARENT);
  RECT t = r;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &t, TextFormat(hwnd));
  if (old) SelectObject(hdc, old);
}

// The image goes at the client origin, or is centred when SS_CENTERIMAGE is set. For example, a
// client 100 wide with a 32-pixel icon gives x = (100-32)/2 = 34. r.right serves as the width
// because client rects start at 0.
void PaintImage(HWND hwnd, HDC hdc, const StaticData& d, const RECT& r) {
  const HBRUSH brush = AskCtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &r, brush);
  const bool center = (StyleOf(hwnd) & SS_CENTERIMAGE) != 0;
  if (TypeOf(hwnd) == SS_ICON && d.icon) {
    const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
    const int x = center ? (r.right - w) / 2 : 0, y = center ? (r.bottom - h) / 2 : 0;
    DrawIconEx(hdc, x, y, d.icon, w, h, 0, nullptr, DI_NORMAL);
  } else if (TypeOf(hwnd) == SS_BITMAP && d.bitmap) {
    BITMAP bm;
    // If the bitmap's size cannot be read, only the background remains.
    if (!GetObject(d.bitmap, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(hdc);
    // The old object is selected back before DeleteDC, so the bitmap is not left selected in a
    // deleted DC.
    const HGDIOBJ old = SelectObject(mem, d.bitmap);
    const int x = center ? (r.right - bm.bmWidth) / 2 : 0, y = center ? (r.bottom - bm.bmHeight) / 2 : 0;
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
}

// The white types fall to the default highlight colour.
int RectColor(DWORD type) {
  switch (type) {
    case SS_BLACKRECT: case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT: case SS_GRAYFRAME: return COLOR_3DSHADOW;
    default: return COLOR_3DHILIGHT;
  }
}

// Fills a DRAWITEMSTRUCT for the whole client area and sends it to the parent with the control id
// in wParam. Without a parent, nothing is drawn.
void PaintOwnerDraw(HWND hwnd, HDC hdc, const RECT& r) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  dis.rcItem = r;
  // Lets the parent set its colours on hdc before it draws.
  AskCtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// SaveDC and RestoreDC keep the font, colours and background mode set by the painters from leaking
// into a DC the caller passed in. A null DC or an unknown window paints nothing.
void Paint(HWND hwnd, HDC hdc) {
  const StaticData* d = Statics().Find(hwnd);
  if (!d || !hdc) return;
  const int saved = SaveDC(hdc);
  RECT r;
  GetClientRect(hwnd, &r);
  const DWORD type = TypeOf(hwnd);
  switch (type) {
    case SS_ICON: case SS_BITMAP: PaintImage(hwnd, hdc, *d, r); break;
    case SS_BLACKRECT: case SS_GRAYRECT: case SS_WHITERECT: FillRect(hdc, &r, GetSysColorBrush(RectColor(type))); break;
    case SS_BLACKFRAME: case SS_GRAYFRAME: case SS_WHITEFRAME: FrameRect(hdc, &r, GetSysColorBrush(RectColor(type))); break;
    case SS_ETCHEDHORZ: DrawEdge(hdc, &r, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(hdc, &r, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(hdc, &r, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: PaintOwnerDraw(hwnd, hdc, r); break;
    default:
      if (IsTextType(type)) PaintText(hwnd, hdc, *d, r);
      break;
  }
  RestoreDC(hdc, saved);
}

// --- message handlers ---------------------------------------------------------

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
  // Attached before DefWindowProc, so the state exists for every later message.
  Statics().Attach(hwnd);
  // A sunken static is a static with the thin sunken edge of the frame code.
  if (StyleOf(hwnd) & SS_SUNKEN) SetWindowLongPtr(hwnd, GWL_EXSTYLE, ExStyleOf(hwnd) | WS_EX_STATICEDGE);
  return DefWindowProc(hwnd, WM_NCCREATE, 0, lParam);
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  Paint(hwnd, hdc);
  EndPaint(hwnd, &ps);
  return 0;
}

// An icon static takes the icon's size unless it centres its image.
void FitToIcon(HWND hwnd) {
  if (StyleOf(hwnd) & SS_CENTERIMAGE) return;
  SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the previous icon. A null icon keeps the current size, and only SS_ICON statics are
// resized.
LRESULT OnSetIcon(HWND hwnd, WPARAM icon) {
  StaticData* d = Statics().Find(hwnd);
  if (!d) return 0;
  const HICON old = d->icon;
  d->icon = MakeHandle<HICON>(icon);
  if (TypeOf(hwnd) == SS_ICON && d->icon) FitToIcon(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(HandleValue(old));
}

// Cursors are stored as the icon. Image types other than icon, cursor and bitmap return 0 and
// change nothing. For a bitmap, the previous bitmap is returned.
LRESULT OnSetImage(HWND hwnd, WPARAM type, LPARAM image) {
  StaticData* d = Statics().Find(hwnd);
  if (!d) return 0;
  if (type == IMAGE_ICON || type == IMAGE_CURSOR) return OnSetIcon(hwnd, static_cast<WPARAM>(image));
  if (type != IMAGE_BITMAP) return 0;
  const HBITMAP old = d->bitmap;
  d->bitmap = MakeHandle<HBITMAP>(static_cast<std::uintptr_t>(image));
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(HandleValue(old));
}

// Every type but IMAGE_BITMAP, cursors included, returns the icon.
LRESULT OnGetImage(HWND hwnd, WPARAM type) {
  const StaticData* d = Statics().Find(hwnd);
  if (!d) return 0;
  if (type == IMAGE_BITMAP) return static_cast<LRESULT>(HandleValue(d->bitmap));
  return static_cast<LRESULT>(HandleValue(d->icon));
}

LRESULT OnSetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The text is stored first, so the repaint reads the new text. Image and rectangle types do not
  // repaint.
  const LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, wParam, lParam);
  if (IsTextType(TypeOf(hwnd))) InvalidateRect(hwnd, nullptr, TRUE);
  return r;
}

LRESULT OnSetFont(HWND hwnd, WPARAM font, LPARAM redraw) {
  // A nonzero lParam asks for an immediate repaint with the new font.
  if (StaticData* d = Statics().Find(hwnd)) d->font = MakeHandle<HFONT>(font);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// Without SS_NOTIFY the click goes to the default handling. Only WM_LBUTTONDBLCLK gives
// STN_DBLCLK; a non-client double click reports STN_CLICKED.
LRESULT OnMouseButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(StyleOf(hwnd) & SS_NOTIFY)) return DefWindowProc(hwnd, msg, wParam, lParam);
  NotifyParent(hwnd, msg == WM_LBUTTONDBLCLK ? STN_DBLCLK : STN_CLICKED);
  return 0;
}

LRESULT OnEnable(HWND hwnd, WPARAM enabled) {
  // Tells the parent of the new state only under SS_NOTIFY. The repaint happens either way,
  // because the text colour depends on the enabled state.
  if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, enabled ? STN_ENABLE : STN_DISABLE);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: return OnNcCreate(hwnd, lParam);
    // The state is detached before default destruction.
    case WM_NCDESTROY: Statics().Detach(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      // Without SS_NOTIFY, the static reports itself transparent to hit testing, so clicks pass to
      // the window beneath it in the same thread.
      if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      // A DC in wParam asks for a paint into it (printing, skins), outside any paint cycle.
      if (wParam) {
        Paint(hwnd, MakeHandle<HDC>(wParam));
        return 0;
      }
      return OnPaint(hwnd);
    // Paint ignores a null DC here.
    case WM_PRINTCLIENT: Paint(hwnd, MakeHandle<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers the whole control
    case WM_ENABLE: return OnEnable(hwnd, wParam);
    case WM_SETTEXT: return OnSetText(hwnd, wParam, lParam);
    case WM_SETFONT: return OnSetFont(hwnd, wParam, lParam);
    case WM_GETFONT: {
      const StaticData* d = Statics().Find(hwnd);
      return d ? static_cast<LRESULT>(HandleValue(d->font)) : 0;
    }
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: return OnMouseButton(hwnd, msg, wParam, lParam);
    case STM_SETICON: return OnSetIcon(hwnd, wParam);
    case STM_GETICON: return OnGetImage(hwnd, IMAGE_ICON);
    case STM_SETIMAGE: return OnSetImage(hwnd, wParam, lParam);
    // wParam names the image type wanted.
    case STM_GETIMAGE: return OnGetImage(hwnd, wParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win::internal
