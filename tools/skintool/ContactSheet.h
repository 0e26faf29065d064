#pragma once
// A picture of a loaded skin's images for people judging the design: the
// master image and every image a mask owns, enlarged, see-through pixels
// shown as a checkerboard, every mask's rectangle outlined in the colour of
// its kind (border red, glyph blue, texture yellow) with its state images and
// mask row divided by fainter lines.
#include "platform/gdi/Surface.h"

class TsSkinManager;

win::SurfacePtr SkinContactSheet(TsSkinManager& manager, int scale);
