// The tool bar "ToolbarWindow32": a row of image buttons and separators.
//
// Button rules (flat look with TBSTYLE_FLAT, raised buttons otherwise):
//   state                         look
//   enabled, mouse away           flat: no border            raised: raised edge
//   enabled, mouse over (hot)     thin raised edge           raised edge
//   pressed with the mouse over   sunken, image one pixel    sunken, image moved
//     it, or checked                down and right
//   disabled                      embossed grey image, never hot or pressed
// A click (press and release on the same enabled button) sends the parent
// WM_COMMAND with the button's command id and BN_CLICKED; a check button
// toggles first, a button of a check group checks itself and clears the rest
// of its group.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/CommonControlsInternal.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"

namespace win::controls {
namespace {

// One tool-bar entry. For a separator, bitmap holds its width in pixels instead of an image index.
// command is what WM_COMMAND reports and what the TB_ messages look up.
struct ToolButton {
  int bitmap = 0;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  ULONG_PTR data = 0;
};

// The state of one tool bar, kept in States() from WM_NCCREATE until WM_NCDESTROY.
struct ToolBarState {
  std::vector<ToolButton> buttons;
  // The byte stride of the caller's TBBUTTON array, as given by TB_BUTTONSTRUCTSIZE.
  UINT structSize = sizeof(TBBUTTON);
  int buttonWidth = 23, buttonHeight = 22;
  // Used to size the list TB_ADDBITMAP creates, and as the image size when there is no list.
  int bitmapWidth = 16, bitmapHeight = 16;
  HIMAGELIST images = nullptr;     // TB_SETIMAGELIST
  HIMAGELIST ownImages = nullptr;  // what TB_ADDBITMAP added
  int viewImagesAt = -1;           // where the platform's view images start in ownImages
  // hot and pressed are button indexes, with -1 meaning none. pressed is set only while the bar
  // holds the capture, and pressedInside tells whether the mouse is over that button now.
  int hot = -1;
  int pressed = -1;
  bool pressedInside = false;
  // Set while a TME_LEAVE request is outstanding, so it is asked for only once until WM_MOUSELEAVE
  // arrives.
  bool trackingLeave = false;
  HFONT font = nullptr;
  // Only stored and returned; nothing here reads it.
  DWORD exStyle = 0;
};

ControlStateTable<ToolBarState>& States() {
  static ControlStateTable<ToolBarState> table;
  return table;
}

int Count(const ToolBarState& s) { return static_cast<int>(s.buttons.size()); }
bool Valid(const ToolBarState& s, int i) { return i >= 0 && i < Count(s); }
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Unless CCS_NODIVIDER is set, a 2-pixel etched divider runs along the top, and every button
// starts below it.
int Top(HWND hwnd) { return (StyleOf(hwnd) & CCS_NODIVIDER) ? 0 : 2; }

// A separator with no width of its own gets 8 pixels.
int SeparatorWidth(const ToolButton& b) { return b.bitmap > 0 ? b.bitmap : 8; }

// Sums the widths of the visible buttons before index, so each call costs O(index). For example,
// with a 23-wide button, a separator with bitmap 0, and then a button, the third rect is
// {31,2,54,24} under a divider. A hidden button gets a zero-width rect at its position.
RECT ButtonRect(HWND hwnd, const ToolBarState& s, int index) {
  int x = 0;
  for (int i = 0; i < index; ++i) {
    const ToolButton& b = s.buttons[static_cast<std::size_t>(i)];
    if (b.state & TBSTATE_HIDDEN) continue;
    x += (b.style & TBSTYLE_SEP) ? SeparatorWidth(b) : s.buttonWidth;
  }
  const ToolButton& b = s.buttons[static_cast<std::size_t>(index)];
  const int width = (b.state & TBSTATE_HIDDEN) ? 0 : (b.style & TBSTYLE_SEP) ? SeparatorWidth(b) : s.buttonWidth;
  const int top = Top(hwnd);
  return RECT{x, top, x + width, top + s.buttonHeight};
}

bool Clickable(const ToolButton& b) {
  return !(b.style & TBSTYLE_SEP) && (b.state & TBSTATE_ENABLED) && !(b.state & TBSTATE_HIDDEN);
}

// Returns the first non-separator whose rect holds p, or -1. Hidden buttons never match, because
// their rects are empty.
int ButtonAt(HWND hwnd, const ToolBarState& s, POINT p) {
  for (int i = 0; i < Count(s); ++i) {
    const RECT r = ButtonRect(hwnd, s, i);
    if (PtInRect(&r, p) && !(s.buttons[static_cast<std::size_t>(i)].style & TBSTYLE_SEP)) return i;
  }
  return -1;
}

// Separators never match. With duplicate commands, the first button wins.
int IndexOfCommand(const ToolBarState& s, int command) {
  for (int i = 0; i < Count(s); ++i)
    if (s.buttons[static_cast<std::size_t>(i)].command == command && !(s.buttons[static_cast<std::size_t>(i)].style & TBSTYLE_SEP))
      return i;
  return -1;
}

// A list set by TB_SETIMAGELIST takes precedence over the one built by TB_ADDBITMAP.
HIMAGELIST ImagesOf(const ToolBarState& s) { return s.images ? s.images : s.ownImages; }

// --- painting -------------------------------------------------------------------

void PaintButton(HWND hwnd, const ToolBarState& s, HDC dc, int index) {
  const ToolButton& b = s.buttons[static_cast<std::size_t>(index)];
  if (b.state & TBSTATE_HIDDEN) return;
  RECT r = ButtonRect(hwnd, s, index);
  if (b.style & TBSTYLE_SEP) {
    // Separators draw a centred etched line only in the flat style. In the raised style they are a
    // blank gap.
    if (StyleOf(hwnd) & TBSTYLE_FLAT) {
      const int x = (r.left + r.right) / 2 - 1;
      RECT line{x, r.top + 1, x + 2, r.bottom - 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  const bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
  const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
  // A button looks down while it is pressed with the mouse over it, or while it carries the
  // PRESSED or CHECKED state.
  const bool down = (index == s.pressed && s.pressedInside) || (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED));
  const bool hot = enabled && index == s.hot;
  if (down && enabled) {
    // A checked button that is not being pressed now gets a lighter fill inside its border.
    if (b.state & TBSTATE_CHECKED && !(index == s.pressed)) {
      RECT inner = r;
      InflateRect(&inner, -1, -1);
      FillRect(dc, &inner, GetSysColorBrush(COLOR_3DLIGHT));
    }
    DrawEdge(dc, &r, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  } else if (hot || !flat) {
    DrawEdge(dc, &r, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
  }
  HIMAGELIST images = ImagesOf(s);
  int cx = s.bitmapWidth, cy = s.bitmapHeight;
  // The list's image size overrides the stored bitmap size.
  if (images) ImageList_GetIconSize(images, &cx, &cy);
  // For example, a 23x22 button at {0,2,23,24} with a 16x16 image gives x = 3 and y = 5. When the
  // button is down, that becomes 4 and 6.
  int x = r.left + (r.right - r.left - cx) / 2;
  int y = r.top + (r.bottom - r.top - cy) / 2;
  if (down && enabled) {
    ++x;
    ++y;
  }
  // With no list or a negative index, only the border is drawn.
  if (!images || b.bitmap < 0) return;
  if (enabled)
    ImageList_Draw(images, b.bitmap, dc, x, y, ILD_TRANSPARENT);
  else
    ImageListDrawDisabled(images, b.bitmap, dc, x, y);
}

// Paints the face colour, the divider and then every button. WM_ERASEBKGND returns 1 because this
// fill already covers the client area.
LRESULT OnPaint(HWND hwnd, ToolBarState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  if (!(StyleOf(hwnd) & CCS_NODIVIDER)) {
    RECT line{client.left, 0, client.right, 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  }
  for (int i = 0; i < Count(s); ++i) PaintButton(hwnd, s, dc, i);
  EndPaint(hwnd, &ps);
  return 0;
}

// --- mouse ----------------------------------------------------------------------

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Repaints only when the hot button actually changes.
void SetHot(HWND hwnd, ToolBarState& s, int index) {
  if (index == s.hot) return;
  s.hot = index;
  Redraw(hwnd);
}

// While a button is pressed, the hot button is left alone; only pressedInside follows the mouse,
// with a repaint when it flips. Otherwise the clickable button under the mouse becomes hot.
LRESULT OnMouseMove(HWND hwnd, ToolBarState& s, LPARAM lParam) {
  const POINT p = PointOf(lParam);
  const int index = ButtonAt(hwnd, s, p);
  if (s.pressed >= 0) {
    const bool inside = index == s.pressed;
    if (inside != s.pressedInside) {
      s.pressedInside = inside;
      Redraw(hwnd);
    }
    return 0;
  }
  SetHot(hwnd, s, index >= 0 && Clickable(s.buttons[static_cast<std::size_t>(index)]) ? index : -1);
  if (!s.trackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    s.trackingLeave = TrackMouseEvent(&tme) != FALSE;
  }
  return 0;
}

// Clears the flag so the next move asks for leave tracking again. The hot look stays while a press
// holds the capture.
LRESULT OnMouseLeave(HWND hwnd, ToolBarState& s) {
  s.trackingLeave = false;
  if (s.pressed < 0) SetHot(hwnd, s, -1);
  return 0;
}

// A double click counts as another press. hot is set directly because the Redraw that follows
// covers it.
LRESULT OnLButtonDown(HWND hwnd, ToolBarState& s, LPARAM lParam) {
  const int index = ButtonAt(hwnd, s, PointOf(lParam));
  if (index < 0 || !Clickable(s.buttons[static_cast<std::size_t>(index)])) return 0;
  s.pressed = index;
  s.pressedInside = true;
  s.hot = index;
  SetCapture(hwnd);
  Redraw(hwnd);
  return 0;
}

// Updates the check state and repaints before the parent hears of the click. For example, with
// styles CHECKGROUP, CHECKGROUP, BUTTON, CHECKGROUP, a click on index 1 checks it and clears index
// 0, while index 3 forms a group of its own.
void Click(HWND hwnd, ToolBarState& s, int index) {
  ToolButton& b = s.buttons[static_cast<std::size_t>(index)];
  // Both bits of TBSTYLE_CHECKGROUP must be set. A plain check button, a separator or any other
  // button ends the run.
  if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // The group is the run of check-group buttons around this one.
    int first = index, last = index;
    while (first > 0 && (s.buttons[static_cast<std::size_t>(first - 1)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) --first;
    while (last + 1 < Count(s) && (s.buttons[static_cast<std::size_t>(last + 1)].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) ++last;
    for (int i = first; i <= last; ++i) s.buttons[static_cast<std::size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
    b.state |= TBSTATE_CHECKED;
  } else if (b.style & TBSTYLE_CHECK) {
    b.state ^= TBSTATE_CHECKED;
  }
  Redraw(hwnd);
  // The command is copied before SendMessage, because the parent's handler may add or delete
  // buttons and so move the vector that b points into.
  const int command = b.command;
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                static_cast<LPARAM>(HandleValue(hwnd)));
}

// The press is cleared and the capture released before Click, so the resulting WM_CAPTURECHANGED
// finds nothing to cancel. A release away from the pressed button sends nothing.
LRESULT OnLButtonUp(HWND hwnd, ToolBarState& s, LPARAM lParam) {
  if (s.pressed < 0) return 0;
  const int index = s.pressed;
  const bool inside = ButtonAt(hwnd, s, PointOf(lParam)) == index;
  s.pressed = -1;
  s.pressedInside = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  if (inside && Valid(s, index) && Clickable(s.buttons[static_cast<std::size_t>(index)])) Click(hwnd, s, index);
  return 0;
}

// Losing the capture in any other way cancels the press without a click.
LRESULT OnCaptureChanged(HWND hwnd, ToolBarState& s) {
  if (s.pressed >= 0) {
    s.pressed = -1;
    s.pressedInside = false;
    Redraw(hwnd);
  }
  return 0;
}

// --- TB_ messages ---------------------------------------------------------------

ToolButton ReadButton(const ToolBarState& s, const std::uint8_t* raw) {
  // Copies at most structSize bytes of the caller's entry. AddButtons has already required room
  // for the fields up to bReserved, and dwData is read only when the stride covers it.
  TBBUTTON in;
  std::memcpy(&in, raw, std::min<std::size_t>(s.structSize, sizeof in));
  ToolButton b;
  b.bitmap = in.iBitmap;
  b.command = in.idCommand;
  b.state = in.fsState;
  b.style = in.fsStyle;
  if (s.structSize >= offsetof(TBBUTTON, dwData) + sizeof(ULONG_PTR)) b.data = in.dwData;
  return b;
}

// The height is the divider plus the button height plus 2, for example 2+22+2 = 26. Without
// CCS_NOPARENTALIGN, the bar moves to the parent's origin and takes its client width, which is 0
// when there is no parent.
void AutoSize(HWND hwnd, const ToolBarState& s) {
  const DWORD style = StyleOf(hwnd);
  if (style & CCS_NORESIZE) return;
  HWND parent = GetParent(hwnd);
  RECT pr{0, 0, 0, 0};
  if (parent) GetClientRect(parent, &pr);
  const int height = Top(hwnd) + s.buttonHeight + 2;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  if (style & CCS_NOPARENTALIGN)
    SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(hwnd, nullptr, 0, 0, pr.right - pr.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reads count entries at a stride of structSize and inserts them in order from at. at is clamped,
// so -3 inserts at the front and an index past the end appends.
LRESULT AddButtons(HWND hwnd, ToolBarState& s, int at, int count, LPARAM lParam) {
  if (!lParam || count <= 0 || s.structSize < offsetof(TBBUTTON, bReserved)) return FALSE;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(lParam);
  at = std::clamp(at, 0, Count(s));
  for (int i = 0; i < count; ++i)
    s.buttons.insert(s.buttons.begin() + at + i, ReadButton(s, raw + static_cast<std::size_t>(i) * s.structSize));
  AutoSize(hwnd, s);
  Redraw(hwnd);
  return TRUE;
}

// A bitmap of the caller's is cut into images of the bitmap size, light grey
// (the classic tool-bar background) being transparent.
LRESULT AddBitmap(ToolBarState& s, const TBADDBITMAP* add) {
  // Returns the index of the first image added, or -1. The list is created on first use at the
  // bitmap size of that moment. The common-control view images are added once and their start
  // index is reused. With a null hInst, nID is taken as a bitmap handle, and light grey becomes
  // the mask.
  if (!add) return -1;
  if (!s.ownImages) s.ownImages = ImageList_Create(s.bitmapWidth, s.bitmapHeight, ILC_COLOR32 | ILC_MASK, 16, 16);
  if (add->hInst == HINST_COMMCTRL) {
    if (add->nID != IDB_VIEW_SMALL_COLOR) return -1;
    if (s.viewImagesAt < 0) s.viewImagesAt = AddViewImages(s.ownImages);
    return s.viewImagesAt;
  }
  if (add->hInst) return -1;
  return ImageList_AddMasked(s.ownImages, MakeHandle<HBITMAP>(add->nID), RGB(192, 192, 192));
}

// Returns TRUE for any known command, even when the bit was already as asked. A hot button that
// becomes disabled stops being hot. A change to the hidden bit resizes the bar, because the layout
// shifts.
LRESULT SetStateBit(HWND hwnd, ToolBarState& s, WPARAM command, BYTE bit, bool on) {
  const int index = IndexOfCommand(s, static_cast<int>(command));
  if (index < 0) return FALSE;
  ToolButton& b = s.buttons[static_cast<std::size_t>(index)];
  const BYTE old = b.state;
  b.state = on ? static_cast<BYTE>(b.state | bit) : static_cast<BYTE>(b.state & ~bit);
  if (!(b.state & TBSTATE_ENABLED) && s.hot == index) s.hot = -1;
  if (old != b.state) {
    if (bit == TBSTATE_HIDDEN) AutoSize(hwnd, s);
    Redraw(hwnd);
  }
  return TRUE;
}

// Returns -1 for an unknown command, and otherwise TRUE or FALSE.
LRESULT StateBit(const ToolBarState& s, WPARAM command, BYTE bit) {
  const int index = IndexOfCommand(s, static_cast<int>(command));
  if (index < 0) return -1;
  return (s.buttons[static_cast<std::size_t>(index)].state & bit) ? TRUE : FALSE;
}

LRESULT HandleToolBarMessage(HWND hwnd, ToolBarState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The on/off flag for the TB_ENABLEBUTTON-style messages is the low word of lParam.
  const bool on = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0;
  switch (msg) {
    // Stored unchecked. AddButtons refuses strides too small for the button fields.
    case TB_BUTTONSTRUCTSIZE: s.structSize = static_cast<UINT>(wParam); return 0;
    case TB_ADDBUTTONS: return AddButtons(hwnd, s, Count(s), static_cast<int>(wParam), lParam);
    case TB_INSERTBUTTON: return AddButtons(hwnd, s, static_cast<int>(wParam), 1, lParam);
    case TB_DELETEBUTTON: {
      const int index = static_cast<int>(wParam);
      if (!Valid(s, index)) return FALSE;
      s.buttons.erase(s.buttons.begin() + index);
      // The indexes after the deleted button shift, so the hot and pressed buttons are reset.
      s.hot = s.pressed = -1;
      AutoSize(hwnd, s);
      Redraw(hwnd);
      return TRUE;
    }
    case TB_BUTTONCOUNT: return Count(s);
    case TB_GETBUTTON: {
      const int index = static_cast<int>(wParam);
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      if (!Valid(s, index) || !out) return FALSE;
      const ToolButton& b = s.buttons[static_cast<std::size_t>(index)];
      *out = TBBUTTON{};
      out->iBitmap = b.bitmap;
      out->idCommand = b.command;
      out->fsState = b.state;
      out->fsStyle = b.style;
      out->dwData = b.data;
      return TRUE;
    }
    case TB_COMMANDTOINDEX: return IndexOfCommand(s, static_cast<int>(wParam));
    case TB_ENABLEBUTTON: return SetStateBit(hwnd, s, wParam, TBSTATE_ENABLED, on);
    case TB_CHECKBUTTON: return SetStateBit(hwnd, s, wParam, TBSTATE_CHECKED, on);
    case TB_PRESSBUTTON: return SetStateBit(hwnd, s, wParam, TBSTATE_PRESSED, on);
    case TB_HIDEBUTTON: return SetStateBit(hwnd, s, wParam, TBSTATE_HIDDEN, on);
    case TB_ISBUTTONENABLED: return StateBit(s, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return StateBit(s, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return StateBit(s, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return StateBit(s, wParam, TBSTATE_HIDDEN);
    case TB_SETSTATE: {
      const int index = IndexOfCommand(s, static_cast<int>(wParam));
      if (index < 0) return FALSE;
      // Replaces the whole state byte. The hot index is kept even if the button is now disabled.
      s.buttons[static_cast<std::size_t>(index)].state = static_cast<BYTE>(LOWORD(lParam));
      Redraw(hwnd);
      return TRUE;
    }
    case TB_GETSTATE: {
      const int index = IndexOfCommand(s, static_cast<int>(wParam));
      return index < 0 ? -1 : s.buttons[static_cast<std::size_t>(index)].state;
    }
    case TB_SETBUTTONSIZE:
      // Width comes from the low word and height from the high word, each at least 1.
      s.buttonWidth = std::max(1, static_cast<int>(LOWORD(lParam)));
      s.buttonHeight = std::max(1, static_cast<int>(HIWORD(lParam)));
      AutoSize(hwnd, s);
      Redraw(hwnd);
      return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(static_cast<WORD>(s.buttonWidth), static_cast<WORD>(s.buttonHeight));
    case TB_SETBITMAPSIZE:
      // Affects only a list not yet created and painting with no list; no resize or repaint
      // happens.
      s.bitmapWidth = std::max(1, static_cast<int>(LOWORD(lParam)));
      s.bitmapHeight = std::max(1, static_cast<int>(HIWORD(lParam)));
      return TRUE;
    case TB_ADDBITMAP: return AddBitmap(s, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST: {
      HIMAGELIST old = s.images;
      // The caller keeps ownership of this list. Only the list TB_ADDBITMAP built is destroyed
      // with the bar.
      s.images = MakeHandle<HIMAGELIST>(static_cast<std::uintptr_t>(lParam));
      Redraw(hwnd);
      return static_cast<LRESULT>(HandleValue(old));
    }
    case TB_GETIMAGELIST: return static_cast<LRESULT>(HandleValue(ImagesOf(s)));
    case TB_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int index = static_cast<int>(wParam);
      if (!r || !Valid(s, index)) return FALSE;
      *r = ButtonRect(hwnd, s, index);
      return TRUE;
    }
    case TB_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      const int index = IndexOfCommand(s, static_cast<int>(wParam));
      if (!r || index < 0) return FALSE;
      *r = ButtonRect(hwnd, s, index);
      return TRUE;
    }
    case TB_AUTOSIZE: AutoSize(hwnd, s); return 0;
    case TB_GETHOTITEM: return s.hot;
    case TB_SETHOTITEM: {
      const int old = s.hot;
      // An index out of range clears the hot button. The previous hot index is returned.
      SetHot(hwnd, s, Valid(s, static_cast<int>(wParam)) ? static_cast<int>(wParam) : -1);
      return old;
    }
    case TB_SETEXTENDEDSTYLE: {
      const DWORD old = s.exStyle;
      s.exStyle = static_cast<DWORD>(lParam);
      return old;
    }
    case TB_GETEXTENDEDSTYLE: return s.exStyle;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// The state is created before DefWindowProc, so WM_CREATE and later messages find it.
LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  States().Create(hwnd);
  return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Take removes the state from the table, so messages after this fall through to DefWindowProc.
  auto state = States().Take(hwnd);
  if (state && state->ownImages) ImageList_Destroy(state->ownImages);
  return DefWindowProc(hwnd, WM_NCDESTROY, wParam, lParam);
}

}  // namespace

// Messages without a state, before WM_NCCREATE or after WM_NCDESTROY, go to DefWindowProc.
LRESULT ToolBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) return OnNcCreate(hwnd, wParam, lParam);
  ToolBarState* state = States().Get(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  ToolBarState& s = *state;
  switch (msg) {
    case WM_CREATE: AutoSize(hwnd, s); return 0;
    case WM_NCDESTROY: return OnNcDestroy(hwnd, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, s);
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: s.font = MakeHandle<HFONT>(wParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(s.font));
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, s, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave(hwnd, s);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, s, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, s, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd, s);
    // Repaints so that enabled-dependent looks are refreshed.
    case WM_ENABLE: Redraw(hwnd); return 0;
    default: return HandleToolBarMessage(hwnd, s, msg, wParam, lParam);
  }
}

}  // namespace win::controls
