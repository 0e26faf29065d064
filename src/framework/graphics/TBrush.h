#pragma once
// The fill of a canvas: a colour and a style, and the platform brush made from them.
#include "framework/graphics/TColor.h"
#include "framework/graphics/TGraphicsObject.h"
#include "platform/core/WinTypes.h"

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

UG_ENUM_INFO(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
             "bsDiagCross");

class TBrush : public TGraphicsObject {
  UG_CLASS(TBrush, TGraphicsObject)

  TBrush() = default;
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  void Assign(TPersistent* source) override;

  // The platform brush, created at the first request and kept until a change.
  win::HBRUSH Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);

 private:
  void HandleChanged();

  win::HBRUSH FHandle = nullptr;
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
