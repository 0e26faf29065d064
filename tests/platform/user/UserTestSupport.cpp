/*
 * Implements the recording support that the window-manager tests share. RecordingProc logs each
 * message through the process-wide Recorder, which turns it into one text line using MessageName
 * and the names it holds for windows. It then gives any per-window handler the first say, answers
 * WM_NCHITTEST and WM_PAINT itself, and passes everything else to DefWindowProc while raising
 * defaultDepth, so nested messages are logged with a '~' prefix. UserTest::SetUp resets the
 * platform and the Recorder and then registers both recording classes. Make installs a CBT hook
 * only around CreateWindowEx, so a window is named before its first message is logged.
 */
#include "UserTestSupport.h"

#include <sstream>

namespace win::test {

// Resolves names in three steps: the fixed table, then WM_USER+1 through WM_USER+0xFF written as
// "WM_USER+n" in decimal, then hexadecimal. For example, WM_USER+3 gives "WM_USER+3", while
// WM_USER+0x100 falls through and prints as "0x" followed by its hex digits.
std::string MessageName(UINT msg) {
  static const std::map<UINT, const char*> kNames = {
      {WM_CREATE, "WM_CREATE"},
      {WM_DESTROY, "WM_DESTROY"},
      {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"},
      {WM_SETTEXT, "WM_SETTEXT"},
      {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CLOSE, "WM_CLOSE"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
      {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"},
      {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"},
      {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
      {WM_SYSKEYUP, "WM_SYSKEYUP"},
      {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_TIMER, "WM_TIMER"},
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
      {WM_RBUTTONUP, "WM_RBUTTONUP"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
      {WM_MOUSEHOVER, "WM_MOUSEHOVER"},
      {WM_USER, "WM_USER"},
  };
  auto it = kNames.find(msg);
  if (it != kNames.end()) return it->second;
  // The bounds are exclusive, so WM_USER itself comes from the table and the offset is always
  // between 1 and 255.
  if (msg > WM_USER && msg < WM_USER + 0x100) return "WM_USER+" + std::to_string(msg - WM_USER);
  std::ostringstream s;
  s << "0x" << std::hex << msg;
  return s.str();
}

// A function-local static gives one recorder for the whole process. Hooks and window procedures
// that cannot capture anything still reach it this way.
Recorder& Recorder::Get() {
  static Recorder recorder;
  return recorder;
}

// A null handle prints as "0". A handle that was never named prints as '#' followed by its hex
// value, so unnamed windows can still be told apart in a log.
std::string Recorder::NameOf(HWND hwnd) const {
  if (!hwnd) return "0";
  auto it = names_.find(hwnd);
  if (it != names_.end()) return it->second;
  std::ostringstream s;
  s << "#" << std::hex << HandleValue(hwnd);
  return s.str();
}

void Recorder::Add(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The filter runs first, so a filtered message leaves no line at all, not even a '~' line.
  if (!only_.empty() && !only_.count(msg)) return;
  // A depth above zero means this message was sent while DefWindowProc was running for an outer
  // message, so the line is marked for Lines() to skip.
  std::string line = (defaultDepth > 0 ? "~" : "") + NameOf(hwnd) + " " + MessageName(msg);
  // The parameters that the tests look at, in a readable form.
  switch (msg) {
    case WM_ACTIVATE:
      // The low word of wParam is the activation state and lParam is the other window. For
      // example, losing activation to O is written as " inactive other=O".
      line += LOWORD(wParam) == WA_INACTIVE ? " inactive" : LOWORD(wParam) == WA_CLICKACTIVE ? " click" : " active";
      line += " other=" + NameOf(reinterpret_cast<HWND>(lParam));
      break;
    case WM_NCACTIVATE:
    case WM_SHOWWINDOW:
    case WM_ENABLE:
    // These messages carry a boolean flag in wParam, which is written as 1 or 0.
    case WM_ACTIVATEAPP: line += wParam ? " 1" : " 0"; break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: line += " other=" + NameOf(reinterpret_cast<HWND>(wParam)); break;
    case WM_CAPTURECHANGED: line += " new=" + NameOf(reinterpret_cast<HWND>(lParam)); break;
    case WM_PARENTNOTIFY:
      // The low word of wParam is the child event. Only create and destroy events carry the
      // child's handle in lParam, so only they get a name appended.
      line += " " + MessageName(LOWORD(wParam));
      if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
        line += " " + NameOf(reinterpret_cast<HWND>(lParam));
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEHOVER:
      // Coordinates come from lParam as signed values and the key-state mask comes from wParam,
      // for example " 10,5 mk=1".
      line += " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)) +
              " mk=" + std::to_string(wParam);
      break;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
      // Non-client mouse messages put the hit-test code in wParam, so it is printed before the
      // screen coordinates.
      line += " hit=" + std::to_string(wParam) + " " + std::to_string(GET_X_LPARAM(lParam)) + "," +
              std::to_string(GET_Y_LPARAM(lParam));
      break;
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE:
      // The hit code is cast to short so that negative codes print as negative numbers. The high
      // word holds the mouse message that triggered the call.
      line += " hit=" + std::to_string(static_cast<short>(LOWORD(lParam))) + " " + MessageName(HIWORD(lParam));
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER: line += " " + std::to_string(wParam); break;
    case WM_CHAR:
    case WM_SYSCHAR: line += " " + std::to_string(wParam); break;
    case WM_SIZE:
    case WM_MOVE:
      line += " " + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam));
      break;
    default: break;
  }
  lines_.push_back(line);
}

// Lines() copies lines_ without the '~' lines, while AllLines() keeps everything.
std::vector<std::string> Recorder::Lines() const {
  std::vector<std::string> out;
  for (const std::string& l : lines_)
    if (l.empty() || l[0] != '~') out.push_back(l);
  return out;
}

// Unlike Clear(), this also drops window names, the filter and every handler, which is what a
// fresh test or a fresh table case needs.
void Recorder::Reset() {
  lines_.clear();
  names_.clear();
  only_.clear();
  handlers.clear();
  defaultDepth = 0;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Recorder& rec = Recorder::Get();
  rec.Add(hwnd, msg, wParam, lParam);
  auto it = rec.handlers.find(hwnd);
  if (it != rec.handlers.end()) {
    LRESULT result = 0;
    // A copy: the handler may replace itself.
    auto handler = it->second;
    // A handler that returns false leaves the message to the default handling below.
    if (handler(msg, wParam, lParam, result)) return result;
  }
  switch (msg) {
    // The point arrives in screen coordinates. The half-open client rectangle decides between
    // HTCLIENT and HTBORDER, so a point on the right or bottom edge counts as border.
    case WM_NCHITTEST: {
      // Client or plain border: never a caption, so no move loop starts in tests.
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(hwnd, &p);
      RECT c;
      GetClientRect(hwnd, &c);
      return (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) ? HTCLIENT : HTBORDER;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The BeginPaint and EndPaint pair validates the update region. Without it, WM_PAINT would
      // keep being generated for the same window.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: break;
  }
  // The counter is raised around DefWindowProc so that Add can mark any message the default
  // procedure sends in turn.
  ++rec.defaultDepth;
  const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
  --rec.defaultDepth;
  return r;
}

void UserTest::SetUp() {
  ResetPlatformForTesting();
  rec.Reset();
  // The loop compares pointers to the same constants, so only kRecDblClass gets CS_DBLCLKS. The 16
  // extra bytes are what the window-long tests read and write.
  for (const char* name : {kRecClass, kRecDblClass}) {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = name;
    wc.style = name == kRecDblClass ? CS_DBLCLKS : 0;
    wc.cbWndExtra = 16;
    // Registration only succeeds because ResetPlatformForTesting has just removed the classes the
    // previous test registered.
    ASSERT_NE(RegisterClass(&wc), 0);
  }
}

void UserTest::TearDown() {
  ResetPlatformForTesting();
  rec.Reset();
}

// The id is passed in the menu slot of CreateWindowEx, which serves as the control id for child
// windows.
HWND UserTest::Make(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent, DWORD exStyle,
                    const char* cls, int id) {
  // The name is known before the first message arrives.
  static std::string pending;
  // The hook lambda must convert to a plain hook procedure, so it cannot capture `name`. It reads
  // this static instead.
  pending = name;
  // The hook is limited to the current thread and removed right after CreateWindowEx. Only the
  // window created here is named, and it is named under HCBT_CREATEWND, before WM_NCCREATE is
  // logged.
  HHOOK hook = SetWindowsHookEx(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // wParam of HCBT_CREATEWND is the new window's handle.
        if (code == HCBT_CREATEWND) Recorder::Get().Name(reinterpret_cast<HWND>(wParam), pending);
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  HWND hwnd = CreateWindowEx(exStyle, cls, name.c_str(), style, x, y, w, h, parent,
                             MakeHandle<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
  UnhookWindowsHookEx(hook);
  return hwnd;
}

}  // namespace win::test
