/*
 * Defines the integer aliases, handle types, record structs and packing helpers that the platform
 * calls and the controls code share. Each handle kind is a pointer to its own empty struct, so one
 * kind does not silently convert to another, and HandleValue and MakeHandle move between a handle
 * and its raw integer. The records default every field, and those with a cbSize field preset it to
 * their own size, so callers can fill only what they need. The word, parameter and colour helpers
 * pack and unpack values in fixed bit positions that senders and receivers must read the same way.
 */
#pragma once
// Basic types, handles and records of the platform stand-in. Strings are UTF-8.
//
// Handles are opaque ids (see HandleTable.h), never pointers to live objects:
// every call looks its handle up and fails the platform's way when it is stale.

#include <cstddef>
#include <cstdint>

namespace win {

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;
using ATOM = std::uint16_t;
using COLOR16 = std::uint16_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Each use makes a distinct, never-defined-beyond-empty struct and a pointer alias to it, so
// passing an HBRUSH where an HPEN is expected fails to compile; HCURSOR and HMODULE below are
// plain aliases and stay interchangeable with HICON and HINSTANCE.
#define UG_DECLARE_HANDLE(name) \
  struct name##__ {};           \
  using name = name##__*

UG_DECLARE_HANDLE(HWND);
UG_DECLARE_HANDLE(HDC);
UG_DECLARE_HANDLE(HGDIOBJ);
UG_DECLARE_HANDLE(HBITMAP);
UG_DECLARE_HANDLE(HBRUSH);
UG_DECLARE_HANDLE(HPEN);
UG_DECLARE_HANDLE(HFONT);
UG_DECLARE_HANDLE(HRGN);
UG_DECLARE_HANDLE(HPALETTE);
UG_DECLARE_HANDLE(HICON);
UG_DECLARE_HANDLE(HMENU);
UG_DECLARE_HANDLE(HHOOK);
UG_DECLARE_HANDLE(HINSTANCE);
UG_DECLARE_HANDLE(HANDLE);
#undef UG_DECLARE_HANDLE
using HCURSOR = HICON;
using HMODULE = HINSTANCE;

// Raw value of a handle, for tables and casts between handle kinds.
template <class H> inline std::uintptr_t HandleValue(H h) { return reinterpret_cast<std::uintptr_t>(h); }
// The inverse of HandleValue; it accepts any integer, so whether the result names a live object is
// decided only when a call looks it up.
template <class H> inline H MakeHandle(std::uintptr_t v) { return reinterpret_cast<H>(v); }

struct POINT { LONG x = 0, y = 0; };
struct SIZE { LONG cx = 0, cy = 0; };
// Code such as the scroll bar emptiness test treats right and bottom as exclusive edges, so a rect
// with right <= left or bottom <= top is empty.
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// LOWORD keeps bits 0 to 15 and HIWORD bits 16 to 31: for 0x12345678 they give 0x5678 and 0x1234;
// any higher bits of a 64-bit value are dropped.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return MAKELONG(lo, hi); }
// Going through a 32-bit signed value means a high word with its top bit set gives a negative
// LPARAM: MAKELPARAM(0, 0x8000) is -2147483648, not 0x80000000.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<std::int32_t>(MAKELONG(lo, hi))); }
// The cast to int16 sign-extends, so coordinates left of or above the origin come back negative: a
// low word of 0xFFFF reads as -1.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l))); }
// Each coordinate is cut to 16 bits; x = -5 is stored as 0xFFFB and GET_X_LPARAM turns it back
// into -5, while values outside -32768..32767 wrap.
constexpr LPARAM PointToLParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
// The delta is the signed high word: 0xFF88 reads as -120, 0x0078 as 120.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }

// Red sits in the low byte, green in the next, blue in the third, and the top byte stays zero:
// RGB(255, 128, 0) is 0x000080FF; each channel is masked, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// These undo RGB's layout, which is why a 24-bit DIB writer takes GetBValue first to produce the
// blue, green, red byte order.
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// All bits set, including the top byte that RGB always leaves zero, so no packed colour can equal
// it.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;  // a brush, or (COLOR_xxx + 1) cast to HBRUSH
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

// The size and position fields run cy, cx, y, x, so brace initialisation by position must follow
// that order, not x, y, cx, cy.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

// Three rects plus the position record; how the three are used is up to the frame code that fills
// and reads them.
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

struct STYLESTRUCT {
  DWORD styleOld = 0, styleNew = 0;
};

struct MINMAXINFO {
  POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE, fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};

struct CBT_CREATEWND {
  CREATESTRUCT* lpcs = nullptr;
  HWND hwndInsertAfter = nullptr;
};

struct CBTACTIVATESTRUCT {
  BOOL fMouse = FALSE;
  HWND hWndActive = nullptr;
};

// cbSize starts at the struct's size, as in the other records below, so a default-built value
// already passes a size check.
struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};

struct DRAWITEMSTRUCT {
  UINT CtlType = 0, CtlID = 0, itemID = 0, itemAction = 0, itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  ULONG_PTR itemData = 0;
};

struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0, nMax = 0;
  UINT nPage = 0;
  int nPos = 0, nTrackPos = 0;
};

struct SCROLLBARINFO {
  DWORD cbSize = sizeof(SCROLLBARINFO);
  RECT rcScrollBar;
  int dxyLineButton = 0, xyThumbTop = 0, xyThumbBottom = 0, reserved = 0;
  DWORD rgstate[6] = {};
};

constexpr int LF_FACESIZE = 32;
struct LOGFONT {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0,
       lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // UTF-8, NUL-terminated
};

// The digitized aspect defaults to 96 on both axes rather than 0, so code dividing by it or
// scaling by it gets a neutral ratio.
struct TEXTMETRIC {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0,
       tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0,
       tmDigitizedAspectX = 96, tmDigitizedAspectY = 96;
  char tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};

struct NONCLIENTMETRICS {
  UINT cbSize = sizeof(NONCLIENTMETRICS);
  int iBorderWidth = 0, iScrollWidth = 0, iScrollHeight = 0, iCaptionWidth = 0, iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0, iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0, iMenuHeight = 0;
  LOGFONT lfMenuFont, lfStatusFont, lfMessageFont;
  int iPaddedBorderWidth = 0;
};

struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  ULONG_PTR lbHatch = 0;
};

struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

struct BITMAP {
  LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  WORD bmPlanes = 1, bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  DWORD biClrUsed = 0, biClrImportant = 0;
};

struct RGBQUAD {
  BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};

// With biSize, biPlanes 1 and biCompression 0 already set in the header, a caller such as the
// scroll bar dither code only fills width, height and bit count; the single colour entry is unused
// at 24 bits per pixel.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct TRIVERTEX {
  LONG x = 0, y = 0;
  // A channel of 8-bit value v is v shifted left by 8: 0x80 becomes 0x8000, 0xFF becomes 0xFF00.
  COLOR16 Red = 0, Green = 0, Blue = 0, Alpha = 0;  // 16-bit channels: 0xFF00 is full
};
struct GRADIENT_RECT { ULONG UpperLeft = 0, LowerRight = 0; };
struct GRADIENT_TRIANGLE { ULONG Vertex1 = 0, Vertex2 = 0, Vertex3 = 0; };

// fIcon defaults to TRUE, so the hotspot fields matter only when a caller sets it to FALSE.
struct ICONINFO {
  BOOL fIcon = TRUE;
  DWORD xHotspot = 0, yHotspot = 0;
  HBITMAP hbmMask = nullptr, hbmColor = nullptr;
};

}  // namespace win
