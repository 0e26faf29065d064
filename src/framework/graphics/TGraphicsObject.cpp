/*
 * Changed fires OnChange with this object as the sender.
 */
#include "framework/graphics/TGraphicsObject.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TGraphicsObject)
void TGraphicsObject::Publish(TClassBuilder<TGraphicsObject>&) {}

void TGraphicsObject::Changed() {
  OnChange(this);
}
