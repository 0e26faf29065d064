#pragma once
// TCanvas: drawing on a device context with a font, a brush and a pen.
//
// The tools are selected into the DC lazily, at the first drawing call that
// needs each one, and taken out again when a tool changes (its platform handle
// is about to be replaced) or when the canvas lets go of the DC. Canvases of
// controls and bitmaps make their DC on demand through CreateHandle.
#include <memory>
#include <string>

#include "framework/core/TEvent.h"
#include "framework/core/TPersistent.h"
#include "framework/graphics/TBrush.h"
#include "framework/graphics/TColor.h"
#include "framework/graphics/TFont.h"
#include "framework/graphics/TPen.h"
#include "platform/core/WinTypes.h"

class TGraphic;

class TCanvas : public TPersistent {
  UG_CLASS(TCanvas, TPersistent)

  TCanvas();
  ~TCanvas() override;

  // The DC; a canvas without one asks CreateHandle for it.
  win::HDC Handle();
  void SetHandle(win::HDC value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value) { FBrush->Assign(value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value) { FPen->Assign(value); }

  // The raster operation of CopyRect and of drawing bitmaps (SRCCOPY).
  win::DWORD CopyMode() const { return FCopyMode; }
  void SetCopyMode(win::DWORD value) { FCopyMode = value; }
  // Options added to every TextOut and TextRect (ETO_xxx).
  win::UINT TextFlags() const { return FTextFlags; }
  void SetTextFlags(win::UINT value) { FTextFlags = value; }

  win::POINT PenPos();
  void SetPenPos(win::POINT value) { MoveTo(value.x, value.y); }
  // The part of the canvas drawing can reach, in logical coordinates.
  win::RECT ClipRect();
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  void FillRect(const win::RECT& rect);
  void FrameRect(const win::RECT& rect);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const win::RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  void Ellipse(int left, int top, int right, int bottom);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // the end point itself is not drawn
  void Polyline(const win::POINT* points, int count);
  void Polygon(const win::POINT* points, int count);

  // Text in Font at (x, y); the background is the brush unless it is clear.
  // The pen position moves to the end of the text.
  void TextOut(int x, int y, const std::string& text);
  // The same, clipped to `rect` (whose background the brush fills unless clear).
  void TextRect(const win::RECT& rect, int x, int y, const std::string& text);
  // Text laid out in `rect` by the platform's DrawText with DT_xxx `format`;
  // with DT_CALCRECT only measures and updates `rect`.
  int TextRect(win::RECT& rect, const std::string& text, win::UINT format);
  win::SIZE TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }

  // A graphic at its own size, or stretched over `rect`. A transparent bitmap
  // leaves the canvas visible where it has its transparent colour.
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const win::RECT& rect, TGraphic* graphic);
  // Copies (and stretches) `source` of `canvas` onto `dest` with CopyMode.
  void CopyRect(const win::RECT& dest, TCanvas* canvas, const win::RECT& source);

  // Marks the canvas as busy. The program draws on one thread, so this is a
  // counter that painting code may test; it never blocks.
  void Lock() { ++FLockCount; }
  void Unlock() {
    if (FLockCount > 0) --FLockCount;
  }
  bool TryLock() {
    Lock();
    return true;
  }
  int LockCount() const { return FLockCount; }

  // Takes the tools out of the DC; the next drawing selects them again.
  void Refresh() { DeselectHandles(); }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  enum TState : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };

  // Called when drawing needs a DC and there is none: descendants create one
  // and set it with SetHandle.
  virtual void CreateHandle() {}
  virtual void Changing();
  virtual void Changed();
  // Makes sure the DC exists and the listed tools are selected into it;
  // raises EInvalidOperation "Canvas does not allow drawing" without a DC.
  void RequiredState(unsigned required);
  void DeselectHandles();

 private:
  void FontChanged(TObject* sender);
  void BrushChanged(TObject* sender);
  void PenChanged(TObject* sender);
  void SelectFont();
  void SelectBrush();
  void SelectPen();

  win::HDC FHandle = nullptr;
  unsigned FState = 0;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  win::POINT FPenPos;
  win::DWORD FCopyMode;
  win::UINT FTextFlags = 0;
  int FLockCount = 0;
  // What the DC held before our tools went in, put back when they go out.
  win::HGDIOBJ FOldFont = nullptr, FOldBrush = nullptr, FOldPen = nullptr;
};
