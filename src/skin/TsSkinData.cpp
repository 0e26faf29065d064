/*
 * Puts the skin-wide values back to no-skin defaults; Shadow1Blur goes to -1, not 0, and Active
 * and SkinPath stay untouched.
 */
#include "skin/TsSkinData.h"

#include "framework/core/ClassBuilder.h"

UG_IMPLEMENT_CLASS(TsSkinData)
void TsSkinData::Publish(TClassBuilder<TsSkinData>&) {}

void TsSkinData::ResetValues() {
  Version = 0;
  Author.clear();
  Description.clear();
  Shadow1Color = 0;
  Shadow1Offset = 0;
  Shadow1Blur = -1;
  Shadow1Transparency = 0;
  BorderColor = 0;
  BISpacing = 0;
  BIVAlign = 0;
}
