#pragma once
// Colours of "Steam (internal)". The first group is fixed by what the options file must hold;
// the rest follow from them (dark olive-grey surfaces, one-pixel bevels, gold for hot and focus).
#include "Raster.h"

namespace pal {

constexpr Rgb face{85, 88, 82};         // button face
constexpr Rgb edit{73, 78, 73};         // edit well, hot surface
constexpr Rgb text{177, 177, 177};      // plain text
constexpr Rgb bright{210, 210, 210};    // edit text, hot text
constexpr Rgb btnText{186, 186, 186};   // button text
constexpr Rgb gold{196, 181, 80};       // hot text, focus
constexpr Rgb gradLight{104, 106, 101};
constexpr Rgb gradDark{93, 90, 88};

constexpr Rgb body{76, 88, 68};         // window body, frames, title bars
constexpr Rgb well{62, 70, 55};         // the darkest wells: tracks, channels
constexpr Rgb light{140, 146, 132};     // bevel edge facing the light
constexpr Rgb dark{41, 44, 33};         // bevel edge away from it
constexpr Rgb outline{33, 36, 27};      // outer line of raised things
constexpr Rgb glyph{206, 208, 198};     // symbols on plates and arrows

}  // namespace pal
