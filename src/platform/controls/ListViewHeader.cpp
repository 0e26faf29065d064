// The column header "SysHeader32" that the list view's report view puts above
// its rows: buttons with the column titles and dividers to drag.
//
// Mouse rules:
//   press within 4 pixels of a divider       HDN_BEGINTRACK (TRUE refuses), then the width follows
//                                            the mouse (HDN_ITEMCHANGING, HDN_ITEMCHANGED, HDN_TRACK)
//                                            until the release (HDN_ENDTRACK)
//   double click on a divider                HDN_DIVIDERDBLCLICK
//   press and release on one item            HDN_ITEMCLICK (HDS_BUTTONS); the item looks pushed
//                                            while the mouse is held over it
#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"

namespace win::controls {
namespace {

// Fields left out of an HDITEM mask keep these defaults when an item is inserted, so a new column
// is 100 pixels wide, left-aligned text.
struct HeaderItem {
  std::string text;
  int width = 100;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
};

// One per header window, kept in the table below; -1 in pressed or tracking means no button press
// or divider drag is under way, and at most one of the two is set at a time.
struct HeaderState {
  std::vector<HeaderItem> items;
  HFONT font = nullptr;
  int pressed = -1;
  bool pressedInside = false;
  int tracking = -1;  // the item whose right divider is dragged
  int grab = 0;       // mouse x minus the item's width at the press
};

ControlStateTable<HeaderState>& States() {
  static ControlStateTable<HeaderState> table;
  return table;
}

int Count(const HeaderState& s) { return static_cast<int>(s.items.size()); }
bool Valid(const HeaderState& s, int i) { return i >= 0 && i < Count(s); }
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Six pixels of padding above the font's line height; for a 16-pixel font the header is 22 pixels
// tall.
int Height(const HeaderState& s) { return FontHeight(s.font) + 6; }

// Items sit left to right with no gaps, so the left edge is the sum of the earlier widths: widths
// 100, 80 put item 1 at x 100 to 180. Every rectangle spans the full client height, and the caller
// must pass a valid index.
RECT ItemRect(HWND hwnd, const HeaderState& s, int index) {
  RECT client;
  GetClientRect(hwnd, &client);
  int x = 0;
  for (int i = 0; i < index; ++i) x += s.items[static_cast<std::size_t>(i)].width;
  return RECT{x, 0, x + s.items[static_cast<std::size_t>(index)].width, client.bottom};
}

// The item whose right divider lies under x (the last one wins, so a zero-wide
// column can be pulled open again), -1 when none.
int DividerAt(HWND hwnd, const HeaderState& s, int x) {
  // With widths 100 and 0 both right edges are at 100, so x 100 finds item 1 and a drag widens the
  // hidden column rather than item 0.
  int found = -1;
  for (int i = 0; i < Count(s); ++i) {
    const RECT r = ItemRect(hwnd, s, i);
    if (x >= r.right - 4 && x <= r.right + 4) found = i;
  }
  return found;
}

int ItemAt(HWND hwnd, const HeaderState& s, POINT p) {
  for (int i = 0; i < Count(s); ++i) {
    const RECT r = ItemRect(hwnd, s, i);
    if (PtInRect(&r, p)) return i;
  }
  return -1;
}

// A width of zero stands for the item's stored width, and withWidth false sends no HDITEM (for
// clicks and divider double clicks). The parent's reply is returned, which callers read as a
// refusal when nonzero.
LRESULT Notify(HWND hwnd, const HeaderState& s, UINT code, int index, bool withWidth, int width = 0) {
  NMHEADER nm;
  HDITEM item;
  nm.iItem = index;
  if (withWidth) {
    item.mask = HDI_WIDTH;
    item.cxy = width;
    if (Valid(s, index) && !width) item.cxy = s.items[static_cast<std::size_t>(index)].width;
    nm.pitem = &item;
  }
  return NotifyParent(hwnd, code, &nm.hdr);
}

// A new width, as the parent allows.
void Resize(HWND hwnd, HeaderState& s, int index, int width) {
  // An unchanged width sends no notifications.
  if (!Valid(s, index) || s.items[static_cast<std::size_t>(index)].width == width) return;
  if (Notify(hwnd, s, HDN_ITEMCHANGING, index, true, std::max(width, 0))) return;
  // Checked again because the parent, while handling HDN_ITEMCHANGING, may have deleted items.
  if (!Valid(s, index)) return;
  s.items[static_cast<std::size_t>(index)].width = std::max(0, width);
  Redraw(hwnd);
  Notify(hwnd, s, HDN_ITEMCHANGED, index, true);
}

// --- painting -------------------------------------------------------------------

UINT AlignOf(int fmt) {
  switch (fmt & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return DT_RIGHT;
    case HDF_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

// Each item is drawn as a raised button, or sunken and flat while pressed with the mouse over it.
// The strip right of the last item is drawn as an empty button. The text sits 6 pixels inside the
// edges and is cut with an ellipsis.
LRESULT OnPaint(HWND hwnd, HeaderState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int right = 0;
  for (int i = 0; i < Count(s); ++i) {
    RECT r = ItemRect(hwnd, s, i);
    right = r.right;
    // Zero-wide items are skipped, but right still advances so the empty strip starts after them.
    if (r.right <= r.left) continue;
    const bool down = i == s.pressed && s.pressedInside;
    RECT edge = r;
    DrawEdge(dc, &edge, down ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | (down ? BF_FLAT : BF_SOFT));
    RECT text = r;
    InflateRect(&text, -6, 0);
    if (down) OffsetRect(&text, 1, 1);
    const HeaderItem& item = s.items[static_cast<std::size_t>(i)];
    DrawText(dc, item.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | AlignOf(item.fmt));
  }
  if (right < client.right) {
    RECT rest{right, 0, client.right, client.bottom};
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
  return 0;
}

// --- mouse ----------------------------------------------------------------------

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnLButtonDown(HWND hwnd, HeaderState& s, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  // The divider test comes first, so a press within 4 pixels of a divider starts a drag even over
  // an item's body. A refused drag does not fall back to pressing the item.
  const int divider = DividerAt(hwnd, s, p.x);
  if (divider >= 0) {
    if (Notify(hwnd, s, HDN_BEGINTRACK, divider, true)) return 0;
    s.tracking = divider;
    // Keeping the offset between mouse and width makes the divider move with the mouse without
    // jumping: press at x 205 on an item 100 wide starting at 100 gives grab 105, and moving to
    // 250 gives width 145.
    s.grab = p.x - s.items[static_cast<std::size_t>(divider)].width;
    SetCapture(hwnd);
    return 0;
  }
  const int index = ItemAt(hwnd, s, p);
  // Without HDS_BUTTONS a press on an item has no effect at all.
  if (index < 0 || !(StyleOf(hwnd) & HDS_BUTTONS)) return 0;
  s.pressed = index;
  s.pressedInside = true;
  SetCapture(hwnd);
  Redraw(hwnd);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, HeaderState& s, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  if (s.tracking >= 0) {
    const int width = std::max(0, static_cast<int>(p.x) - s.grab);
    Resize(hwnd, s, s.tracking, width);
    // Sent after every move during a drag, whether or not the parent allowed the new width.
    Notify(hwnd, s, HDN_TRACK, s.tracking, true);
    return 0;
  }
  if (s.pressed >= 0) {
    // The look is toggled only when the mouse crosses the item's edge, to avoid repainting on
    // every move.
    const bool inside = ItemAt(hwnd, s, p) == s.pressed;
    if (inside != s.pressedInside) {
      s.pressedInside = inside;
      Redraw(hwnd);
    }
  }
  return 0;
}

LRESULT OnLButtonUp(HWND hwnd, HeaderState& s, LPARAM lParam) {
  if (s.tracking >= 0) {
    const int index = s.tracking;
    s.tracking = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    Notify(hwnd, s, HDN_ENDTRACK, index, true);
    return 0;
  }
  if (s.pressed < 0) return 0;
  // The press state is cleared and the capture released before HDN_ITEMCLICK, so the parent sees
  // an idle header. The click is reported only when the release lands on the item that was
  // pressed.
  const int index = s.pressed;
  const bool inside = ItemAt(hwnd, s, PointOf(lParam)) == index;
  s.pressed = -1;
  s.pressedInside = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  if (inside) Notify(hwnd, s, HDN_ITEMCLICK, index, false);
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd, HeaderState& s) {
  // Losing the capture ends a drag or press quietly: no HDN_ENDTRACK or HDN_ITEMCLICK is sent.
  if (s.tracking < 0 && s.pressed < 0) return 0;
  s.tracking = s.pressed = -1;
  s.pressedInside = false;
  Redraw(hwnd);
  return 0;
}

LRESULT OnSetCursor(HWND hwnd, HeaderState& s, WPARAM wParam, LPARAM lParam) {
  POINT p;
  // WM_SETCURSOR's lParam carries a hit-test code, not coordinates, so the position is read from
  // the cursor itself. TRUE tells the system the cursor is already set.
  GetCursorPos(&p);
  ScreenToClient(hwnd, &p);
  if (LOWORD(lParam) == HTCLIENT && DividerAt(hwnd, s, p.x) >= 0) {
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_SIZEWE)));
    return TRUE;
  }
  return DefWindowProc(hwnd, WM_SETCURSOR, wParam, lParam);
}

// --- HDM_ messages ---------------------------------------------------------------

void ReadItem(HeaderItem& item, const HDITEM& in) {
  // Text is copied only when a pointer is given; widths below zero become 0.
  if ((in.mask & HDI_TEXT) && in.pszText) item.text = in.pszText;
  if (in.mask & HDI_WIDTH) item.width = std::max(0, in.cxy);
  if (in.mask & HDI_FORMAT) item.fmt = in.fmt;
  if (in.mask & HDI_LPARAM) item.param = in.lParam;
}

// Places the header at the top of the given area and shrinks the area by its height: area top 0
// with a 22-pixel header becomes 22. HDS_HIDDEN gives height 0 and asks for the window to be
// hidden.
LRESULT Layout(const HeaderState& s, HWND hwnd, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& area = *layout->prc;
  const int height = (StyleOf(hwnd) & HDS_HIDDEN) ? 0 : Height(s);
  *layout->pwpos = WINDOWPOS{};
  layout->pwpos->hwnd = hwnd;
  layout->pwpos->x = area.left;
  layout->pwpos->y = area.top;
  layout->pwpos->cx = area.right - area.left;
  layout->pwpos->cy = height;
  layout->pwpos->flags = height ? SWP_NOZORDER : SWP_NOZORDER | SWP_HIDEWINDOW;
  area.top += height;
  return TRUE;
}

LRESULT HandleHeaderMessage(HWND hwnd, HeaderState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (msg) {
    case HDM_GETITEMCOUNT: return Count(s);
    case HDM_INSERTITEM: {
      const auto* in = reinterpret_cast<const HDITEM*>(lParam);
      if (!in || index < 0) return -1;
      HeaderItem item;
      ReadItem(item, *in);
      // An index past the end appends: with 3 items, index 10 inserts at 3, which is what is
      // returned.
      const int at = std::min(index, Count(s));
      s.items.insert(s.items.begin() + at, std::move(item));
      Redraw(hwnd);
      return at;
    }
    case HDM_DELETEITEM:
      if (!Valid(s, index)) return FALSE;
      s.items.erase(s.items.begin() + index);
      Redraw(hwnd);
      return TRUE;
    case HDM_GETITEM: {
      auto* out = reinterpret_cast<HDITEM*>(lParam);
      if (!out || !Valid(s, index)) return FALSE;
      const HeaderItem& item = s.items[static_cast<std::size_t>(index)];
      if (out->mask & HDI_TEXT) CopyTextOut(item.text, out->pszText, out->cchTextMax);
      if (out->mask & HDI_WIDTH) out->cxy = item.width;
      if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
      if (out->mask & HDI_LPARAM) out->lParam = item.param;
      return TRUE;
    }
    case HDM_SETITEM: {
      const auto* in = reinterpret_cast<const HDITEM*>(lParam);
      if (!in || !Valid(s, index)) return FALSE;
      // The width is taken out so that it goes through Resize and the parent's HDN_ITEMCHANGING.
      // The other fields apply even when the parent refuses the width.
      HDITEM rest = *in;
      rest.mask &= ~HDI_WIDTH;
      ReadItem(s.items[static_cast<std::size_t>(index)], rest);
      if (in->mask & HDI_WIDTH) Resize(hwnd, s, index, in->cxy);
      Redraw(hwnd);
      return TRUE;
    }
    case HDM_LAYOUT: return Layout(s, hwnd, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      const int divider = DividerAt(hwnd, s, info->pt.x);
      // A divider wins over an item body, as for mouse presses.
      info->iItem = divider >= 0 ? divider : ItemAt(hwnd, s, info->pt);
      info->flags = divider >= 0 ? HHT_ONDIVIDER : info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
      return info->iItem;
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || !Valid(s, index)) return FALSE;
      *r = ItemRect(hwnd, s, index);
      return TRUE;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The state exists from WM_NCCREATE onward. Messages arriving without one fall through to
  // DefWindowProc.
  if (msg == WM_NCCREATE) {
    States().Create(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  HeaderState* state = States().Get(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  HeaderState& s = *state;
  switch (msg) {
    case WM_NCDESTROY: {
      // Removing the state from the table keeps later lookups from finding it. It is destroyed
      // when this block ends, after DefWindowProc returns.
      auto gone = States().Take(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT: return OnPaint(hwnd, s);
    // OnPaint fills the whole client area itself, so erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      s.font = MakeHandle<HFONT>(wParam);
      if (lParam) Redraw(hwnd);
      return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_LBUTTONDOWN: return OnLButtonDown(hwnd, s, lParam);
    case WM_LBUTTONDBLCLK: {
      const int divider = DividerAt(hwnd, s, GET_X_LPARAM(lParam));
      if (divider >= 0) Notify(hwnd, s, HDN_DIVIDERDBLCLICK, divider, false);
      else OnLButtonDown(hwnd, s, lParam);
      return 0;
    }
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, s, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, s, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd, s);
    case WM_SETCURSOR: return OnSetCursor(hwnd, s, wParam, lParam);
    default: return HandleHeaderMessage(hwnd, s, msg, wParam, lParam);
  }
}

}  // namespace win::controls
