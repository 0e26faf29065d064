/*
 * TPen describes a pen by colour, style and width, and creates the platform pen in Handle() when
 * none is held. Setters and Assign drop the handle through HandleChanged, which notifies before
 * deleting the old pen so that a canvas can take it out of its DC first.
 */
#include "framework/graphics/TPen.h"

#include "framework/core/ClassBuilder.h"
#include "platform/gdi/Gdi.h"

UG_IMPLEMENT_CLASS(TPen)
void TPen::Publish(TClassBuilder<TPen>& c) {
  c.Property("Color", &TPen::Color, &TPen::SetColor).Idents(kColorIdents).Default(clBlack);
  c.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  c.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

TPen::~TPen() {
  if (FHandle) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(FHandle));
}

void TPen::HandleChanged() {
  win::HPEN old = FHandle;
  FHandle = nullptr;
  Changed();
  if (old) win::DeleteObject(reinterpret_cast<win::HGDIOBJ>(old));
}

void TPen::Assign(TPersistent* source) {
  if (auto* pen = dynamic_cast<TPen*>(source)) {
    if (pen == this) return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    HandleChanged();
    return;
  }
  TGraphicsObject::Assign(source);
}

win::HPEN TPen::Handle() {
  // ColorToRGB resolves a system colour when the pen is created. A later change of that system
  // colour shows only once the handle is rebuilt.
  if (!FHandle) FHandle = win::CreatePen(static_cast<int>(FStyle), FWidth, ColorToRGB(FColor));
  return FHandle;
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  HandleChanged();
}

void TPen::SetWidth(int value) {
  // A negative width becomes 0; if the width is already 0, nothing changes and no notice fires.
  if (value < 0) value = 0;
  if (value == FWidth) return;
  FWidth = value;
  HandleChanged();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  HandleChanged();
}
