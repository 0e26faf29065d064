#pragma once
// The windows of the classic-frame golden images, shared by the golden test
// and by the tool that regenerates the images (tools/golden). Everything in
// them is deterministic: no caption text, a class icon drawn here, fixed
// sizes and an explicit active or inactive look.
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/User.h"

namespace frame_golden {

struct Scene {
  const char* name;  // file name without ".png"
  win::DWORD style, exStyle;
  int width, height;
  bool active;
};

inline void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

inline constexpr win::DWORD kDialogStyle = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU;

inline const Scene kScenes[] = {
    {"frame_overlapped_active", win::WS_OVERLAPPEDWINDOW, 0, 160, 90, true},
    {"frame_overlapped_inactive", win::WS_OVERLAPPEDWINDOW, 0, 160, 90, false},
    {"frame_dialog_active", kDialogStyle, 0, 140, 70, true},
    {"frame_dialog_inactive", kDialogStyle, 0, 140, 70, false},
};

// A 16 x 16 icon: a dark blue tile with a white diagonal and a yellow corner,
// see-through in its top-right corner.
inline win::HICON MakeTestIcon() {
  using namespace win;
  BITMAPINFO bi;
  bi.bmiHeader.biWidth = 16;
  bi.bmiHeader.biHeight = -16;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP color = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bi.bmiHeader.biBitCount = 24;
  void* maskBits = nullptr;
  HBITMAP mask = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &maskBits, nullptr, 0);
  if (!color || !mask) return nullptr;
  for (int y = 0; y < 16; ++y) {
    auto* row = static_cast<std::uint8_t*>(bits) + y * 16 * 4;
    auto* maskRow = static_cast<std::uint8_t*>(maskBits) + y * 48;
    for (int x = 0; x < 16; ++x) {
      const bool clear = x + (15 - y) >= 26;  // the top-right corner
      std::uint8_t b = 0x80, g = 0x20, r = 0x10;
      if (x == y) b = g = r = 0xFF;
      if (x < 5 && y > 10) b = 0x00, g = 0xD0, r = 0xF0;
      row[x * 4 + 0] = clear ? 0 : b;
      row[x * 4 + 1] = clear ? 0 : g;
      row[x * 4 + 2] = clear ? 0 : r;
      row[x * 4 + 3] = clear ? 0 : 0xFF;
      const std::uint8_t m = clear ? 0xFF : 0x00;
      maskRow[x * 3 + 0] = maskRow[x * 3 + 1] = maskRow[x * 3 + 2] = m;
    }
  }
  ICONINFO info;
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(reinterpret_cast<HGDIOBJ>(color));
  DeleteObject(reinterpret_cast<HGDIOBJ>(mask));
  return icon;
}

inline const char* GoldenClassName() { return "FrameGoldenWindow"; }

// Registers the window class once per platform reset.
inline bool RegisterGoldenClass() {
  using namespace win;
  WNDCLASS probe;
  if (GetClassInfo(nullptr, GoldenClassName(), &probe)) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hIcon = MakeTestIcon();
  wc.hbrBackground = MakeHandle<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = GoldenClassName();
  return wc.hIcon && RegisterClass(&wc) != 0;
}

// Shows the scene's window on the headless screen, lets it paint, and reads
// its pixels back through its window DC. Null on failure.
inline win::SurfacePtr PaintScene(const Scene& scene) {
  using namespace win;
  if (!RegisterGoldenClass()) return nullptr;
  HWND hwnd = CreateWindowEx(scene.exStyle, GoldenClassName(), "", scene.style, 20, 20, scene.width, scene.height,
                             nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  ShowWindow(hwnd, SW_SHOW);
  PumpPendingMessages();
  SendMessage(hwnd, WM_NCACTIVATE, scene.active ? TRUE : FALSE, 0);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  PumpPendingMessages();

  BITMAPINFO bi;
  bi.bmiHeader.biWidth = scene.width;
  bi.bmiHeader.biHeight = -scene.height;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC mem = CreateCompatibleDC(nullptr);
  HDC window = GetWindowDC(hwnd);
  SurfacePtr result;
  if (bmp && mem && window) {
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(bmp));
    if (BitBlt(mem, 0, 0, scene.width, scene.height, window, 0, 0, SRCCOPY)) result = SurfaceOfBitmap(bmp);
    SelectObject(mem, old);
  }
  if (window) ReleaseDC(hwnd, window);
  if (mem) DeleteDC(mem);
  if (bmp) DeleteObject(reinterpret_cast<HGDIOBJ>(bmp));
  DestroyWindow(hwnd);
  return result;
}

}  // namespace frame_golden
