#pragma once
// The drawings of the internal skin, one factory per kind of piece. Each returns the function
// that draws one state image; the table (PieceTable.cpp) says where and how large.
#include "PieceTable.h"

namespace art {

enum class Side { Left, Top, Right, Bottom };
enum class Check { Checked, Unchecked, Grayed };
enum class TitleSymbol { Close, Max, Min, Norm, Help, None };
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Push buttons: normal, hot, pressed; opaque face in the middle.
DrawFn PushButton(double radius, int rings);
// Flat buttons that show only when hot or pressed.
DrawFn FlatButton();
// Outline and bevel only, for buttons whose face is a texture.
DrawFn HollowButton(double radius);

// Frames of windows: state 0 inactive, 1 active. `edge` is the frame thickness.
DrawFn WindowFrame(int edge);
DrawFn WindowCorner(Corner c, int edge, int size);
DrawFn TitleEdge();
DrawFn TitleButtonWell();

DrawFn EditWell();
DrawFn EtchedFrame();
DrawFn FlatBevel(bool sunken);
DrawFn PageFrame();
DrawFn Tab(Side open);
DrawFn HeaderItem();
DrawFn MenuFrame();
DrawFn MenuHighlight();
DrawFn HintFrame();
DrawFn GaugeWell();
DrawFn SliderChannel();
DrawFn SliderThumb(bool vertical);
DrawFn Tick(bool vertical);

DrawFn CheckBox(Check c);
DrawFn RadioButton(Check c);
DrawFn TitleButton(TitleSymbol s);
DrawFn SizeGrip();
DrawFn Arrow(Side pointsTo);
DrawFn ThumbGrip(bool vertical);

// Textures: a gradient across the short side (stretched by the engine), line and dot tiles.
DrawFn GradientAcross(bool vertical, Rgb edge, Rgb middle, Rgb far);
DrawFn EtchedLine(bool vertical);
DrawFn Dots();

}  // namespace art
