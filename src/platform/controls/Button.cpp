// The "Button" class: push, default push, owner-drawn, check box, three-state,
// radio and group box buttons. Pressing follows the rule table of
// ButtonPress.h; the look is the classic 3-D one of DrawFrameControl.
#include <algorithm>
#include <string>

#include "platform/controls/ButtonPress.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StandardClasses.h"
#include "platform/controls/WindowStateTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"

namespace win::internal {
namespace {

// Per-window state kept in the Buttons() table, keyed by HWND. It is attached on WM_NCCREATE and
// detached on WM_NCDESTROY, and every handler that finds no entry does nothing. check holds a BST_
// value and is only read for checkable styles. font stays null until WM_SETFONT, and the painters
// pass it to SelectFontOrDefault.
struct ButtonData {
  UINT check = BST_UNCHECKED;
  ButtonPress press;
  bool focused = false;
  HFONT font = nullptr;
};

// The function-local static is built on first use and shared by every button window.
WindowStateTable<ButtonData>& Buttons() {
  static WindowStateTable<ButtonData> table("win.Button");
  return table;
}

// The check or radio box is a 13-pixel square, and the text starts 4 pixels away from it.
constexpr int kCheckBoxSize = 13;
constexpr int kCheckTextGap = 4;

enum class Kind { Push, DefPush, Check, Radio, GroupBox, OwnerDraw };

DWORD TypeOf(DWORD style) { return style & BS_TYPEMASK; }

// Any type value not listed, such as BS_PUSHBUTTON, behaves and paints as a plain push button.
Kind KindOf(DWORD style) {
  switch (TypeOf(style)) {
    case BS_DEFPUSHBUTTON: return Kind::DefPush;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return Kind::Check;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::GroupBox;
    case BS_OWNERDRAW: return Kind::OwnerDraw;
    default: return Kind::Push;  // BS_PUSHBUTTON, BS_USERBUTTON, BS_PUSHBOX
  }
}

bool IsCheckable(DWORD style) {
  const Kind k = KindOf(style);
  return k == Kind::Check || k == Kind::Radio;
}

bool IsThreeState(DWORD style) { return TypeOf(style) == BS_3STATE || TypeOf(style) == BS_AUTO3STATE; }

// --- painting -------------------------------------------------------------

UINT TextAlignment(DWORD style, UINT horizontalDefault) {
  // BS_CENTER is BS_LEFT | BS_RIGHT, so masking with it yields one of four cases. Zero keeps the
  // caller's default: DT_CENTER for push buttons and DT_LEFT for check boxes.
  UINT f = horizontalDefault;
  switch (style & BS_CENTER) {
    case BS_LEFT: f = DT_LEFT; break;
    case BS_RIGHT: f = DT_RIGHT; break;
    case BS_CENTER: f = DT_CENTER; break;
    default: break;
  }
  return f;
}

// Places the text of a button in `area` by its vertical alignment bits; the
// returned format draws it there.
UINT LayoutText(HDC hdc, HWND hwnd, const std::string& text, RECT& area, UINT horizontalDefault) {
  const DWORD style = StyleOf(hwnd);
  UINT format = TextAlignment(style, horizontalDefault);
  if (HideAccelCue(hwnd)) format |= DT_HIDEPREFIX;
  // DrawText only centres vertically for single lines, so multiline text is measured with
  // DT_CALCRECT and area.top is moved instead. With area 0..40 and a text height of 16, the
  // centred top is 0 + (40 - 16) / 2 = 12. When the text is taller than the area, std::max keeps
  // the top at area.top and the overflow runs off the bottom.
  if (!(style & BS_MULTILINE)) {
    format |= DT_SINGLELINE;
    switch (style & BS_VCENTER) {
      case BS_TOP: break;
      case BS_BOTTOM: format |= DT_BOTTOM; break;
      default: format |= DT_VCENTER; break;
    }
    return format;
  }
  format |= DT_WORDBREAK;
  RECT measure = area;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
  const int h = measure.bottom - measure.top;
  switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: area.top = std::max(area.top, area.bottom - h); break;
    default: area.top = std::max(area.top, area.top + (area.bottom - area.top - h) / 2); break;
  }
  return format;
}

// The parent draws the button: it receives the control ID, the item action and the pushed, focus
// and disabled state through WM_DRAWITEM. A button without a parent paints nothing.
void PaintOwnerDraw(HWND hwnd, HDC hdc, const ButtonData& d, UINT action) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemAction = action;
  dis.itemState = (d.press.pushed ? ODS_SELECTED : 0) | (d.focused ? ODS_FOCUS : 0) |
                  (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  GetClientRect(hwnd, &dis.rcItem);
  AskCtlColor(hwnd, hdc, WM_CTLCOLORBTN);
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// pushedLook is passed in rather than read from d so that push-like check and radio buttons can
// show their checked state as a pushed face.
void PaintPushButton(HWND hwnd, HDC hdc, const ButtonData& d, const std::string& text, bool pushedLook) {
  RECT r;
  GetClientRect(hwnd, &r);
  const HBRUSH brush = AskCtlColor(hwnd, hdc, WM_CTLCOLORBTN);
  FillRect(hdc, &r, brush);
  // The default button wears a dark outline around the raised face.
  if (KindOf(StyleOf(hwnd)) == Kind::DefPush) {
    // The default button gets a one-pixel dark frame and is then shrunk by one pixel. When pushed,
    // it draws a shadow frame and a flat face instead of DFCS_PUSHED.
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
    if (pushedLook) {
      FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DSHADOW));
      RECT face = r;
      InflateRect(&face, -1, -1);
      FillRect(hdc, &face, GetSysColorBrush(COLOR_3DFACE));
    } else {
      DrawFrameControl(hdc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
  } else {
    DrawFrameControl(hdc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushedLook ? DFCS_PUSHED : 0));
  }

  RECT textArea;
  GetClientRect(hwnd, &textArea);
  // The text is inset 3 pixels and, when pushed, shifted by (1, 1) so it appears to sink with the
  // face. The focus rectangle below sits 4 pixels in.
  InflateRect(&textArea, -3, -3);
  if (pushedLook) OffsetRect(&textArea, 1, 1);
  const HFONT old = SelectFontOrDefault(hdc, d.font);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  const UINT format = LayoutText(hdc, hwnd, text, textArea, DT_CENTER);
  DrawControlText(hdc, text, textArea, format, IsWindowEnabled(hwnd) != FALSE);
  // The old font is restored only when one was actually selected.
  if (old) SelectObject(hdc, old);

  if (d.focused && !HideFocusCue(hwnd)) {
    RECT focus;
    GetClientRect(hwnd, &focus);
    InflateRect(&focus, -4, -4);
    DrawFocusRect(hdc, &focus);
  }
}

void PaintCheckOrRadio(HWND hwnd, HDC hdc, const ButtonData& d, const std::string& text) {
  const DWORD style = StyleOf(hwnd);
  if (style & BS_PUSHLIKE) {
    // A push-like check or radio button looks pushed while held or whenever it is not unchecked,
    // so the indeterminate state also shows as pushed.
    PaintPushButton(hwnd, hdc, d, text, d.press.pushed || d.check != BST_UNCHECKED);
    return;
  }
  RECT r;
  GetClientRect(hwnd, &r);
  const HBRUSH brush = AskCtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &r, brush);

  const bool textLeft = (style & BS_LEFTTEXT) != 0;
  // The box is centred vertically; a client height of 21 gives a top of (21 - 13) / 2 = 4.
  // BS_LEFTTEXT moves the box to the right edge and the text to its left.
  const int boxTop = r.top + (r.bottom - r.top - kCheckBoxSize) / 2;
  RECT box{textLeft ? r.right - kCheckBoxSize : r.left, boxTop, 0, boxTop + kCheckBoxSize};
  box.right = box.left + kCheckBoxSize;
  UINT state = KindOf(style) == Kind::Radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (IsThreeState(style) && d.check == BST_INDETERMINATE) state = 0x8 | DFCS_CHECKED;
  else if (d.check != BST_UNCHECKED) state |= DFCS_CHECKED;
  // A held press and a disabled window add their own frame-control flags on top of the check
  // state.
  if (d.press.pushed) state |= DFCS_PUSHED;
  if (!IsWindowEnabled(hwnd)) state |= DFCS_INACTIVE;
  DrawFrameControl(hdc, &box, DFC_BUTTON, state);

  RECT textArea = r;
  if (textLeft)
    textArea.right = box.left - kCheckTextGap;
  else
    textArea.left = box.right + kCheckTextGap;
  const HFONT old = SelectFontOrDefault(hdc, d.font);
  UINT format = LayoutText(hdc, hwnd, text, textArea, DT_LEFT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // A transparent background keeps the brush fill from above visible behind the glyphs.
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  RECT drawn = textArea;
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &drawn, format);
  SetBkMode(hdc, oldMode);

  // The focus rectangle hugs the drawn text, not the whole text area. The text is measured again
  // and placed by the same alignment flags: with an area 79 pixels wide starting at 21 and a text
  // width of 40, DT_CENTER gives a left edge of 21 + (79 - 40) / 2 = 40. The rectangle is then
  // grown by 1 pixel and clipped to the client rectangle.
  if (d.focused && !text.empty() && !HideFocusCue(hwnd)) {
    RECT focus = textArea;
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &focus, (format & ~DT_VCENTER) | DT_CALCRECT);
    const int h = focus.bottom - focus.top, w = focus.right - focus.left;
    if (format & DT_VCENTER) focus.top = textArea.top + (textArea.bottom - textArea.top - h) / 2;
    if (format & DT_RIGHT) focus.left = textArea.right - w;
    if (format & DT_CENTER) focus.left = textArea.left + (textArea.right - textArea.left - w) / 2;
    focus.right = focus.left + w;
    focus.bottom = focus.top + h;
    InflateRect(&focus, 1, 1);
    IntersectRect(&focus, &focus, &r);
    DrawFocusRect(hdc, &focus);
  }
  if (old) SelectObject(hdc, old);
}

// The client area is never filled, so the inside of a group box keeps whatever was drawn under it.
// The etched frame starts half a text line down so its top edge runs through the caption. The
// caption is inset 8 pixels, and its background is filled 2 pixels wider on each side to cut a gap
// in that line.
void PaintGroupBox(HWND hwnd, HDC hdc, const ButtonData& d, const std::string& text) {
  RECT r;
  GetClientRect(hwnd, &r);
  const HBRUSH brush = AskCtlColor(hwnd, hdc, WM_CTLCOLORSTATIC);
  const HFONT old = SelectFontOrDefault(hdc, d.font);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  RECT frame = r;
  frame.top += tm.tmHeight / 2;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    RECT t{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
    UINT format = DT_SINGLELINE | (HideAccelCue(hwnd) ? DT_HIDEPREFIX : 0);
    RECT measure = t;
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
    // The caption width is clamped to the space available between the insets.
    const int w = std::min<int>(measure.right - measure.left, t.right - t.left);
    switch (StyleOf(hwnd) & BS_CENTER) {
      case BS_RIGHT: t.left = t.right - w; break;
      case BS_CENTER: t.left = r.left + (r.right - r.left - w) / 2; break;
      default: break;
    }
    t.right = t.left + w;
    RECT back = t;
    InflateRect(&back, 2, 0);
    FillRect(hdc, &back, brush);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &t, format);
    SetBkMode(hdc, oldMode);
  }
  if (old) SelectObject(hdc, old);
}

// Every painter changes the DC's font, colours and modes; SaveDC and RestoreDC undo all of that
// together. Without table data or a DC, nothing is drawn.
void Paint(HWND hwnd, HDC hdc, UINT action) {
  ButtonData* d = Buttons().Find(hwnd);
  if (!d || !hdc) return;
  const int saved = SaveDC(hdc);
  const std::string text = GetWindowTextString(hwnd);
  switch (KindOf(StyleOf(hwnd))) {
    case Kind::Push:
    case Kind::DefPush: PaintPushButton(hwnd, hdc, *d, text, d->press.pushed); break;
    case Kind::Check:
    case Kind::Radio: PaintCheckOrRadio(hwnd, hdc, *d, text); break;
    case Kind::GroupBox: PaintGroupBox(hwnd, hdc, *d, text); break;
    case Kind::OwnerDraw: PaintOwnerDraw(hwnd, hdc, *d, action); break;
  }
  RestoreDC(hdc, saved);
}

// The action is passed to owner-draw parents to say what changed, such as ODA_SELECT or ODA_FOCUS.
void Repaint(HWND hwnd, UINT action) {
  PaintNow(hwnd, [&](HDC hdc) { Paint(hwnd, hdc, action); });
}

// --- checking and clicking ---------------------------------------------------

void SetCheck(HWND hwnd, ButtonData& d, UINT check) {
  // Values are normalised before they are stored. Non-checkable styles ignore the call,
  // indeterminate on a two-state button becomes checked, and anything above BST_INDETERMINATE,
  // such as 5, becomes BST_CHECKED. The radio tab stop is updated before the equality test, so it
  // is set even when the state does not change; a repaint happens only on an actual change.
  const DWORD style = StyleOf(hwnd);
  if (!IsCheckable(style)) return;
  if (check == BST_INDETERMINATE && !IsThreeState(style)) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  // A checked radio button is where Tab enters its group.
  if (KindOf(style) == Kind::Radio) SetStyleBitsSilently(hwnd, WS_TABSTOP, check != BST_UNCHECKED);
  if (d.check == check) return;
  d.check = check;
  Repaint(hwnd, ODA_SELECT);
}

// The siblings of an auto radio button that share its WS_GROUP group.
void UncheckGroupSiblings(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The group starts at the nearest WS_GROUP sibling at or before hwnd.
  HWND start = hwnd;
  // The walk goes backwards until a sibling has WS_GROUP; if none does, start ends at the first
  // sibling.
  for (HWND w = hwnd; w; w = GetWindow(w, GW_HWNDPREV)) {
    start = w;
    if (StyleOf(w) & WS_GROUP) break;
  }
  // The forward walk stops at the next WS_GROUP window. It skips hwnd itself and windows of
  // another class, and unchecks only auto radio buttons, through BM_SETCHECK so each one updates
  // and repaints itself.
  for (HWND w = start; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != start && (StyleOf(w) & WS_GROUP)) break;
    if (w == hwnd || GetClassNameString(w) != GetClassNameString(hwnd)) continue;
    if (TypeOf(StyleOf(w)) == BS_AUTORADIOBUTTON) SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// BS_AUTO3STATE cycles 0 → 1 → 2 → 0, that is unchecked, checked, indeterminate. BN_CLICKED is
// sent for every type after the check has changed, so the parent reads the new state.
void Click(HWND hwnd, ButtonData& d) {
  switch (TypeOf(StyleOf(hwnd))) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, d, d.check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); break;
    case BS_AUTO3STATE: SetCheck(hwnd, d, (d.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, d, BST_CHECKED);
      UncheckGroupSiblings(hwnd);
      break;
    default: break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

// Applies one press event: capture, look and click.
void Apply(HWND hwnd, ButtonEvent event) {
  // The state is updated by the rule table first; the window then takes capture, repaints, and
  // releases capture only if it still holds it. When releasing capture brings back
  // WM_CAPTURECHANGED, the press is already over, so the resulting CaptureLost changes nothing.
  // IsWindow guards the click, because the repaint and the capture release can send messages that
  // end in the window's destruction.
  ButtonData* d = Buttons().Find(hwnd);
  if (!d) return;
  const ButtonReaction r = ApplyButtonEvent(d->press, event);
  if (r.takeCapture) SetCapture(hwnd);
  if (r.pushedChanged) Repaint(hwnd, ODA_SELECT);
  if (r.releaseCapture && GetCapture() == hwnd) ReleaseCapture();
  if (r.click && IsWindow(hwnd)) Click(hwnd, *d);
}

bool PointInside(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  // GET_X_LPARAM and GET_Y_LPARAM are signed, so a captured mouse left or above the button gives
  // negative values and tests as outside.
  return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// --- message handlers ---------------------------------------------------------

LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
  // The entry is attached before default creation, so messages sent during creation already find
  // it.
  Buttons().Attach(hwnd);
  return DefWindowProc(hwnd, WM_NCCREATE, 0, lParam);
}

LRESULT OnLButtonDown(HWND hwnd, UINT msg) {
  // Group boxes take no focus and no press.
  if (KindOf(StyleOf(hwnd)) == Kind::GroupBox) return 0;
  SetFocus(hwnd);
  // SetFocus sends focus messages that may destroy the window, so the handler stops if it is gone.
  if (!IsWindow(hwnd)) return 0;
  if (msg == WM_LBUTTONDBLCLK) {
    const DWORD style = StyleOf(hwnd);
    const Kind k = KindOf(style);
    // BN_DOUBLECLICKED is sent for BS_NOTIFY, radio and owner-draw buttons. The double click then
    // continues as a mouse-down, so it also pushes the button.
    if ((style & BS_NOTIFY) || k == Kind::Radio || k == Kind::OwnerDraw) NotifyParent(hwnd, BN_DOUBLECLICKED);
    if (!IsWindow(hwnd)) return 0;
  }
  Apply(hwnd, ButtonEvent::MouseDown);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, LPARAM lParam) {
  // Moves count only while this button holds capture, which happens only during a mouse press.
  if (GetCapture() == hwnd)
    Apply(hwnd, PointInside(hwnd, lParam) ? ButtonEvent::MouseMoveInside : ButtonEvent::MouseMoveOutside);
  return 0;
}

LRESULT OnLButtonUp(HWND hwnd, LPARAM lParam) {
  // A release with no mouse press, for example one pressed with the space bar, is ignored by the
  // rule table.
  Apply(hwnd, PointInside(hwnd, lParam) ? ButtonEvent::MouseUpInside : ButtonEvent::MouseUpOutside);
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd, LPARAM newCapture) {
  // Capture moving to this same window, as when SetCapture is called again, is not treated as a
  // loss.
  if (reinterpret_cast<HWND>(newCapture) != hwnd) Apply(hwnd, ButtonEvent::CaptureLost);
  return 0;
}

LRESULT OnKey(HWND hwnd, UINT msg, WPARAM key, LPARAM lParam) {
  // Only the space bar is handled; every other key goes to the default handler.
  if (key != static_cast<WPARAM>(VK_SPACE)) return DefWindowProc(hwnd, msg, key, lParam);
  if (KindOf(StyleOf(hwnd)) == Kind::GroupBox) return 0;
  Apply(hwnd, msg == WM_KEYDOWN ? ButtonEvent::SpaceDown : ButtonEvent::SpaceUp);
  return 0;
}

LRESULT OnSetFocus(HWND hwnd) {
  ButtonData* d = Buttons().Find(hwnd);
  if (!d) return 0;
  d->focused = true;
  Repaint(hwnd, ODA_FOCUS);
  if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(HWND hwnd) {
  ButtonData* d = Buttons().Find(hwnd);
  if (!d) return 0;
  d->focused = false;
  // Losing focus ends any press and releases capture if the mouse held it, before the focus cue is
  // repainted.
  Apply(hwnd, ButtonEvent::FocusLost);
  Repaint(hwnd, ODA_FOCUS);
  if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
  return 0;
}

LRESULT OnGetDlgCode(HWND hwnd) {
  switch (KindOf(StyleOf(hwnd))) {
    // The dialog codes tell dialog navigation apart default and non-default push buttons and radio
    // buttons; group boxes report as static.
    case Kind::Push: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Kind::DefPush: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::GroupBox: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

LRESULT OnGetState(HWND hwnd) {
  const ButtonData* d = Buttons().Find(hwnd);
  if (!d) return 0;
  // The check value fills the low bits, and BST_PUSHED and BST_FOCUS are added on top;
  // non-checkable styles report no check.
  return static_cast<LRESULT>((IsCheckable(StyleOf(hwnd)) ? d->check : 0) | (d->press.pushed ? BST_PUSHED : 0) |
                              (d->focused ? BST_FOCUS : 0));
}

// The pushed look is set directly, without changing who holds the press; a later space-up with no
// holder clears it.
LRESULT OnSetState(HWND hwnd, WPARAM pushed) {
  ButtonData* d = Buttons().Find(hwnd);
  if (!d) return 0;
  if (d->press.pushed == (pushed != 0)) return 0;
  d->press.pushed = pushed != 0;
  Repaint(hwnd, ODA_SELECT);
  return 0;
}

LRESULT OnSetStyle(HWND hwnd, WPARAM style, LPARAM redraw) {
  // The low 16 style bits are replaced by those in wParam, and the higher window-style bits are
  // kept.
  SetStyleBitsSilently(hwnd, 0xFFFF, false);
  SetStyleBitsSilently(hwnd, static_cast<DWORD>(style & 0xFFFF), true);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnClick(HWND hwnd) {
  // A disabled button ignores BM_CLICK. The mouse-down and mouse-up messages both carry the point
  // (0, 0), which counts as inside any non-empty client area, so the click fires; the up message
  // is skipped if the window was destroyed in between.
  if (!IsWindowEnabled(hwnd)) return 0;
  SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
  return 0;
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  Paint(hwnd, hdc, ODA_DRAWENTIRE);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT OnSetFont(HWND hwnd, WPARAM font, LPARAM redraw) {
  // The font handle is stored as given, not copied, and redraw in lParam asks for a repaint.
  if (ButtonData* d = Buttons().Find(hwnd)) d->font = MakeHandle<HFONT>(font);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetFont(HWND hwnd) {
  const ButtonData* d = Buttons().Find(hwnd);
  return d ? static_cast<LRESULT>(HandleValue(d->font)) : 0;
}

LRESULT OnSetText(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The default handler stores the text first, so the repaint uses the new caption.
  const LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, wParam, lParam);
  if (KindOf(StyleOf(hwnd)) == Kind::GroupBox)
    InvalidateRect(hwnd, nullptr, TRUE);  // the old caption may have been wider
  else
    Repaint(hwnd, ODA_DRAWENTIRE);
  return r;
}

LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Group boxes leave their inside to whatever lies under them.
  if (KindOf(StyleOf(hwnd)) == Kind::GroupBox) return DefWindowProc(hwnd, WM_ERASEBKGND, wParam, lParam);
  // Returning 1 reports the background as erased, because each painter fills its own background.
  return 1;
}

}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: return OnNcCreate(hwnd, lParam);
    // WM_NCDESTROY is the window's last message, so the table entry is dropped here.
    case WM_NCDESTROY: Buttons().Detach(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
      // HTTRANSPARENT passes mouse hits on to the windows under the group box.
      if (KindOf(StyleOf(hwnd)) == Kind::GroupBox) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
      // A DC in wParam asks for a paint into it (printing, skins), outside any paint cycle.
      if (wParam) {
        Paint(hwnd, MakeHandle<HDC>(wParam), ODA_DRAWENTIRE);
        return 0;
      }
      return OnPaint(hwnd);
    // WM_PRINTCLIENT paints into the DC given in wParam.
    case WM_PRINTCLIENT: Paint(hwnd, MakeHandle<HDC>(wParam), ODA_DRAWENTIRE); return 0;
    case WM_ERASEBKGND: return OnEraseBackground(hwnd, wParam, lParam);
    // Enabling or disabling changes the text colour and frame state, so the whole button is drawn
    // again.
    case WM_ENABLE: Repaint(hwnd, ODA_DRAWENTIRE); return 0;
    case WM_SETTEXT: return OnSetText(hwnd, wParam, lParam);
    case WM_SETFONT: return OnSetFont(hwnd, wParam, lParam);
    case WM_GETFONT: return OnGetFont(hwnd);
    case WM_GETDLGCODE: return OnGetDlgCode(hwnd);
    case WM_SETFOCUS: return OnSetFocus(hwnd);
    case WM_KILLFOCUS: return OnKillFocus(hwnd);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(hwnd, msg);
    case WM_MOUSEMOVE: return OnMouseMove(hwnd, lParam);
    case WM_LBUTTONUP: return OnLButtonUp(hwnd, lParam);
    case WM_CAPTURECHANGED: return OnCaptureChanged(hwnd, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: return OnKey(hwnd, msg, wParam, lParam);
    case BM_GETCHECK: {
      const ButtonData* d = Buttons().Find(hwnd);
      // Buttons that are not checkable report 0 whatever is stored.
      return d && IsCheckable(StyleOf(hwnd)) ? static_cast<LRESULT>(d->check) : 0;
    }
    case BM_SETCHECK:
      if (ButtonData* d = Buttons().Find(hwnd)) SetCheck(hwnd, *d, static_cast<UINT>(wParam));
      return 0;
    case BM_GETSTATE: return OnGetState(hwnd);
    case BM_SETSTATE: return OnSetState(hwnd, wParam);
    case BM_SETSTYLE: return OnSetStyle(hwnd, wParam, lParam);
    case BM_CLICK: return OnClick(hwnd);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace win::internal
