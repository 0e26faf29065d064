// The platform's small images of folders, files, drives and the home folder,
// drawn in code.
#include "platform/controls/CommonControlsInternal.h"

namespace win {
namespace {

using controls::PaletteEntry;

// Maps each art character to a colour; '.' has no entry, so PixelArt leaves it transparent.
const std::initializer_list<PaletteEntry> kPalette = {
    {'k', RGB(128, 96, 0)},    {'Y', RGB(255, 244, 192)}, {'y', RGB(255, 220, 112)},
    {'o', RGB(216, 164, 48)},  {'w', RGB(255, 255, 255)}, {'l', RGB(160, 160, 176)},
    {'d', RGB(64, 64, 64)},    {'g', RGB(128, 128, 128)}, {'G', RGB(0, 176, 0)},
    {'R', RGB(192, 56, 40)},   {'b', RGB(64, 128, 208)},  {'K', RGB(48, 48, 48)},
};

// Each picture is 16 strings of 16 characters, matching the list's 16x16 images and the pixel
// count ImageListAddPixels demands.
const char* const kFolder[16] = {
    "................", "................", ".kkkkk..........", "kYYYYYk.........",
    "kYyyyyYkkkkkkkk.", "kYyyyyyyyyyyyyyk", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok",
    "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok", "kYyyyyyyyyyyyyok",
    "kYyyyyyyyyyyyyok", "kooooooooooooook", ".kkkkkkkkkkkkkk.", "................",
};

const char* const kFolderOpen[16] = {
    "................", "................", ".kkkkk..........", "kYYYYYk.........",
    "kYyyyyYkkkkkkk..", "kYyyyyyyyyyyyk..", "kYyykkkkkkkkkkkk", "kYykYYYYYYYYYYYk",
    "kYkYyyyyyyyyyyk.", "kYkYyyyyyyyyyyk.", "kkYyyyyyyyyyyk..", "kkYyyyyyyyyyyk..",
    "kYyyyyyyyyyyk...", "kkkkkkkkkkkkk...", "................", "................",
};

const char* const kDocument[16] = {
    "..KKKKKKKK......", "..KwwwwwwKK.....", "..KwwwwwwKwK....", "..KwwwwwwKwwK...",
    "..KwwwwwwKKKKK..", "..KwwwwwwwwwwK..", "..KwllllllllwK..", "..KwwwwwwwwwwK..",
    "..KwllllllllwK..", "..KwwwwwwwwwwK..", "..KwllllllllwK..", "..KwwwwwwwwwwK..",
    "..KwlllllwwwwK..", "..KwwwwwwwwwwK..", "..KKKKKKKKKKKK..", "................",
};

const char* const kDrive[16] = {
    "................", "................", "................", "................",
    "................", "................", "..KKKKKKKKKKKK..", ".KwwwwwwwwwwwwK.",
    "KllllllllllllllK", "KllllllllllGGllK", "KllllllllllllllK", "KddddddddddddddK",
    ".KKKKKKKKKKKKKK.", "................", "................", "................",
};

const char* const kHome[16] = {
    "................", ".......KK.......", "......KRRK......", ".....KRRRRK.....",
    "....KRRRRRRK....", "...KRRRRRRRRK...", "..KRRRRRRRRRRK..", ".KKKKKKKKKKKKKK.",
    "..KwwwwwwwwwwK..", "..KwKKKwwwbbwK..", "..KwKoKwwwbbwK..", "..KwKoKwwwwwwK..",
    "..KwKoKwwwwwwK..", "..KwKoKwwwwwwK..", "..KKKKKKKKKKKK..", "................",
};

}  // namespace

// Made once, on the first call; C++ runs the lambda for a function-local static a single time.
HIMAGELIST ShellSmallImageList() {
  static HIMAGELIST list = [] {
    // kShellIconCount is only checked for being non-negative; images take indices in the order
    // added below.
    HIMAGELIST made = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, kShellIconCount, 0);
    // Image 0 is the folder, 1 the open folder, 2 the document, 3 the drive and 4 the home folder.
    for (const char* const* art : {kFolder, kFolderOpen, kDocument, kDrive, kHome})
      controls::ImageListAddPixels(made, controls::PixelArt(art, 16, 16, kPalette));
    return made;
  }();
  // ImageList_Destroy and ImageList_Remove refuse this handle, so the list and its indices last
  // for the whole program.
  return list;
}

}  // namespace win
