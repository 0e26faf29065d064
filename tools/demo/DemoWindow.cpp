/*
 * Registers a window class whose procedure paints a fixed demo layout with the platform's GDI and
 * text calls, and creates an overlapped window of that class. CreateDemoWindow registers on first
 * use and then creates the window. WM_PAINT goes through BeginPaint/EndPaint, while WM_PRINTCLIENT
 * calls the same PaintClient with the DC passed in wParam, so both draw the same content. Fonts
 * are created and deleted within each paint, and destroying the window posts WM_QUIT, which ends a
 * GetMessage loop.
 */
#include "DemoWindow.h"

#include <cstring>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SysColors.h"
#include "platform/text/Text.h"
#include "platform/user/User.h"

namespace demo {
namespace {

using namespace win;

constexpr const char* kClassName = "UgDemoWindow";
constexpr const char* kCaption = "Демонстрация платформы";
constexpr const char* kHeading = "Платформа: окна, рамка, графика и текст";
constexpr const char* kBody =
    "Рамку, заголовок с кнопками, градиент и этот текст рисует сама платформа, без системных "
    "библиотек. Съешь же ещё этих мягких французских булок, да выпей чаю.";
constexpr const char* kLatin = "The quick brown fox jumps over the lazy dog. 0123456789";

HFONT MakeFont(int height, LONG weight) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// TRIVERTEX channels are 16-bit, so each 8-bit channel is shifted left by 8; for example 0xC4
// becomes 0xC400.
TRIVERTEX Vertex(int x, int y, COLORREF c) {
  TRIVERTEX v;
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
  return v;
}

// Measures first on a copy, because DT_CALCRECT makes DrawText adjust the rectangle instead of
// drawing. Returns the measured height so the caller can place the next block below wrapped text.
// The previous font is reselected so the caller can delete this one.
int DrawBlock(HDC hdc, HFONT font, const char* text, RECT r, UINT format) {
  HGDIOBJ old = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font));
  RECT measure = r;
  DrawText(hdc, text, -1, &measure, format | DT_CALCRECT);
  DrawText(hdc, text, -1, &r, format);
  SelectObject(hdc, old);
  return measure.bottom - measure.top;
}

// The client area, top to bottom: icon and heading, the gradient strip, the
// wrapped Cyrillic paragraph and the Latin line, all centred.
void PaintClient(HWND hwnd, HDC hdc) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int width = client.right - client.left;
  const int margin = 12;

  HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_INFORMATION));
  DrawIconEx(hdc, margin, margin, icon, 32, 32, 0, nullptr, DI_NORMAL);

  // Negative LOGFONT heights request a character height in pixels, 15 for the heading and 13 for
  // the body.
  HFONT heading = MakeFont(-15, FW_BOLD);
  HFONT body = MakeFont(-13, FW_NORMAL);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));

  // The heading sits right of the 32-pixel icon with an 8-pixel gap and is vertically centred on
  // the icon's row.
  RECT headRect{margin + 32 + 8, margin, width - margin, margin + 32};
  DrawBlock(hdc, heading, kHeading, headRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  // The strip starts 10 pixels below the icon, is 12 pixels high, and blends horizontally between
  // the two caption colours.
  int y = margin + 32 + 10;
  TRIVERTEX v[2] = {Vertex(margin, y, GetSysColor(COLOR_ACTIVECAPTION)),
                    Vertex(width - margin, y + 12, GetSysColor(COLOR_GRADIENTACTIVECAPTION))};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
  y += 12 + 10;

  RECT bodyRect{margin, y, width - margin, client.bottom};
  // y advances by the paragraph's wrapped height plus 10, so the Latin line starts below however
  // many lines the paragraph took.
  y += DrawBlock(hdc, body, kBody, bodyRect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX) + 10;
  RECT latinRect{margin, y, width - margin, client.bottom};
  DrawBlock(hdc, body, kLatin, latinRect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);

  DeleteObject(reinterpret_cast<HGDIOBJ>(heading));
  DeleteObject(reinterpret_cast<HGDIOBJ>(body));
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  if (HDC hdc = BeginPaint(hwnd, &ps)) {
    PaintClient(hwnd, hdc);
    EndPaint(hwnd, &ps);
  }
  return 0;
}

LRESULT DemoWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: return OnPaint(hwnd);
    case WM_PRINTCLIENT: PaintClient(hwnd, MakeHandle<HDC>(wParam)); return 0;
    // Invalidates the whole client area on resize, because every block is laid out against the
    // full width.
    case WM_SIZE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

bool RegisterDemoClass() {
  WNDCLASS probe;
  // Succeeds at once if the class already exists, so later CreateDemoWindow calls do not fail on a
  // repeated RegisterClass.
  if (GetClassInfo(nullptr, kClassName, &probe)) return true;
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DemoWndProc;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  wc.hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APPLICATION));
  // A system colour index plus one in place of a brush, following the Win32 convention for class
  // backgrounds.
  wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_3DFACE + 1);
  wc.lpszClassName = kClassName;
  return RegisterClass(&wc) != 0;
}

}  // namespace

HWND CreateDemoWindow(int x, int y, int width, int height) {
  if (!RegisterDemoClass()) return nullptr;
  // No WS_VISIBLE style, so the window stays hidden until the caller shows it.
  return CreateWindowEx(0, kClassName, kCaption, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr, nullptr, nullptr,
                        nullptr);
}

}  // namespace demo
