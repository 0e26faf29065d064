#pragma once
// Hue and saturation changes of skin colours and pixels. Rounding is to the
// nearest integer with ties to even throughout.
#include <array>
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

// One hue or saturation change applied to many colours and bitmaps. Skin
// images and tables repeat a few hundred colours over and over: each distinct
// colour is converted once, and the results are kept in a small table keyed
// by the colour as a 24-bit row stores it (blue lowest).
class TColorChange {
 public:
  static TColorChange Hue(int offset) { return TColorChange(kHue, offset); }
  static TColorChange Saturation(int amount) { return TColorChange(kSaturation, amount); }

  // ChangeHue / ChangeSaturation of `color`, except that magenta stays.
  TColor Color(TColor color);
  // ChangeBitmapHue / ChangeBitmapSaturation.
  void Bitmap(TBitmap& bitmap);

 private:
  enum TKind { kHue, kSaturation };
  static constexpr std::size_t kSize = 4096;
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no 24-bit colour
  struct TSlot {
    std::uint32_t In, Out;
  };

  TColorChange(TKind kind, int amount);
  std::uint32_t Get(std::uint32_t bgr) {
    TSlot& slot = FSlots[(bgr * 2654435761u) >> 20 & (kSize - 1)];
    if (slot.In != bgr) slot = {bgr, Convert(bgr)};
    return slot.Out;
  }
  std::uint32_t Convert(std::uint32_t bgr) const;
  void Pixels(std::uint8_t* p, std::size_t count, bool followed);

  TKind FKind;
  int FAmount;
  std::array<TSlot, kSize> FSlots;
};
