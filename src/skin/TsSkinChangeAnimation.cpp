#include "skin/TsSkinChangeAnimation.h"

#include <algorithm>
#include <memory>

#include "framework/controls/TApplication.h"
#include "framework/controls/TCustomForm.h"
#include "framework/core/ClassBuilder.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TCanvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "skin/SkinCommands.h"

UG_IMPLEMENT_CLASS(TOutputWindow)
void TOutputWindow::Publish(TClassBuilder<TOutputWindow>&) {}

// ---- The output window -------------------------------------------------------------

TOutputWindow::TOutputWindow(TCustomForm* form) : TCustomControl(nullptr) {
  SetVisible(false);
  SetColor(static_cast<TColor>(0x800080));
  const win::HWND handle = form->Handle();
  if ((win::GetWindowLongPtr(handle, win::GWL_STYLE) & win::WS_CHILD) != 0) FFormParent = win::GetParent(handle);
  FTopMost = (win::GetWindowLongPtr(handle, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST) != 0;
}

void TOutputWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FFormParent != nullptr) {
    params.WndParent = FFormParent;
    return;
  }
  params.Style = (params.Style & ~win::WS_CHILD) | win::WS_POPUP;
  if (FTopMost) params.ExStyle |= win::WS_EX_TOPMOST;
  params.WndParent = Application != nullptr ? Application->Handle() : nullptr;
}

void TOutputWindow::WndProc(TMessage& message) {
  switch (message.Msg) {
    case win::WM_ERASEBKGND:
      message.Result = 1;
      return;
    case win::WM_NCPAINT:
      message.Result = 0;
      return;
    default:
      TCustomControl::WndProc(message);
  }
}

// ---- Blending ----------------------------------------------------------------------

void MixImages(std::uint8_t* out, const std::uint8_t* oldRow, const std::uint8_t* newRow, int pixels,
               int oldWeight) {
  const unsigned w = static_cast<unsigned>(std::clamp(oldWeight, 0, 255));
  const unsigned v = 255 - w;
  const std::size_t bytes = 3 * static_cast<std::size_t>(std::max(pixels, 0));
  // 255 is odd, so no sum lies half-way between two results: adding 127
  // before the division rounds every one to the nearest.
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>((oldRow[i] * w + newRow[i] * v + 127) / 255);
}

// ---- The animation -----------------------------------------------------------------

namespace {

constexpr int kFrameMs = 8;
constexpr win::LPARAM kPrintFlags = win::PRF_NONCLIENT | win::PRF_CLIENT | win::PRF_ERASEBKGND;

// The output window of the animation on screen. A second animation started
// while one runs (a paint of the first changing the skin again) would pull
// the cover from under the first; it is not started.
TOutputWindow* gOutputWindow = nullptr;

// Whatever the animation holds, freed however it ends.
struct TAnimationParts {
  std::unique_ptr<TBitmap> OldImage, NewImage, MixImage;
  std::unique_ptr<TOutputWindow> Output;
  ~TAnimationParts() {
    if (gOutputWindow == Output.get()) gOutputWindow = nullptr;
  }
};

// A DC's state, restored on leaving the scope.
class TSavedDC {
 public:
  explicit TSavedDC(win::HDC dc) : FDC(dc), FSaved(win::SaveDC(dc)) {}
  ~TSavedDC() { win::RestoreDC(FDC, FSaved); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  win::HDC FDC;
  int FSaved;
};


// Versions after 5.0 repaint the form at the end of the animation; earlier
// ones leave that to the redraw that follows the animation.
bool RepaintsFormAfterwards() {
  const win::DWORD version = win::GetVersion();
  const win::DWORD major = version & 0xFF, minor = (version >> 8) & 0xFF;
  return major > 5 || (major == 5 && minor > 0);
}

int RectWidth(const win::RECT& r) { return r.right - r.left; }
int RectHeight(const win::RECT& r) { return r.bottom - r.top; }

// What the screen shows in `rect` now.
std::unique_ptr<TBitmap> CopyFromScreen(const win::RECT& rect) {
  auto image = std::make_unique<TBitmap>(RectWidth(rect), RectHeight(rect), pf24bit);
  win::HDC screen = win::GetDC(nullptr);
  if (screen == nullptr) return image;
  win::BitBlt(image->Canvas()->Handle(), 0, 0, image->Width(), image->Height(), screen, rect.left, rect.top,
              win::SRCCOPY);
  win::ReleaseDC(nullptr, screen);
  return image;
}

std::unique_ptr<TOutputWindow> ShowOutputWindow(TCustomForm* form, const win::RECT& formRect) {
  auto output = std::make_unique<TOutputWindow>(form);
  const win::HWND formHandle = form->Handle();
  const win::HWND handle = output->Handle();
  constexpr win::UINT flags = win::SWP_NOACTIVATE;
  if (win::HWND parent = output->FormParent()) {
    // Below the form, which keeps its old pixels until it draws again.
    win::POINT corner{formRect.left, formRect.top};
    win::ScreenToClient(parent, &corner);
    win::SetWindowPos(handle, formHandle, corner.x, corner.y, RectWidth(formRect), RectHeight(formRect), flags);
  } else {
    // Directly above the form: behind the window that was above it.
    const win::HWND above = win::GetWindow(formHandle, win::GW_HWNDPREV);
    win::SetWindowPos(handle, above, formRect.left, formRect.top, RectWidth(formRect), RectHeight(formRect),
                      above == handle ? flags | win::SWP_NOZORDER : flags);
  }
  win::ShowWindow(handle, win::SW_SHOWNA);
  return output;
}

// Paints `control`'s window into `dc`, whose (0, 0) is the form window's
// corner. A control that handles skin commands prints its own look and its
// children follow it; any other paints its whole tree by PaintTo.
void PaintWindowImage(TWinControl* control, win::HDC dc, const win::RECT& formRect) {
  const win::HWND handle = control->Handle();
  win::RECT rect{};
  win::GetWindowRect(handle, &rect);
  const int x = rect.left - formRect.left, y = rect.top - formRect.top;
  if (!IsSkinCommandTarget(handle)) {
    control->PaintTo(dc, x, y);
    return;
  }
  {
    TSavedDC saved(dc);
    win::OffsetViewportOrgEx(dc, x, y, nullptr);
    win::IntersectClipRect(dc, 0, 0, RectWidth(rect), RectHeight(rect));
    control->Perform(win::WM_PRINT, reinterpret_cast<win::WPARAM>(dc), kPrintFlags);
  }
  // The children sit in the client area, inside whatever border the
  // container has, and are cut to it.
  win::RECT client{};
  win::POINT origin{0, 0};
  win::GetClientRect(handle, &client);
  win::ClientToScreen(handle, &origin);
  TSavedDC saved(dc);
  win::IntersectClipRect(dc, origin.x - formRect.left, origin.y - formRect.top,
                         origin.x - formRect.left + client.right, origin.y - formRect.top + client.bottom);
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (child != nullptr && child->Visible() && child->HandleAllocated()) PaintWindowImage(child, dc, formRect);
  }
}

void DrawOnWindow(win::HWND window, TBitmap& image) {
  win::HDC dc = win::GetDC(window);
  if (dc == nullptr) return;
  win::BitBlt(dc, 0, 0, image.Width(), image.Height(), image.Canvas()->Handle(), 0, 0, win::SRCCOPY);
  win::ReleaseDC(window, dc);
}

void MixBitmaps(TBitmap& out, const TBitmap& oldImage, const TBitmap& newImage, int oldWeight) {
  for (int y = 0; y < out.Height(); ++y)
    MixImages(out.ScanLine(y), oldImage.ScanLine(y), newImage.ScanLine(y), out.Width(), oldWeight);
}

}  // namespace

void AnimateSkinChange(TCustomForm* form, int time, TsFormSkinning* skinning) {
  if (form == nullptr || !form->HandleAllocated() || gOutputWindow != nullptr) return;
  TSkinCommandState& state = SkinCommandState();
  state.AnimationRunning = true;
  const win::HWND handle = form->Handle();
  win::RECT formRect{};
  win::GetWindowRect(handle, &formRect);

  TAnimationParts parts;
  try {
    parts.OldImage = CopyFromScreen(formRect);
    parts.Output = ShowOutputWindow(form, formRect);
    gOutputWindow = parts.Output.get();
    const win::HWND output = parts.Output->Handle();

    parts.NewImage = std::make_unique<TBitmap>(RectWidth(formRect), RectHeight(formRect), pf24bit);
    PaintWindowImage(form, parts.NewImage->Canvas()->Handle(), formRect);

    if (skinning != nullptr) {
      skinning->RebuildFrame();
      // The window owns the region it is given: it gets a copy of the form's.
      win::HRGN region = win::CreateRectRgn(0, 0, 0, 0);
      if (win::GetWindowRgn(handle, region) != win::ERROR)
        win::SetWindowRgn(output, region, win::FALSE);
      else
        win::DeleteObject(region);
    }

    if (time >= kFrameMs) {
      const int steps = time / kFrameMs;
      const int decrement = 255 / steps;
      parts.MixImage = std::make_unique<TBitmap>(RectWidth(formRect), RectHeight(formRect), pf24bit);
      for (int i = 0; i <= steps; ++i) {
        MixBitmaps(*parts.MixImage, *parts.OldImage, *parts.NewImage, std::max(255 - i * decrement, 0));
        DrawOnWindow(output, *parts.MixImage);
        if (i < steps) win::Sleep(kFrameMs);
      }
    }
    DrawOnWindow(output, *parts.NewImage);
  } catch (...) {
    // The form must not stay frozen behind a cover that is about to go.
    state.AnimationRunning = false;
    win::SendMessage(handle, win::WM_SETREDRAW, win::TRUE, 0);
    win::RedrawWindow(handle, nullptr, nullptr, win::RDW_FRAME | win::RDW_ALLCHILDREN | win::RDW_ERASE | win::RDW_INVALIDATE);
    throw;
  }

  state.AnimationRunning = false;
  win::SendMessage(handle, win::WM_SETREDRAW, win::TRUE, 0);
  if (RepaintsFormAfterwards())
    win::RedrawWindow(handle, nullptr, nullptr,
                      win::RDW_FRAME | win::RDW_UPDATENOW | win::RDW_ALLCHILDREN | win::RDW_ERASE | win::RDW_INVALIDATE);
  if ((win::GetWindowLongPtr(handle, win::GWL_EXSTYLE) & win::WS_EX_LAYERED) == 0)
    win::ShowWindow(parts.Output->Handle(), win::SW_HIDE);
}
