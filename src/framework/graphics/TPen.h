#pragma once
// The line of a canvas: colour, width and style, and the platform pen made from them.
#include "framework/graphics/TColor.h"
#include "framework/graphics/TGraphicsObject.h"
#include "platform/core/WinTypes.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

UG_ENUM_INFO(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame");

class TPen : public TGraphicsObject {
  UG_CLASS(TPen, TGraphicsObject)

  TPen() = default;
  ~TPen() override;
  TPen(const TPen&) = delete;
  TPen& operator=(const TPen&) = delete;

  void Assign(TPersistent* source) override;

  // The platform pen, created at the first request and kept until a change.
  win::HPEN Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);

 private:
  void HandleChanged();

  win::HPEN FHandle = nullptr;
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
};
