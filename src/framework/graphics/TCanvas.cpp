/*
 * Keeps a DC plus state bits recording which of font, pen and brush are selected into it. Drawing
 * methods call Changing, then RequiredState for the tools they need, then the GDI call, then
 * Changed. RequiredState gets a DC through the virtual CreateHandle and selects the missing tools,
 * remembering what each one displaced so it can be put back. Tool change events, bound in the
 * constructor, clear a tool's bit before its handle is replaced. SetHandle remembers the pen
 * position when it lets go of a DC and restores it on the next one.
 */
#include "framework/graphics/TCanvas.h"

#include "framework/core/ClassBuilder.h"
#include "framework/graphics/GraphicsErrors.h"
#include "framework/graphics/TGraphic.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"

UG_IMPLEMENT_CLASS(TCanvas)
void TCanvas::Publish(TClassBuilder<TCanvas>&) {}

namespace {
template <class H> win::HGDIOBJ Obj(H h) { return reinterpret_cast<win::HGDIOBJ>(h); }

// The platform offers no direct query of the current position: move and back.
win::POINT CurrentPosition(win::HDC dc) {
  // MoveToEx reports the old position in p; the second call moves back there, so the DC's position
  // is left unchanged.
  win::POINT p;
  win::MoveToEx(dc, 0, 0, &p);
  win::MoveToEx(dc, p.x, p.y, nullptr);
  return p;
}
}  // namespace

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()),
      FCopyMode(win::SRCCOPY) {
  // The tools are owned by the canvas, so the bound handlers cannot outlive it.
  FFont->OnChange = TNotifyEvent::Bind(this, &TCanvas::FontChanged);
  FBrush->OnChange = TNotifyEvent::Bind(this, &TCanvas::BrushChanged);
  FPen->OnChange = TNotifyEvent::Bind(this, &TCanvas::PenChanged);
}

// Putting the DC's own objects back means the DC does not keep tools that are deleted with the
// canvas.
TCanvas::~TCanvas() { SetHandle(nullptr); }

win::HDC TCanvas::Handle() {
  // Whoever draws on the DC directly (DrawText, BitBlt) must find the
  // canvas's font, pen and brush in it, as the canvas's own calls do.
  RequiredState(csHandleValid | csFontValid | csPenValid | csBrushValid);
  return FHandle;
}

// The old DC gets its original objects back and its pen position is saved. The new DC is marked
// valid with no tools selected, and it is moved to the saved position, so the pen position
// survives recreating the DC.
void TCanvas::SetHandle(win::HDC value) {
  if (FHandle == value) return;
  if (FHandle) {
    DeselectHandles();
    FPenPos = CurrentPosition(FHandle);
    FHandle = nullptr;
    FState &= ~csHandleValid;
  }
  if (value) {
    FState |= csHandleValid;
    FHandle = value;
    win::MoveToEx(FHandle, FPenPos.x, FPenPos.y, nullptr);
  }
}

void TCanvas::RequiredState(unsigned required) {
  // Only bits not yet set are handled: required handle and brush with state handle and font gives
  // needed brush, so only SelectBrush runs.
  const unsigned needed = required & ~FState;
  if (needed == 0) return;
  if (needed & csHandleValid) {
    // CreateHandle is expected to call SetHandle, which sets csHandleValid itself.
    CreateHandle();
    if (!FHandle) throw EInvalidOperation(SNoCanvasHandle);
  }
  if (needed & csFontValid) SelectFont();
  if (needed & csPenValid) SelectPen();
  if (needed & csBrushValid) SelectBrush();
  FState |= needed;
}

void TCanvas::SelectFont() {
  win::HGDIOBJ old = win::SelectObject(FHandle, Obj(FFont->Handle()));
  // Only the first displaced object, the DC's own, is kept; a reselect after a change would
  // otherwise record one of the canvas's earlier tools.
  if (!FOldFont) FOldFont = old;
  // The text colour belongs to the font, so it is set each time the font is selected.
  win::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
}

void TCanvas::SelectPen() {
  win::HGDIOBJ old = win::SelectObject(FHandle, Obj(FPen->Handle()));
  if (!FOldPen) FOldPen = old;
}

void TCanvas::SelectBrush() {
  win::HGDIOBJ old = win::SelectObject(FHandle, Obj(FBrush->Handle()));
  if (!FOldBrush) FOldBrush = old;
  // Text backgrounds follow the brush: opaque in its colour, or none.
  if (FBrush->Style() == bsSolid) {
    win::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
    win::SetBkMode(FHandle, win::OPAQUE);
  } else {
    // The complement of the brush colour is still stored: a white brush, 0xFFFFFF, gives 0x000000.
    win::SetBkColor(FHandle, ~ColorToRGB(FBrush->Color()) & 0xFFFFFF);
    win::SetBkMode(FHandle, win::TRANSPARENT);
  }
}

void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  auto restore = [&](unsigned flag, win::HGDIOBJ& old, int stock) {
    // Only tools marked as selected are taken out. The stock object stands in when nothing was
    // recorded.
    if (FState & flag) win::SelectObject(FHandle, old ? old : win::GetStockObject(stock));
    old = nullptr;
  };
  restore(csFontValid, FOldFont, win::SYSTEM_FONT);
  restore(csPenValid, FOldPen, win::BLACK_PEN);
  restore(csBrushValid, FOldBrush, win::HOLLOW_BRUSH);
  FState &= ~(csFontValid | csPenValid | csBrushValid);
}

// A tool's handle is about to be replaced and the old one deleted: take it out
// of the DC first, so the DC never holds a deleted object.
void TCanvas::FontChanged(TObject*) {
  // TBrush fires its change event before deleting the old handle, so the DC lets go of it in time.
  // The bit is set only while a DC exists, so FHandle is valid here.
  if (FState & csFontValid) {
    win::SelectObject(FHandle, FOldFont ? FOldFont : win::GetStockObject(win::SYSTEM_FONT));
    FOldFont = nullptr;
    FState &= ~csFontValid;
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (FState & csBrushValid) {
    win::SelectObject(FHandle, FOldBrush ? FOldBrush : win::GetStockObject(win::HOLLOW_BRUSH));
    FOldBrush = nullptr;
    FState &= ~csBrushValid;
  }
}

void TCanvas::PenChanged(TObject*) {
  if (FState & csPenValid) {
    win::SelectObject(FHandle, FOldPen ? FOldPen : win::GetStockObject(win::BLACK_PEN));
    FOldPen = nullptr;
    FState &= ~csPenValid;
  }
}

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }

// The position is read from the DC; FPenPos only carries it from one DC to the next.
win::POINT TCanvas::PenPos() {
  RequiredState(csHandleValid);
  return CurrentPosition(FHandle);
}

win::RECT TCanvas::ClipRect() {
  RequiredState(csHandleValid);
  win::RECT r;
  win::GetClipBox(FHandle, &r);
  return r;
}

TColor TCanvas::Pixels(int x, int y) {
  RequiredState(csHandleValid);
  return static_cast<TColor>(win::GetPixel(FHandle, x, y));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
  Changing();
  RequiredState(csHandleValid | csPenValid);
  win::SetPixel(FHandle, x, y, ColorToRGB(color));
  Changed();
}

void TCanvas::FillRect(const win::RECT& rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  win::FillRect(FHandle, &rect, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const win::RECT& rect) {
  Changing();
  RequiredState(csHandleValid | csBrushValid);
  win::FrameRect(FHandle, &rect, FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  Changing();
  RequiredState(csHandleValid | csBrushValid | csPenValid);
  win::Rectangle(FHandle, left, top, right, bottom);
  Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  Changing();
  RequiredState(csHandleValid | csBrushValid | csPenValid);
  win::Ellipse(FHandle, left, top, right, bottom);
  Changed();
}

void TCanvas::MoveTo(int x, int y) {
  RequiredState(csHandleValid);
  win::MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  win::LineTo(FHandle, x, y);
  Changed();
}

void TCanvas::Polyline(const win::POINT* points, int count) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  win::Polyline(FHandle, points, count);
  Changed();
}

void TCanvas::Polygon(const win::POINT* points, int count) {
  Changing();
  RequiredState(csHandleValid | csPenValid | csBrushValid);
  win::Polygon(FHandle, points, count);
  Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  win::ExtTextOut(FHandle, x, y, FTextFlags, nullptr, text.data(), static_cast<win::UINT>(text.size()), nullptr);
  win::SIZE extent;
  win::GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &extent);
  // ExtTextOut is called without the current position, so the pen is moved to the end of the text
  // by hand, using its measured width.
  win::MoveToEx(FHandle, x + extent.cx, y, nullptr);
  Changed();
}

void TCanvas::TextRect(const win::RECT& rect, int x, int y, const std::string& text) {
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  win::UINT options = win::ETO_CLIPPED | FTextFlags;
  // A clear brush leaves out ETO_OPAQUE, so the rectangle is not filled.
  if (FBrush->Style() != bsClear) options |= win::ETO_OPAQUE;
  win::ExtTextOut(FHandle, x, y, options, &rect, text.data(), static_cast<win::UINT>(text.size()), nullptr);
  Changed();
}

int TCanvas::TextRect(win::RECT& rect, const std::string& text, win::UINT format) {
  // Measuring changes nothing, so DT_CALCRECT calls fire no change events.
  const bool measure = (format & win::DT_CALCRECT) != 0;
  if (!measure) Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  const int height = win::DrawText(FHandle, text.data(), static_cast<int>(text.size()), &rect, format);
  if (!measure) Changed();
  return height;
}

win::SIZE TCanvas::TextExtent(const std::string& text) {
  RequiredState(csHandleValid | csFontValid);
  win::SIZE size;
  win::GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
  return size;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return;
  // Drawing at natural size is a stretch onto a rectangle of the graphic's own size.
  StretchDraw(win::RECT{x, y, x + graphic->Width(), y + graphic->Height()}, graphic);
}

void TCanvas::StretchDraw(const win::RECT& rect, TGraphic* graphic) {
  if (graphic == nullptr) return;
  Changing();
  RequiredState(csHandleValid);
  win::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
  win::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
  // The graphic draws on this canvas; TBitmap::Draw asks for Handle(), which selects the tools.
  graphic->Draw(this, rect);
  Changed();
}

void TCanvas::CopyRect(const win::RECT& dest, TCanvas* canvas, const win::RECT& source) {
  if (canvas == nullptr) return;
  Changing();
  RequiredState(csHandleValid | csFontValid | csBrushValid);
  // The source canvas may also make its DC here; a bitmap's canvas, for example, creates its
  // memory DC.
  canvas->RequiredState(csHandleValid | csBrushValid);
  win::StretchBlt(FHandle, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, canvas->FHandle,
                  source.left, source.top, source.right - source.left, source.bottom - source.top, FCopyMode);
  Changed();
}
