// The demo of the platform layer. On a desktop (see DisplaySelection.h) it
// shows the window until it is closed; on the headless screen it paints the
// window and writes its PNG to out/demo.png (or to the path given as the first
// argument).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "DemoWindow.h"
#include "platform/display/DisplaySelection.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/ScreenCapture.h"
#include "platform/user/User.h"

int main(int argc, char** argv) {
  using namespace win;
  const std::filesystem::path out = argc > 1 ? argv[1] : "out/demo.png";

  DisplayChoice display;
  try {
    display = InstallDisplayFromEnvironment();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo: %s\n", e.what());
    return 1;
  }

  HWND hwnd = demo::CreateDemoWindow(40, 40, 460, 260);
  if (!hwnd) {
    std::fprintf(stderr, "demo: cannot create the window (error %u)\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  PumpPendingMessages();

  if (display.kind == DisplayKind::Sdl) {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return 0;
  }

  SurfacePtr pixels = CaptureWindowImage(hwnd);
  if (!pixels) {
    std::fprintf(stderr, "demo: cannot read the window's pixels\n");
    return 1;
  }
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  if (!SaveSurfaceAsPng(*pixels, out.string())) {
    std::fprintf(stderr, "demo: cannot write %s\n", out.string().c_str());
    return 1;
  }
  std::printf("Wrote %s\n", out.string().c_str());
  DestroyWindow(hwnd);
  return 0;
}
