#pragma once
// Hue and saturation changes of skin colours and pixels. Rounding is to the
// nearest integer with ties to even throughout.
#include <cstdint>

#include "framework/graphics/TColor.h"

class TBitmap;

// Rotates the hue of `color` (system colours resolved first) by `offset`
// degrees; greys come back unchanged.
TColor ChangeHue(int offset, TColor color);
// Moves every channel away from (amount < 0) or towards (amount > 0) the
// average of the three by amount percent.
TColor ChangeSaturation(TColor color, int amount);
// The amount ChangeSaturation takes for the manager's Saturation property:
// (-saturation) remainder 101, so -100..100.
int SaturationAmount(int saturation);

// The same for every pixel of a 24-bit bitmap (other formats are converted to
// 24 bits first). Magenta (the see-through colour) and grey pixels stay.
void ChangeBitmapHue(TBitmap& bitmap, int offset);
void ChangeBitmapSaturation(TBitmap& bitmap, int amount);
