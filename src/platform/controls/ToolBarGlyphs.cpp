// The tool bar's own view images (TB_ADDBITMAP with HINST_COMMCTRL and
// IDB_VIEW_SMALL_COLOR), drawn in code in the VIEW_ order.
#include "platform/controls/CommonControlsInternal.h"

namespace win::controls {
namespace {

// Maps each letter used in the art rows below to one colour; '.' has no entry here, so how those
// pixels come out is left to PixelArt.
const std::initializer_list<PaletteEntry> kPalette = {
    {'k', RGB(128, 96, 0)},  {'Y', RGB(255, 244, 192)}, {'y', RGB(255, 220, 112)}, {'o', RGB(216, 164, 48)},
    {'G', RGB(0, 144, 0)},   {'S', RGB(255, 176, 0)},   {'b', RGB(48, 96, 176)},   {'d', RGB(64, 64, 64)},
};

// Each image is 16 strings of 16 characters, one character per pixel and one string per row, which
// is the 16 by 16 size passed to PixelArt below.
const char* const kLargeIcons[16] = {
    "................", ".bbbb....bbbb...", ".bbbb....bbbb...", ".bbbb....bbbb...",
    ".bbbb....bbbb...", "................", ".dddd....dddd...", "................",
    ".bbbb....bbbb...", ".bbbb....bbbb...", ".bbbb....bbbb...", ".bbbb....bbbb...",
    "................", ".dddd....dddd...", "................", "................",
};

const char* const kSmallIcons[16] = {
    "................", "................", ".bb.ddd.bb.ddd..", ".bb.....bb......",
    "................", "................", ".bb.ddd.bb.ddd..", ".bb.....bb......",
    "................", "................", ".bb.ddd.bb.ddd..", ".bb.....bb......",
    "................", "................", "................", "................",
};

const char* const kList[16] = {
    "................", "................", ".bb.dddd.bb.ddd.", ".bb......bb.....",
    "................", ".bb.dddd.bb.ddd.", ".bb......bb.....", "................",
    ".bb.dddd.bb.ddd.", ".bb......bb.....", "................", ".bb.dddd........",
    ".bb.............", "................", "................", "................",
};

const char* const kDetails[16] = {
    "................", "................", ".bb.dddddddddd..", ".bb.............",
    "................", ".bb.dddddddddd..", ".bb.............", "................",
    ".bb.dddddddddd..", ".bb.............", "................", ".bb.dddddddddd..",
    ".bb.............", "................", "................", "................",
};

const char* const kParentFolder[16] = {
    "................", ".....G..........", "....GGG.........", "...GGGGG........",
    ".....G..........", ".....G..........", ".kkkkGk.........", "kYYYYGYkkkkkkkk.",
    "kYyyyGGGGGGyyyyk", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok",
    "kYyyyyyyyyyyyyok", "kooooooooooooook", ".kkkkkkkkkkkkkk.", "................",
};

const char* const kNewFolder[16] = {
    "..........S.....", "........S.S.S...", ".........SSS....", "........SSSSS...",
    ".........SSS....", "........S.S.S...", ".kkkkk....S.....", "kYYYYYk.........",
    "kYyyyyYkkkkkkkk.", "kYyyyyyyyyyyyyyk", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok",
    "kYyyyyyyyyyyyyok", "kooooooooooooook", ".kkkkkkkkkkkkkk.", "................",
};

}  // namespace

// Appends the images in the order below and returns the index of the first one added, so a VIEW_
// value added to the result names its image. The images must stay contiguous in the list for that
// to hold.
int AddViewImages(HIMAGELIST himl) {
  // VIEW_LARGEICONS .. VIEW_VIEWMENU; the sorting and network images share the list's.
  const char* const* order[] = {kLargeIcons, kSmallIcons, kList, kDetails, kList,    kList,   kList,
                                kList,       kParentFolder, kList, kList,  kNewFolder, kDetails};
  int first = -1;
  for (const char* const* art : order) {
    const int index = ImageListAddPixels(himl, PixelArt(art, 16, 16, kPalette));
    // Only the first non-negative index is kept; the images added after it are expected to follow
    // it one by one.
    if (first < 0) first = index;
  }
  return first;
}

}  // namespace win::controls
