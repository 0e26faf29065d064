/*
 * Keeps a colour and a style and makes the platform brush from them only when Handle is called.
 * Each effective change goes through HandleChanged, which tells listeners first (a canvas then
 * takes the brush out of its DC) and deletes the old brush afterwards.
 */
#include "framework/graphics/TBrush.h"

#include "framework/core/ClassBuilder.h"
#include "platform/gdi/Gdi.h"

UG_IMPLEMENT_CLASS(TBrush)
void TBrush::Publish(TClassBuilder<TBrush>& c) {
  c.Property("Color", &TBrush::Color, &TBrush::SetColor).Idents(kColorIdents).Default(clWhite);
  c.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::~TBrush() {
  if (FHandle) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(FHandle));
}

// Changed must run before DeleteObject so no DC still holds the brush when it is deleted.
void TBrush::HandleChanged() {
  win::HBRUSH old = FHandle;
  FHandle = nullptr;
  Changed();
  if (old) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(old));
}

void TBrush::Assign(TPersistent* source) {
  if (auto* brush = dynamic_cast<TBrush*>(source)) {
    if (brush == this) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    HandleChanged();
    return;
  }
  TGraphicsObject::Assign(source);
}

win::HBRUSH TBrush::Handle() {
  if (!FHandle) {
    win::LOGBRUSH lb;
    lb.lbColor = ColorToRGB(FColor);
    switch (FStyle) {
      case bsSolid:
        lb.lbStyle = win::BS_SOLID;
        break;
      case bsClear:
        lb.lbStyle = win::BS_NULL;
        break;
      default:  // hatches, in the platform's HS_ order
        lb.lbStyle = win::BS_HATCHED;
        // bsHorizontal maps to 0, so bsCross, for example, gives 6 - 2 = 4.
        lb.lbHatch = static_cast<win::ULONG_PTR>(FStyle - bsHorizontal);
        break;
    }
    FHandle = win::CreateBrushIndirect(&lb);
  }
  return FHandle;
}

void TBrush::SetColor(TColor value) {
  // The same colour on a clear brush still goes on, so the brush becomes solid.
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  // Giving a clear brush a colour makes it solid, as the framework does.
  if (FStyle == bsClear) FStyle = bsSolid;
  HandleChanged();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  HandleChanged();
}
