// Input: injection, routing of queued input into window messages, key state,
// the cursor, double clicks, hover tracking and TranslateMessage.
//
// A mouse event is routed when a message loop takes it:
//   target   the capture window (as a client hit), else the window that hit
//            testing finds (WindowGeometry.cpp); none: the event is dropped
//   HTERROR  (a disabled top-level window): WM_SETCURSOR only, no message
//   press    on a window whose top-level window is not active:
//            WM_MOUSEACTIVATE(top-level, MAKELONG(hit, message)); MA_ACTIVATE
//            and MA_ACTIVATEANDEAT activate it (WA_CLICKACTIVE), the *EAT
//            answers swallow the press
//   cursor   WM_SETCURSOR(window, MAKELONG(hit, message)) unless captured
//   message  HTCLIENT: WM_MOUSEMOVE / WM_xBUTTONDOWN ... with MK_ flags and
//            client coordinates; else WM_NCxxx with the hit code and screen
//            coordinates. A second press of the same button on the same
//            window within GetDoubleClickTime() and SM_CXDOUBLECLK x
//            SM_CYDOUBLECLK becomes WM_xBUTTONDBLCLK (client area: only for
//            classes with CS_DBLCLKS; the frame always).
#include <algorithm>
#include <cstdlib>

#include "platform/user/DisplayBackend.h"
#include "platform/user/Input.h"
#include "platform/user/WindowManager.h"

namespace win {

namespace {

using Kind = InputEvent::Kind;

// The four tables share one index, ev.button or MouseButton cast to int: 0 left, 1 right, 2
// middle. Route relies on each up message being the down message + 1, and each double click being
// down + 2.
constexpr int kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kClientDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kFrameDown[3] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
constexpr WPARAM kButtonMk[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};

// In a key-state byte, 0x80 means held and 0x01 is the toggle. The vk is masked to 0..255, so it
// always indexes inside the table.
bool IsDown(const std::array<BYTE, 256>& keys, int vk) { return (keys[static_cast<std::size_t>(vk & 0xFF)] & 0x80) != 0; }

// A press sets 0x80 and flips 0x01 only when the key was up, so an auto-repeat press does not
// toggle again. A release clears 0x80 and keeps the toggle. For example, a CapsLock byte goes
// 0x00, then 0x81 on press, 0x01 on release, and 0x80 on the next press.
void ApplyKey(std::array<BYTE, 256>& keys, int vk, bool down) {
  auto set = [&](int k) {
    BYTE& b = keys[static_cast<std::size_t>(k & 0xFF)];
    if (down) {
      if (!(b & 0x80)) b ^= 0x01;  // toggles on each press
      b |= 0x80;
    } else {
      b &= static_cast<BYTE>(~0x80);
    }
  };
  set(vk);
  // Left and right keys also move the key they are a side of, and back.
  switch (vk) {
    // Either side sets or clears the generic key, so releasing one Shift clears VK_SHIFT even
    // while the other side is still held. A generic key is mirrored onto its left side only.
    case VK_LSHIFT: case VK_RSHIFT: set(VK_SHIFT); break;
    case VK_LCONTROL: case VK_RCONTROL: set(VK_CONTROL); break;
    case VK_LMENU: case VK_RMENU: set(VK_MENU); break;
    case VK_SHIFT: set(VK_LSHIFT); break;
    case VK_CONTROL: set(VK_LCONTROL); break;
    case VK_MENU: set(VK_LMENU); break;
    default: break;
  }
}

// Builds the MK_ flags of a mouse wParam from a key table: the three buttons plus Shift and
// Control. Alt has no MK_ bit here.
WPARAM MkFlags(const std::array<BYTE, 256>& keys) {
  WPARAM mk = 0;
  for (int b = 0; b < 3; ++b)
    if (IsDown(keys, kButtonVk[b])) mk |= kButtonMk[b];
  if (IsDown(keys, VK_SHIFT)) mk |= MK_SHIFT;
  if (IsDown(keys, VK_CONTROL)) mk |= MK_CONTROL;
  return mk;
}

// Scan codes of the common keys (first set), for the key messages' lParam.
int ScanCode(int vk, bool& extended) {
  extended = false;
  static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int kRowStart[] = {0x10, 0x1E, 0x2C};
  // A letter's code is its position in its keyboard row added to the row's first code. For
  // example, 'E' is 0x10 + 2 = 0x12.
  if (vk >= 'A' && vk <= 'Z') {
    for (int r = 0; r < 3; ++r)
      for (int i = 0; kRows[r][i]; ++i)
        if (kRows[r][i] == vk) return kRowStart[r] + i;
  }
  // '1'..'9' run consecutively from 0x02, so '5' gives 0x02 + 4 = 0x06. '0', F11 and F12 fall
  // outside these runs and are handled in the switch.
  if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
  if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_OEM_MINUS: return 0x0C;
    case VK_OEM_PLUS: return 0x0D;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_OEM_4: return 0x1A;
    case VK_OEM_6: return 0x1B;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: case VK_LCONTROL: return 0x1D;
    case VK_OEM_1: return 0x27;
    case VK_OEM_7: return 0x28;
    case VK_OEM_3: return 0x29;
    case VK_SHIFT: case VK_LSHIFT: return 0x2A;
    case VK_OEM_5: return 0x2B;
    case VK_OEM_COMMA: return 0x33;
    case VK_OEM_PERIOD: return 0x34;
    case VK_OEM_2: return 0x35;
    case VK_RSHIFT: return 0x36;
    case VK_MENU: case VK_LMENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPITAL: return 0x3A;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    default: break;
  }
  // Keys from here on get the extended flag, which becomes bit 24 of lParam in Route. Right
  // Control and right Alt share the scan code of the left keys and differ only by this flag.
  extended = true;
  switch (vk) {
    case VK_RCONTROL: return 0x1D;
    case VK_RMENU: return 0x38;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    default: break;
  }
  // An unknown key gets scan code 0 and no extended flag.
  extended = false;
  return 0;
}

// A range of 0..0 means no filter. Otherwise both ends are inclusive.
bool MatchesRange(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }

// A null filter takes everything. A filter of -1 takes only messages that have no window. Any
// other filter takes its own window and the windows IsDescendant places below it.
bool MatchesWindow(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == MakeHandle<HWND>(static_cast<std::uintptr_t>(-1))) return msgHwnd == nullptr;
  if (msgHwnd == filter) return true;
  Window* f = FindWindowObject(filter);
  Window* w = FindWindowObject(msgHwnd);
  return f && w && IsDescendant(f, w);
}

// An input event turned into the message it becomes.
struct Routed {
  MSG msg;
  bool none = false;       // nobody to deliver it to
  bool eat = false;        // handled by the side effects alone (HTERROR)
  // True for moves and buttons, and set back to false for the wheel. It selects the activation,
  // cursor and tracking steps in TakeInputMessage.
  bool mouse = false;
  // The capture window took the event. Its hit is then HTCLIENT, and click activation and
  // WM_SETCURSOR are skipped.
  bool captured = false;
  // The press became a DBLCLK message. DeliverMouseEffects then clears lastClick, so a third press
  // starts a new pair.
  bool doubleClick = false;
  LRESULT hit = HTNOWHERE;
  UINT clientMessage = 0;  // the client form of a mouse message, for WM_SETCURSOR
};

// Routing does not change the input queue or the key tables itself. This lets TakeInputMessage
// route the same event again on a later peek.
Routed Route(const InputEvent& ev) {
  WindowManager& wm = Wm();
  Routed r;
  r.msg.time = static_cast<DWORD>(ev.time);
  r.msg.pt = ev.pt;

  // Key and character events go to the focus, or to the active window when nothing has focus. With
  // neither window, they are dropped.
  if (ev.kind == Kind::KeyDown || ev.kind == Kind::KeyUp || ev.kind == Kind::Char) {
    Window* target = FindWindowObject(wm.focus);
    const bool noFocus = !target;
    if (!target) target = FindWindowObject(wm.active);
    if (!target) {
      r.none = true;
      return r;
    }
    r.msg.hwnd = target->handle;
    if (ev.kind == Kind::Char) {
      r.msg.message = WM_CHAR;
      r.msg.wParam = static_cast<WPARAM>(ev.ch);
      // A repeat count of one. A character from injected text carries no scan code.
      r.msg.lParam = 1;
      return r;
    }
    const bool down = ev.kind == Kind::KeyDown;
    // With nothing focused the active window gets the system forms.
    const bool sys = ev.sysKey || noFocus;
    r.msg.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    r.msg.wParam = static_cast<WPARAM>(ev.vk);
    bool extended = false;
    const int scan = ScanCode(ev.vk, extended);
    // Example: 'A' pressed without Alt has scan code 0x1E, giving lp = 0x001E0001. Its release
    // adds bits 30 and 31, giving 0xC01E0001.
    std::uint32_t lp = 1u | (static_cast<std::uint32_t>(scan & 0xFF) << 16);
    if (extended) lp |= 1u << 24;
    // F10 counts as a system key without Alt (see InjectKey), so it does not get the Alt context
    // bit.
    if (ev.sysKey && ev.vk != VK_F10) lp |= 1u << 29;  // context code: Alt held
    if (!down || ev.repeat) lp |= 1u << 30;          // previous state: down
    if (!down) lp |= 1u << 31;                       // transition: release
    // The value passes through int32 so that a release, which has bit 31 set, stays negative
    // instead of becoming a large positive LPARAM.
    r.msg.lParam = static_cast<LPARAM>(static_cast<std::int32_t>(lp));
    return r;
  }

  r.mouse = true;
  // Mouse flags describe the state after this event: a left press reports MK_LBUTTON and its
  // release does not. The shared syncKeys stays untouched until the event is taken
  // (ApplySyncState).
  std::array<BYTE, 256> after = wm.syncKeys;
  if (ev.kind == Kind::ButtonDown || ev.kind == Kind::ButtonUp) ApplyKey(after, kButtonVk[ev.button], ev.kind == Kind::ButtonDown);
  const WPARAM mk = MkFlags(after);

  // The wheel follows focus, like keys, and not the window under the cursor. The high word of
  // wParam is the delta truncated to a short, and the point stays in screen coordinates.
  if (ev.kind == Kind::Wheel || ev.kind == Kind::HWheel) {
    Window* target = FindWindowObject(wm.focus);
    if (!target) target = FindWindowObject(wm.active);
    if (!target) {
      r.none = true;
      return r;
    }
    r.msg.hwnd = target->handle;
    r.msg.message = ev.kind == Kind::Wheel ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
    r.msg.wParam = MAKEWPARAM(static_cast<WORD>(mk), static_cast<WORD>(static_cast<short>(ev.wheelDelta)));
    r.msg.lParam = PointToLParam(ev.pt.x, ev.pt.y);
    r.mouse = false;  // no cursor or activation work for the wheel
    return r;
  }

  // Capture beats hit testing and counts as a client hit. A drag held outside the window therefore
  // still gets client messages, with client coordinates that may be negative.
  Window* target = FindWindowObject(wm.capture);
  if (target) {
    r.captured = true;
    r.hit = HTCLIENT;
  } else {
    const HitResult h = HitTestScreen(ev.pt, true);
    target = h.window;
    r.hit = h.hit;
  }
  if (!target) {
    r.none = true;
    return r;
  }
  r.msg.hwnd = target->handle;
  const int b = ev.button;
  // clientMessage is the client form even for frame hits. Any kind other than a move or a press
  // reaching here is a release, so it maps to down + 1.
  switch (ev.kind) {
    case Kind::MouseMove: r.clientMessage = WM_MOUSEMOVE; break;
    case Kind::ButtonDown: r.clientMessage = kClientDown[b]; break;
    default: r.clientMessage = kClientDown[b] + 1; break;
  }
  // An HTERROR event is routed only so that DeliverMouseEffects can send WM_SETCURSOR. No mouse
  // message is produced.
  if (r.hit == HTERROR) {
    r.eat = true;
    return r;
  }
  const bool client = r.hit == HTCLIENT;
  if (ev.kind == Kind::MouseMove) {
    r.msg.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else if (ev.kind == Kind::ButtonDown) {
    r.msg.message = client ? kClientDown[b] : kFrameDown[b];
    const LastClick& last = wm.lastClick;
    // Each metric defaults to 4 pixels when unavailable. The allowed box is centred on the first
    // press, so with cx = 4 the second press may be at most 2 pixels away in x.
    int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
    if (cx <= 0) cx = 4;
    if (cy <= 0) cy = 4;
    const bool allowed = !client || (target->cls->style & CS_DBLCLKS);
    // last.message is the press message as routed, so a client press and a frame press never pair,
    // and neither do two different buttons.
    if (allowed && last.valid && last.hwnd == target->handle && last.message == r.msg.message &&
        ev.time - last.time <= GetDoubleClickTime() && std::abs(ev.pt.x - last.pt.x) <= cx / 2 &&
        std::abs(ev.pt.y - last.pt.y) <= cy / 2) {
      // Down + 2 is the DBLCLK form for all six client and frame press messages, for example
      // WM_LBUTTONDOWN to WM_LBUTTONDBLCLK.
      r.msg.message += 2;
      r.doubleClick = true;
    }
  } else {
    r.msg.message = (client ? kClientDown[b] : kFrameDown[b]) + 1;
  }
  // Example: a press at screen (150, 120) over a client origin of (100, 80) gives lParam (50, 40)
  // and wParam holding the MK flags.
  if (client) {
    POINT p = ev.pt;
    const POINT o = ClientOriginOnScreen(target);
    r.msg.wParam = mk;
    r.msg.lParam = PointToLParam(p.x - o.x, p.y - o.y);
  } else {
    // A frame message carries the hit code in wParam and the point in screen coordinates.
    r.msg.wParam = static_cast<WPARAM>(r.hit);
    r.msg.lParam = PointToLParam(ev.pt.x, ev.pt.y);
  }
  return r;
}

// The leave message is posted, so it comes through the queue after the current message. Nothing is
// sent for hover-only tracking or for a window that no longer exists.
void PostLeave(const MouseTracking& t) {
  if (!(t.flags & TME_LEAVE) || !FindWindowObject(t.hwnd)) return;
  PostMessage(t.hwnd, (t.flags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Without capture, the event must land on the tracked window itself, so a child under the cursor
// counts as outside. It must also land in the tracked part: client area or frame.
bool InTrackedArea(const Window* w, bool nonClient, POINT screen, HWND under, LRESULT hit, bool captured) {
  if (captured) {
    // Hit testing is bypassed under capture: the rectangles decide.
    const RECT wr = WindowRectOnScreen(w);
    const POINT o = ClientOriginOnScreen(w);
    // The client rectangle in screen coordinates, built from the client origin and the size of
    // w->client. Its right and bottom edges are excluded.
    const RECT cr{o.x, o.y, o.x + (w->client.right - w->client.left), o.y + (w->client.bottom - w->client.top)};
    auto in = [&](const RECT& r) { return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom; };
    return nonClient ? (in(wr) && !in(cr)) : in(cr);
  }
  if (under != w->handle) return false;
  return nonClient ? hit != HTCLIENT : hit == HTCLIENT;
}

// Runs for every mouse event that is taken or dropped. It ends tracking with a leave message once
// the cursor leaves the area, and restarts the hover timer when the cursor leaves the hover box
// around the last origin.
void UpdateTracking(const Routed& r, POINT screen) {
  WindowManager& wm = Wm();
  MouseTracking& t = wm.tracking;
  if (!t.hwnd) return;
  Window* tw = FindWindowObject(t.hwnd);
  if (!tw) {
    // The tracked window is gone: the tracking is forgotten and no leave message is posted.
    t = MouseTracking{};
    return;
  }
  const HWND under = r.none ? nullptr : r.msg.hwnd;
  if (!InTrackedArea(tw, (t.flags & TME_NONCLIENT) != 0, screen, under, r.hit, r.captured)) {
    // The record is copied first because t is reset before the leave message is posted.
    const MouseTracking old = t;
    t = MouseTracking{};
    PostLeave(old);
    return;
  }
  if (t.flags & TME_HOVER) {
    int hw = 0, hh = 0;
    if (!SystemParametersInfo(SPI_GETMOUSEHOVERWIDTH, 0, &hw, 0) || hw <= 0) hw = 4;
    if (!SystemParametersInfo(SPI_GETMOUSEHOVERHEIGHT, 0, &hh, 0) || hh <= 0) hh = 4;
    // Example: a hover width of 4 allows 2 pixels each way. A move from origin x 100 to 102 keeps
    // the deadline, while a move to 103 resets the origin and sets the deadline to now +
    // hoverTime.
    if (std::abs(screen.x - t.hoverOrigin.x) > hw / 2 || std::abs(screen.y - t.hoverOrigin.y) > hh / 2) {
      t.hoverOrigin = screen;
      t.hoverDeadline = NowMs() + t.hoverTime;
    }
  }
}

// Side effects of taking a mouse event off the queue. Returns false when the
// message is swallowed.
bool DeliverMouseEffects(Routed& r, const InputEvent& ev) {
  // Activation may send WM_ACTIVATE and others whose handlers destroy windows. So activation runs
  // first, and each later step checks the window again with FindWindowObject.
  WindowManager& wm = Wm();
  const HWND hwnd = r.msg.hwnd;
  bool deliver = !r.eat;
  if (ev.kind == Kind::ButtonDown && !r.captured) {
    Window* target = FindWindowObject(hwnd);
    Window* root = target ? RootOf(target) : nullptr;
    if (root && !root->isDesktop && root->handle != wm.active && root->Enabled() && r.hit != HTERROR &&
        !(root->exStyle & WS_EX_NOACTIVATE)) {
      const LRESULT ma = SendTo(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root->handle),
                                MAKELPARAM(static_cast<WORD>(r.hit), static_cast<WORD>(r.clientMessage)));
      // The two EAT answers drop the press itself. Any answer other than the two NOACTIVATE ones
      // activates the top-level window as a click activation.
      if (ma == MA_NOACTIVATEANDEAT || ma == MA_ACTIVATEANDEAT) deliver = false;
      if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && FindWindowObject(root->handle))
        ActivateWindowInternal(root, true);
    }
  }
  if (!r.captured && FindWindowObject(hwnd))
    SendTo(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
           MAKELPARAM(static_cast<WORD>(r.hit), static_cast<WORD>(r.clientMessage)));
  // Only HTERROR events skip this record. A press swallowed by an EAT answer is still recorded,
  // because deliver is tracked separately from r.eat.
  if (ev.kind == Kind::ButtonDown && !r.eat) {
    LastClick& last = wm.lastClick;
    if (r.doubleClick) {
      // After a double click the record is cleared, so a third quick press counts as a single
      // click again.
      last = LastClick{};
    } else {
      last.valid = true;
      last.hwnd = hwnd;
      last.message = r.msg.message;
      last.pt = ev.pt;
      last.time = ev.time;
    }
  }
  // Also false when any handler above destroyed the target.
  return deliver && FindWindowObject(hwnd) != nullptr;
}

// syncKeys, read by GetKeyState and TranslateMessage, changes only as events leave the queue.
// Moves, wheel turns and characters leave it unchanged.
void ApplySyncState(const InputEvent& ev) {
  WindowManager& wm = Wm();
  switch (ev.kind) {
    case Kind::ButtonDown: ApplyKey(wm.syncKeys, kButtonVk[ev.button], true); break;
    case Kind::ButtonUp: ApplyKey(wm.syncKeys, kButtonVk[ev.button], false); break;
    case Kind::KeyDown: ApplyKey(wm.syncKeys, ev.vk, true); break;
    case Kind::KeyUp: ApplyKey(wm.syncKeys, ev.vk, false); break;
    default: break;
  }
}

// The event is stamped with the display clock at injection, not when it is taken. Double clicks
// and MSG::time use this stamp.
void Queue(InputEvent ev) {
  ev.time = NowMs();
  Wm().input.push_back(ev);
}

}  // namespace

// Scans the queue in order for the first event that routes to a matching message. Non-matching
// events stay queued. Events with no target are removed, with their key state and tracking effects
// applied. With remove false, a matching message is copied out and the event stays queued.
bool TakeInputMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  WindowManager& wm = Wm();
  for (std::size_t i = 0; i < wm.input.size();) {
    const InputEvent ev = wm.input[i];
    Routed r = Route(ev);
    if (r.none) {
      // Nobody takes it; its effect on key state and hover tracking remains.
      wm.input.erase(wm.input.begin() + static_cast<std::ptrdiff_t>(i));
      ApplySyncState(ev);
      if (r.mouse) UpdateTracking(r, ev.pt);
      continue;
    }
    // HTERROR events pass every filter; they carry no message, only cursor effects.
    if (!r.eat && (!MatchesWindow(r.msg.hwnd, filter) || !MatchesRange(r.msg.message, min, max))) {
      ++i;
      continue;
    }
    // Even a peek consumes an HTERROR event. Its WM_SETCURSOR is sent, deliver comes back false,
    // and the scan goes on.
    if (!remove && !r.eat) {
      *out = r.msg;
      return true;
    }
    wm.input.erase(wm.input.begin() + static_cast<std::ptrdiff_t>(i));
    ApplySyncState(ev);
    bool deliver = true;
    if (r.mouse) {
      deliver = DeliverMouseEffects(r, ev);
      UpdateTracking(r, ev.pt);
    }
    // The press was swallowed or its target destroyed. The scan continues at the same index, which
    // now holds the next event.
    if (!deliver) continue;
    *out = r.msg;
    return true;
  }
  return false;
}

// Drops the tracking and double-click records that name this window, so no later leave, hover or
// click pairing refers to it.
void ForgetWindowInInput(HWND hwnd) {
  WindowManager& wm = Wm();
  if (wm.tracking.hwnd == hwnd) wm.tracking = MouseTracking{};
  if (wm.lastClick.hwnd == hwnd) wm.lastClick = LastClick{};
}

// Once the deadline has passed, posts the hover message at the current cursor position. The client
// form carries MK flags and client coordinates; the frame form always carries HTCAPTION. Hover
// fires once: its flag is cleared, and tracking ends unless a leave message is still wanted.
void CheckHoverTimeout() {
  WindowManager& wm = Wm();
  MouseTracking& t = wm.tracking;
  if (!t.hwnd || !(t.flags & TME_HOVER) || NowMs() < t.hoverDeadline) return;
  Window* w = FindWindowObject(t.hwnd);
  if (!w) {
    t = MouseTracking{};
    return;
  }
  const POINT p = wm.cursorPos;
  if (t.flags & TME_NONCLIENT) {
    PostMessage(t.hwnd, WM_NCMOUSEHOVER, HTCAPTION, PointToLParam(p.x, p.y));
  } else {
    const POINT o = ClientOriginOnScreen(w);
    PostMessage(t.hwnd, WM_MOUSEHOVER, MkFlags(wm.syncKeys), PointToLParam(p.x - o.x, p.y - o.y));
  }
  t.flags &= ~TME_HOVER;
  if (!(t.flags & TME_LEAVE)) t = MouseTracking{};
}

// Only a deadline still in the future is reported. An overdue one yields nullopt and is left to
// CheckHoverTimeout.
std::optional<std::uint64_t> HoverDeadline() {
  const MouseTracking& t = Wm().tracking;
  if (!t.hwnd || !(t.flags & TME_HOVER) || t.hoverDeadline <= NowMs()) return std::nullopt;
  return t.hoverDeadline;
}

// The cursor position changes at injection, before the move is taken, so GetCursorPos and later
// injected presses see it at once.
void InjectMouseMove(int x, int y) {
  Wm().cursorPos = POINT{x, y};
  InputEvent ev;
  ev.kind = Kind::MouseMove;
  ev.pt = POINT{x, y};
  Queue(ev);
}

void InjectMouseButton(MouseButton button, bool down) {
  WindowManager& wm = Wm();
  const int b = static_cast<int>(button);
  // asyncKeys and the pressed-since-query flag change at injection, for GetAsyncKeyState. syncKeys
  // waits until the event is taken.
  ApplyKey(wm.asyncKeys, kButtonVk[b], down);
  if (down) wm.asyncPressedSinceQuery[static_cast<std::size_t>(kButtonVk[b])] = true;
  InputEvent ev;
  ev.kind = down ? Kind::ButtonDown : Kind::ButtonUp;
  ev.button = b;
  ev.pt = wm.cursorPos;
  Queue(ev);
}

void InjectMouseWheel(int delta, bool horizontal) {
  InputEvent ev;
  ev.kind = horizontal ? Kind::HWheel : Kind::Wheel;
  ev.wheelDelta = delta;
  ev.pt = Wm().cursorPos;
  Queue(ev);
}

void InjectKey(int vk, bool down) {
  WindowManager& wm = Wm();
  vk &= 0xFF;
  const bool wasDown = IsDown(wm.asyncKeys, vk);
  ApplyKey(wm.asyncKeys, vk, down);
  if (down) wm.asyncPressedSinceQuery[static_cast<std::size_t>(vk)] = true;
  // The release of Alt itself still counts as Alt held, even though asyncKeys already shows it up,
  // so it becomes WM_SYSKEYUP. Alt together with Control is not a system key.
  const bool alt = IsDown(wm.asyncKeys, VK_MENU) || (!down && (vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU));
  const bool ctrl = IsDown(wm.asyncKeys, VK_CONTROL);
  InputEvent ev;
  ev.kind = down ? Kind::KeyDown : Kind::KeyUp;
  ev.vk = vk;
  ev.sysKey = (alt && !ctrl) || vk == VK_F10;
  // A press of a key that was already down is an auto-repeat.
  ev.repeat = down && wasDown;
  ev.pt = wm.cursorPos;
  Queue(ev);
}

// Decodes UTF-8 by hand into one Char event per code point. A bad lead byte, a truncated sequence
// or a wrong continuation byte gives U+FFFD and advances one byte. Example: bytes C3 A9 give (0x03
// << 6) | 0x29 = 0xE9.
void InjectText(const std::string& utf8) {
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp = 0xFFFD;
    int len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      len = 0;  // a stray continuation byte
    }
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      cp = 0xFFFD;
      len = 1;
    }
    InputEvent ev;
    ev.kind = Kind::Char;
    ev.ch = cp;
    ev.pt = Wm().cursorPos;
    Queue(ev);
    i += static_cast<std::size_t>(len);
  }
}

// All three events are queued at once, and both button events take the point set by the move.
void InjectClick(int x, int y, MouseButton button) {
  InjectMouseMove(x, y);
  InjectMouseButton(button, true);
  InjectMouseButton(button, false);
}

void InjectKeyPress(int vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

// Only key-downs post a character message, appended to the posted queue. Key-ups and keys with no
// character return TRUE without posting. The key state read is syncKeys, which already includes
// the key message just taken.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  const auto& keys = Wm().syncKeys;
  const int vk = static_cast<int>(msg->wParam & 0xFF);
  const bool shift = IsDown(keys, VK_SHIFT);
  const bool ctrl = IsDown(keys, VK_CONTROL);
  const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
  char32_t ch = 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+letter gives control codes 1..26 (Ctrl+A gives 1), but only for WM_KEYDOWN. Otherwise
    // Shift and CapsLock cancel each other, so both on gives lowercase.
    if (ctrl && m == WM_KEYDOWN)
      ch = static_cast<char32_t>(vk - 'A' + 1);
    else
      ch = static_cast<char32_t>((shift != caps) ? vk : vk - 'A' + 'a');
  } else if (vk >= '0' && vk <= '9') {
    static const char kShifted[] = ")!@#$%^&*(";
    // Shifted digits follow the table, so Shift+'2' gives '@'.
    ch = static_cast<char32_t>(shift ? kShifted[vk - '0'] : vk);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
    // Numpad digits ignore Shift.
    ch = static_cast<char32_t>('0' + (vk - VK_NUMPAD0));
  } else {
    struct Oem {
      int vk;
      char plain, shifted;
    };
    static const Oem kOem[] = {{VK_OEM_1, ';', ':'},  {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
                               {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                               {VK_OEM_3, '`', '~'},  {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
                               {VK_OEM_6, ']', '}'},  {VK_OEM_7, '\'', '"'},    {VK_MULTIPLY, '*', '*'},
                               {VK_ADD, '+', '+'},    {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
                               {VK_DIVIDE, '/', '/'}};
    switch (vk) {
      case VK_RETURN: ch = 13; break;
      case VK_BACK: ch = 8; break;
      case VK_TAB: ch = 9; break;
      case VK_ESCAPE: ch = 27; break;
      case VK_SPACE: ch = ' '; break;
      default:
        for (const Oem& o : kOem)
          if (o.vk == vk) ch = static_cast<char32_t>(shift ? o.shifted : o.plain);
        break;
    }
  }
  // A key with no character is still reported as translated.
  if (ch == 0) return TRUE;
  // Alt combinations arrive as WM_SYSKEYDOWN and so become WM_SYSCHAR.
  const UINT charMessage = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  WindowManager& wm = Wm();
  MSG c = *msg;
  c.message = charMessage;
  c.wParam = static_cast<WPARAM>(ch);
  // Posted, so it comes before the key's release (input) but after what was
  // already posted, as on the platform.
  wm.posted.push_back(c);
  return TRUE;
}

short GetKeyState(int vk) {
  const BYTE b = Wm().syncKeys[static_cast<std::size_t>(vk & 0xFF)];
  // The high bit comes from held and the low bit from the toggle. CapsLock toggled on but up gives
  // 0x0001; held, it gives 0x8001, a negative short.
  return static_cast<short>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
}

short GetAsyncKeyState(int vk) {
  WindowManager& wm = Wm();
  const std::size_t k = static_cast<std::size_t>(vk & 0xFF);
  // The low bit reports a press since the last query of this key and is then reset. After one
  // press, two calls in a row return 1 and then 0 in that bit.
  const bool pressed = wm.asyncPressedSinceQuery[k];
  wm.asyncPressedSinceQuery[k] = false;
  return static_cast<short>(((wm.asyncKeys[k] & 0x80) ? 0x8000 : 0) | (pressed ? 1 : 0));
}

BOOL GetCursorPos(POINT* p) {
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *p = Wm().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  const SIZE s = CurrentDisplay().ScreenSize();
  // Clamps the point to the screen, and a 0x0 screen clamps to 0. On 800x600, (900, -5) becomes
  // (799, 0). The point is injected as a move, so windows see it as one.
  InjectMouseMove(std::clamp(x, 0, std::max<int>(s.cx - 1, 0)), std::clamp(y, 0, std::max<int>(s.cy - 1, 0)));
  return TRUE;
}

// A fixed 500 ms, also used by Route's double-click test.
UINT GetDoubleClickTime() { return 500; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WindowManager& wm = Wm();
  MouseTracking& t = wm.tracking;
  if (tme->dwFlags & TME_QUERY) {
    const bool live = t.hwnd && FindWindowObject(t.hwnd);
    tme->dwFlags = live ? t.flags : 0;
    tme->hwndTrack = live ? t.hwnd : nullptr;
    tme->dwHoverTime = live ? t.hoverTime : 0;
    return TRUE;
  }
  Window* w = GetWindowObject(tme->hwndTrack);
  if (!w) return FALSE;
  const DWORD kinds = tme->dwFlags & (TME_HOVER | TME_LEAVE);
  const bool nonClient = (tme->dwFlags & TME_NONCLIENT) != 0;
  if (tme->dwFlags & TME_CANCEL) {
    // Cancel acts only on the same window and the same part (client or frame), and it removes only
    // the kinds named.
    if (t.hwnd == tme->hwndTrack && ((t.flags & TME_NONCLIENT) != 0) == nonClient) {
      t.flags &= ~kinds;
      if (!(t.flags & (TME_HOVER | TME_LEAVE))) t = MouseTracking{};
    }
    return TRUE;
  }
  DWORD hoverTime = tme->dwHoverTime;
  if (hoverTime == HOVER_DEFAULT || hoverTime == 0) {
    UINT spi = 0;
    // A zero time or HOVER_DEFAULT takes the system setting, or 400 ms when that is unavailable or
    // zero.
    hoverTime = SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &spi, 0) && spi ? spi : 400;
  }
  // Where the cursor is now decides whether the tracking starts or ends at once.
  Routed probe;
  const HitResult h = HitTestScreen(wm.cursorPos, true);
  probe.none = h.window == nullptr;
  probe.msg.hwnd = h.window ? h.window->handle : nullptr;
  probe.hit = h.hit;
  // When the cursor is already outside the area, the leave message is posted at once if asked for,
  // and nothing is tracked.
  if (!InTrackedArea(w, nonClient, wm.cursorPos, probe.msg.hwnd, probe.hit, false)) {
    if (kinds & TME_LEAVE) PostMessage(tme->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // Tracking another window or the other part replaces the old record without a leave message. The
  // same window and part add to its flags.
  if (t.hwnd != tme->hwndTrack || ((t.flags & TME_NONCLIENT) != 0) != nonClient) t = MouseTracking{};
  t.hwnd = tme->hwndTrack;
  t.flags |= kinds | (nonClient ? TME_NONCLIENT : 0);
  t.hoverTime = hoverTime;
  if (kinds & TME_HOVER) {
    t.hoverOrigin = wm.cursorPos;
    t.hoverDeadline = NowMs() + hoverTime;
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  WindowManager& wm = Wm();
  const HCURSOR old = wm.cursor;
  wm.cursor = cursor;
  // The display is told only when the cursor actually changes.
  if (old != cursor) CurrentDisplay().CursorChanged(cursor);
  return old;
}

HCURSOR GetCursor() { return Wm().cursor; }

}  // namespace win
