// The skin manager: choosing and loading skins, lookups, colour adjustment,
// the default manager and the property setters.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinTestSupport.h"
#include "framework/core/Exception.h"
#include "framework/core/Layout.h"
#include "framework/core/TStringList.h"
#include "platform/kernel/Kernel.h"
#include "skin/SkinColors.h"

namespace {

// The name given to the stored Steam skin.
constexpr const char* kSteam = "Steam (internal)";

// Adds a stored skin to the manager's internal collection, filled with the packed Steam container.
void AddSteam(TsSkinManager& manager, const std::string& name = kSteam) {
  TsStoredSkin* skin = manager.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName(name);
  skin->PackedData()->WriteBytes(SteamContainer());
}

// Red in the low byte, green in the next, blue in bits 16 to 23. For example, Rgb(255,0,0) is 255
// and Rgb(0,255,0) is 65280.
TColor Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

// The number of sections of the internal skin's options file.
std::size_t SteamSections() {
  // Counts lines that begin with '['. An empty file gives 0.
  const std::string text = ReadFileBytes(SteamFolder() + "/Options.dat");
  std::size_t count = 0;
  // Steps to the start of each next line.
  for (std::size_t i = 0; i < text.size(); i = text.find('\n', i) + 1) {
    if (text[i] == '[') ++count;
    // Stops on the last line, since npos + 1 would wrap `i` back to 0 and loop forever.
    if (text.find('\n', i) == std::string::npos) break;
  }
  return count;
}

}  // namespace

TEST(SkinManager, LoadsTheInternalSkinByNameOrFallsBackToTheFirst) {
  // Both a matching name and an unknown one end up on the first stored skin, kSteam.
  for (const std::string& asked : {std::string(kSteam), std::string("No such skin")}) {
    SCOPED_TRACE(asked);
    TsSkinManager manager(nullptr);
    AddSteam(manager);
    int before = 0, after = 0;
    manager.OnBeforeChange = [&](TObject*) { ++before; };
    manager.OnAfterChange = [&](TObject*) { ++after; };
    // Before any skin is loaded, the info reads "N/A".
    EXPECT_EQ(manager.SkinInfo(), "N/A");
    manager.SetSkinName(asked);
    EXPECT_EQ(manager.SkinName(), kSteam);
    EXPECT_TRUE(manager.Active());
    EXPECT_TRUE(manager.IsPacked);
    EXPECT_TRUE(manager.SkinData()->Active);
    EXPECT_EQ(manager.SkinData()->SkinPath, "");
    EXPECT_EQ(manager.SkinInfo(), "5.41");
    // The skin's own version, reported by SkinInfo, differs from the manager's Version.
    EXPECT_EQ(manager.Version(), "5.61");
    // One SetSkinName fires each change callback exactly once.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // One GeneralData entry per section of the options file.
    EXPECT_EQ(manager.GeneralData.size(), SteamSections());
    EXPECT_FALSE(manager.MasterBitmap()->Empty());
    EXPECT_EQ(manager.MasterBitmap()->PixelFormat(), pf24bit);
    EXPECT_EQ(manager.MasterBitmap()->TransparentColor(), clFuchsia);
  }
}

TEST(SkinManager, InternalSkinHoldsTheFixedValues) {
  TsSkinManager m(nullptr);
  AddSteam(m);
  m.SetSkinName(kSteam);
  // Each looked-up section's entry is indexed by the position GetSkinIndex returns.
  const TsGeneralData& global = m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("GLOBALINFO"))];
  EXPECT_EQ(global.HotColor, 4804169);
  EXPECT_EQ(global.HotFontColor, 13816530);
  EXPECT_EQ(global.FontColor, 11645361);
  EXPECT_EQ(m.GetGlobalFontColor(), 11645361);
  const TsGeneralData& button = m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("BUTTON"))];
  EXPECT_EQ(button.Color, 5396565);
  EXPECT_EQ(button.Transparency, 100);
  EXPECT_EQ(button.HotFontColor, 5289412);
  EXPECT_TRUE(button.FadingEnabled);
  EXPECT_EQ(button.FadingIterations, 20);
  // The exact lookup matches section and property without following parent classes.
  const TsMaskData& border = m.Masks[static_cast<std::size_t>(m.GetMaskIndexExact("BUTTON", "BORDERSMASK"))];
  EXPECT_EQ(border.ImageCount, 3);
  const TsMaskData& huge = m.Masks[static_cast<std::size_t>(m.GetMaskIndexExact("BUTTON_HUGE", "BORDERSMASK"))];
  ASSERT_NE(huge.Bmp, nullptr);
  EXPECT_EQ(huge.StretchMode, 4);
  for (const char* form : {"FORM", "DIALOG"})
    EXPECT_TRUE(m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex(form))].ReservedBoolean) << form;
}

TEST(SkinManager, ImageLookupsFollowParentClassAtLookupTime) {
  TsSkinManager m(nullptr);
  AddSteam(m);
  m.SetSkinName(kSteam);
  const int tab = m.GetSkinIndex("TABCONTROLBOTTOM");
  ASSERT_GE(tab, 0);
  EXPECT_EQ(m.GetMaskIndexExact("TABCONTROLBOTTOM", "BORDERSMASK"), -1) << "no image of its own";
  const int parentMask = m.GetMaskIndexExact("PAGECONTROLBOTTOM", "BORDERSMASK");
  ASSERT_GE(parentMask, 0);
  // Given the skin index, GetMaskIndex falls back to the section's parent class and finds
  // PAGECONTROLBOTTOM's border.
  EXPECT_EQ(m.GetMaskIndex(tab, "TABCONTROLBOTTOM", "BORDERSMASK"), parentMask);
  // SCROLLBAR2V has no images; its parent SCROLLBAR1V has a PATTERN texture.
  const int bar = m.GetSkinIndex("SCROLLBAR2V");
  EXPECT_EQ(m.GetTextureIndex(bar, "SCROLLBAR2V", "PATTERN"), m.GetMaskIndexExact("SCROLLBAR1V", "PATTERN"));
  EXPECT_EQ(m.GetMaskIndex(bar, "SCROLLBAR2V", "GLYPHMASK"), -1);
  // Only textures are returned here, so a border mask does not match even when the parent has one.
  EXPECT_EQ(m.GetTextureIndex(tab, "TABCONTROLBOTTOM", "BORDERSMASK"), -1) << "a border is no texture";
  EXPECT_EQ(m.GetPatternIndex(tab, "TABCONTROLBOTTOM", "PATTERN"), -1);
  // A negative skin index, or an empty section name, finds nothing.
  EXPECT_EQ(m.GetMaskIndex(-1, "PAGECONTROLBOTTOM", "BORDERSMASK"), -1);
  EXPECT_EQ(m.GetMaskIndex(tab, "", "BORDERSMASK"), -1);
  EXPECT_EQ(m.GetMaskIndexExact("", "BORDERSMASK"), -1);
  // Section names are case-sensitive.
  EXPECT_EQ(m.GetSkinIndex("tabcontrolbottom"), -1);
  // The cached indexes agree with the lookups.
  EXPECT_EQ(m.ConstData.CheckBoxChecked, m.GetMaskIndexExact("GLOBALINFO", "BOXCHECKED"));
  EXPECT_EQ(m.ConstData.ScrollBtns[0].GlyphIndex, m.GetMaskIndexExact("SCROLLBTNTOP", "GLYPHMASK"));
  EXPECT_EQ(m.ConstData.ScrollBtns[0].BorderIndex, m.GetMaskIndexExact("SCROLLBTNLEFT", "BORDERSMASK"));
  EXPECT_EQ(m.ConstData.ComboBtn.PatternIndex, m.GetMaskIndexExact("COMBOBTN", "PATTERN"));
}

TEST(SkinManager, ParentClassCyclesEndLookups) {
  TsSkinManager m(nullptr);
  // A and B name each other as parent, so a parent walk must stop rather than loop.
  LoadTextSkin(m, "[A]\nPARENTCLASS=B\n[B]\nPARENTCLASS=A\n");
  EXPECT_EQ(m.GetMaskIndex(m.GetSkinIndex("A"), "A", "BORDERSMASK"), -1);
  EXPECT_EQ(m.GetPatternIndex(m.GetSkinIndex("A"), "A", "P"), -1);
}

TEST(SkinManager, MaskWidthsAndSizes) {
  TsSkinManager m(nullptr);
  LoadTextSkin(m, "[GLOBALINFO]\nMASTERBITMAP=M.BMP\n[S]\n"
                  "A=@0000@0000@0054@0030@3@1\n"    // glyph: no widths of its own
                  "B=@0000@0000@0054@0030@0@0\n"    // image count 0
                  "C=^0000^0000^0054^0030^0001^0002^0003^0004^3^1^0^0\n",
               {{"M.BMP", BmpFile(64, 64)}});
  const int a = m.GetMaskIndexExact("S", "A"), b = m.GetMaskIndexExact("S", "B"), c = m.GetMaskIndexExact("S", "C");
  // For A, the 54-pixel width over 3 images gives 18. Side widths are a third of each dimension:
  // 18/3=6, and the 30 height comes out as 15 with 15/3=5.
  EXPECT_EQ(m.MaskWidthLeft(a), 6);
  EXPECT_EQ(m.MaskWidthRight(a), 6);
  EXPECT_EQ(m.MaskWidthTop(a), 5);
  EXPECT_EQ(m.MaskWidthBottom(a), 5);
  EXPECT_EQ(m.MaskSize(a).cx, 18);
  EXPECT_EQ(m.MaskSize(a).cy, 15);
  // B's image count of 0 is stored as 1, so its whole 54 width is one image and its sides are
  // 54/3=18.
  EXPECT_EQ(m.MaskWidthRight(b), 18) << "an image count of 0 divides as 1";
  EXPECT_EQ(m.MaskSize(b).cx, 54);
  EXPECT_EQ(m.MaskWidthLeft(b), 18);
  EXPECT_EQ(m.Masks[static_cast<std::size_t>(b)].ImageCount, 1);
  // C states its own widths, read as left, top, right and bottom.
  EXPECT_EQ(m.MaskWidthLeft(c), 1);
  EXPECT_EQ(m.MaskWidthTop(c), 2);
  EXPECT_EQ(m.MaskWidthRight(c), 3);
  EXPECT_EQ(m.MaskWidthBottom(c), 4);
  // Indexes below 0 or past the mask list give 0 rather than a lookup.
  EXPECT_EQ(m.MaskWidthLeft(-1), 0);
  EXPECT_EQ(m.MaskWidthBottom(999), 0);
  EXPECT_EQ(m.MaskSize(999).cx, 0);
}

TEST(SkinColors, HueRotatesAndRoundsHalfToEven) {
  // Red turned 120 degrees becomes green, and 240 degrees becomes blue.
  EXPECT_EQ(ChangeHue(120, Rgb(255, 0, 0)), Rgb(0, 255, 0));
  EXPECT_EQ(ChangeHue(240, Rgb(255, 0, 0)), Rgb(0, 0, 255));
  EXPECT_EQ(ChangeHue(-120, Rgb(255, 0, 0)), Rgb(0, 0, 255)) << "negative offsets turn the other way";
  EXPECT_EQ(ChangeHue(360, Rgb(200, 100, 0)), Rgb(200, 100, 0));
  EXPECT_EQ(ChangeHue(120, Rgb(90, 90, 90)), Rgb(90, 90, 90));
  // Turning (1,0,0) by 30 degrees makes green 0.5, which rounds down to 0. From (3,0,0) it makes
  // 1.5, which rounds up to 2, the even neighbour.
  EXPECT_EQ(ChangeHue(30, Rgb(1, 0, 0)), Rgb(1, 0, 0)) << "0.5 rounds to 0";
  EXPECT_EQ(ChangeHue(30, Rgb(3, 0, 0)), Rgb(3, 2, 0)) << "1.5 rounds to 2";
}

TEST(SkinColors, SaturationMovesChannelsAroundTheirAverage) {
  struct {
    int saturation;
    TColor in, out;
  } cases[] = {
      {-100, Rgb(200, 100, 0), Rgb(100, 100, 100)},
      {100, Rgb(200, 100, 0), Rgb(255, 100, 0)},
      {101, Rgb(200, 100, 0), Rgb(200, 100, 0)},
      {-50, Rgb(0, 0, 3), Rgb(0, 0, 2)},  // 0.5 rounds to 0
      {0, Rgb(1, 2, 3), Rgb(1, 2, 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChangeSaturation(c.in, SaturationAmount(c.saturation)), c.out) << c.saturation;
}

TEST(SkinManager, HueAndSaturationChangeColoursAndPixelsButNotGreyOrMagenta) {
  // BORDERCOLOR is magenta, COLOR red and FONTCOLOR grey. The gradient runs red to green. A names
  // its own bitmap R.BMP.
  const std::string text = "[GLOBALINFO]\nMASTERBITMAP=M.BMP\nBORDERCOLOR=16711935\n[S]\nCOLOR=255\nTCLEFT=-1\n"
                           "FONTCOLOR=8421504\nGRADIENTDATA=255;65280;50;0;0\nA=!R.BMP!1!0!1\n";
  std::string master = BmpFile(3, 1, Rgb(255, 0, 0));
  TsSkinManager m(nullptr);
  m.SetHueOffset(120);  // stored; applied when the skin loads
  LoadTextSkin(m, text, {{"M.BMP", master}, {"R.BMP", BmpFile(2, 2, Rgb(255, 0, 0))}});
  const TsGeneralData& s = m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("S"))];
  // Red turned 120 degrees is green. The grey font colour and the TCLEFT of -1 are left alone.
  EXPECT_EQ(s.Color, Rgb(0, 255, 0));
  EXPECT_EQ(s.FontColor, 8421504) << "grey";
  EXPECT_EQ(s.TCLeft, -1);
  EXPECT_EQ(s.GradientArray[0].Color1, Rgb(0, 255, 0));
  // The gradient's green end turns to blue.
  EXPECT_EQ(s.GradientArray[0].Color2, Rgb(0, 0, 255));
  EXPECT_EQ(m.SkinData()->BorderColor, clFuchsia) << "magenta means no frame";
  // The 24-bit rows are stored blue, green, red, so byte 1 is the first pixel's green, now 255.
  EXPECT_EQ(m.MasterBitmap()->ScanLine(0)[1], 255);
  // Byte 4 of a row is the second pixel's green, in the mask's own bitmap.
  EXPECT_EQ(m.Masks[0].Bmp->ScanLine(1)[4], 255) << "own bitmaps too";

  m.SetSaturation(-100);  // reloads: the hue stays, and everything turns grey
  const TsGeneralData& grey = m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("S"))];
  // Green (0,255,0) at -100 saturation becomes its average, 85, in every channel.
  EXPECT_EQ(grey.Color, Rgb(85, 85, 85));
  const std::uint8_t* px = m.MasterBitmap()->ScanLine(0);
  // Blue and red of the first master pixel are now 85 too.
  EXPECT_EQ(px[0], 85);
  EXPECT_EQ(px[2], 85);

  // 101 leaves colours alone but still reloads the tables from the skin.
  m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("S"))].Color = 1;
  m.SetHueOffset(0);
  m.SetSaturation(101);
  // With hue 0 and saturation 101, the reload restores COLOR=255 from the skin text untouched.
  EXPECT_EQ(m.GeneralData[static_cast<std::size_t>(m.GetSkinIndex("S"))].Color, 255);
}

TEST(SkinManager, MagentaAndGreyPixelsStay) {
  // Two rows, so that the last pixel of one row and the first of the next
  // (neighbours in memory) are both turned, and neither spills into the other.
  TBitmap bmp(3, 2, pf24bit);
  // Pixels are blue, green, red bytes: row 0 holds magenta, a grey of 77, and red.
  const std::uint8_t row0[] = {255, 0, 255, 77, 77, 77, 0, 0, 255};
  const std::uint8_t row1[] = {0, 0, 255, 0, 255, 0, 255, 0, 0};  // red, green, blue
  std::copy(std::begin(row0), std::end(row0), bmp.ScanLine(0));
  std::copy(std::begin(row1), std::end(row1), bmp.ScanLine(1));
  ChangeBitmapHue(bmp, 120);
  // Red turns to green, while the magenta and grey pixels are unchanged.
  const std::uint8_t expected0[] = {255, 0, 255, 77, 77, 77, 0, 255, 0};
  // Row 1's red, green and blue become green, blue and red.
  const std::uint8_t expected1[] = {0, 255, 0, 255, 0, 0, 0, 0, 255};
  EXPECT_TRUE(std::equal(std::begin(expected0), std::end(expected0), bmp.ScanLine(0)));
  EXPECT_TRUE(std::equal(std::begin(expected1), std::end(expected1), bmp.ScanLine(1)));
}

// Rows that repeat the row above in some stretches and not in others, and a
// width that is no multiple of the stretches copied whole: every pixel must
// come out as turning it alone gives, magenta and greys unchanged.
TEST(SkinManager, BitmapHueTurnsEveryPixelAsAloneWhateverRepeatsAbove) {
  // 37 is not a multiple of the stretch lengths, and six rows let repeats and differences both
  // appear.
  const int width = 37, height = 6;
  TBitmap bmp(width, height, pf24bit);
  auto colour = [](int x, int y) -> TColor {
    // Every 11th column is magenta, and every other 7th column is grey.
    if (x % 11 == 0) return clFuchsia;
    if (x % 7 == 0) return Rgb(60, 60, 60);
    // Rows 2 and 3 differ from the row above only from column 16 on.
    const int band = (y == 2 || y == 3) && x >= 16 ? y : 0;  // rows 2 and 3 differ past the first stretch
    return Rgb((x * 37 + band * 50) % 256, (x * 11) % 256, 200 - x);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor c = colour(x, y);
      std::uint8_t* p = bmp.ScanLine(y) + 3 * x;
      // Stores the colour as blue, green, red bytes, the reverse of its TColor order.
      p[0] = static_cast<std::uint8_t>(c >> 16), p[1] = static_cast<std::uint8_t>(c >> 8), p[2] = static_cast<std::uint8_t>(c);
    }
  ChangeBitmapHue(bmp, 75);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TColor in = colour(x, y);
      // Magenta must stay as it is. Every other pixel must match a single-colour ChangeHue, which
      // also leaves greys unchanged.
      const TColor want = in == clFuchsia ? in : ChangeHue(75, in);
      const std::uint8_t* p = bmp.ScanLine(y) + 3 * x;
      // ASSERT stops at the first wrong pixel, reporting its coordinates.
      ASSERT_EQ(Rgb(p[2], p[1], p[0]), want) << "pixel " << x << "," << y;
    }
}

TEST(SkinManager, NoSkinAtAllLeavesTheManagerInactive) {
  TsSkinManager m(nullptr);
  m.SetSkinName("Anything");
  EXPECT_FALSE(m.Active());
  EXPECT_EQ(m.SkinInfo(), "N/A");
  EXPECT_TRUE(m.GeneralData.empty());
  // With nothing loaded, the global colour falls back to clBtnFace's RGB and the font colour to
  // fuchsia.
  EXPECT_EQ(m.GetGlobalColor(), static_cast<TColor>(ColorToRGB(clBtnFace)));
  EXPECT_EQ(m.GetGlobalFontColor(), clFuchsia);
  EXPECT_EQ(m.ConstData.IndexGlobalInfo, -1);
}

TEST(SkinManager, BadContainerGivesTheWarningAndNoSkin) {
  TWarningCatcher warnings;
  TsSkinManager m(nullptr);
  TsStoredSkin* skin = m.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Bad");
  // The lowercase magic fails the check, so the load gives one warning and no skin.
  skin->PackedData()->WriteBytes("qkzf and then anything");
  m.SetSkinName("Bad");
  EXPECT_EQ(warnings.Texts.size(), 1u);
  EXPECT_FALSE(m.Active());
  EXPECT_TRUE(m.GeneralData.empty());
}

TEST(SkinManager, ActiveSwitchesTheSkinOffAndOn) {
  TsSkinManager m(nullptr);
  AddSteam(m);
  m.SetSkinName(kSteam);
  ASSERT_GE(m.ConstData.IndexGlobalInfo, 0);
  // Switching off empties the masks and master bitmap and resets the cached indexes to -1.
  m.SetActive(false);
  EXPECT_FALSE(m.SkinData()->Active);
  EXPECT_TRUE(m.Masks.empty());
  EXPECT_TRUE(m.MasterBitmap()->Empty());
  EXPECT_EQ(m.ConstData.IndexGlobalInfo, -1);
  EXPECT_EQ(m.ConstData.CheckBoxChecked, -1);
  // Switching back on reloads the same skin and rebuilds the cache.
  m.SetActive(true);
  EXPECT_EQ(m.SkinInfo(), "5.41");
  EXPECT_GE(m.ConstData.CheckBoxChecked, 0);
}

TEST(SkinManager, OneProcessWideDefaultManager) {
  ASSERT_EQ(DefaultManager(), nullptr);
  {
    // The first manager created becomes the default; a second one does not.
    auto first = std::make_unique<TsSkinManager>(nullptr);
    TsSkinManager second(nullptr);
    EXPECT_TRUE(first->IsDefault());
    EXPECT_FALSE(second.IsDefault());
    // With a default already present, this setter call changes nothing.
    second.SetIsDefault(false);
    EXPECT_EQ(DefaultManager(), first.get());
    first.reset();
    // Destroying the default manager clears the process-wide default.
    EXPECT_EQ(DefaultManager(), nullptr);
    second.SetIsDefault(false);
    EXPECT_TRUE(second.IsDefault()) << "with no default manager, any assignment makes one";
  }
  EXPECT_EQ(DefaultManager(), nullptr);
}

TEST(SkinManager, SkinDirectoryIsResolvedAgainstTheProgramFolder) {
  // Relative skin directories are resolved against this program path.
  win::SetModuleFileNameForTesting("/opt/app/bin/prog.exe");
  struct {
    const char* dir;
    const char* resolved;
  } cases[] = {
      {"c:\\Skins", "c:\\Skins"},          {"\\\\server\\skins", "\\\\server\\skins"},
      {"/srv/skins/", "/srv/skins"},       {".\\Skins", "/opt/app/bin/Skins"},
      {"./Skins", "/opt/app/bin/Skins"},   {"..\\Skins", "/opt/app/Skins"},
      {"Skins", "/opt/app/bin/Skins"},     {"d", "d:"},
  };
  TsSkinManager m(nullptr);
  // The default directory before any setter call.
  EXPECT_EQ(m.SkinDirectory(), "c:\\Skins");
  for (const auto& c : cases) {
    m.SetSkinDirectory(c.dir);
    EXPECT_EQ(m.ResolvedSkinDirectory(), c.resolved) << c.dir;
  }
  win::SetModuleFileNameForTesting("");
}

TEST(SkinManager, FindsFolderAndPackedSkinsInTheSkinDirectory) {
  TTempDir dir;
  const std::string folder = SteamFolder();
  // A folder skin whose files are named in another letter case than the options file says.
  dir.Write("Olive/options.dat", ReadFileBytes(folder + "/Options.dat"));
  dir.Write("Olive/master.bmp", ReadFileBytes(folder + "/Master.bmp"));
  dir.Write("Olive/buttonhuge.bmp", ReadFileBytes(folder + "/ButtonHuge.bmp"));
  // Upper.QKZ is not listed below, so only the lowercase extension counts as a packed skin.
  dir.Write("Packed.qkz", SteamContainer());
  dir.Write("Upper.QKZ", SteamContainer());
  // Folders without an options file, and hidden folders, are not listed.
  dir.Write("Empty/readme.txt", "");
  dir.Write(".hidden/Options.dat", "");
  TsSkinManager m(nullptr);
  AddSteam(m, "Zebra");
  m.SetSkinDirectory(dir.Path());

  TStringList names;
  // The list mixes folder, packed and stored skins, while the return value is the stored skin's
  // name.
  EXPECT_EQ(m.GetSkinNames(names, skAll), "Zebra");
  EXPECT_EQ(names.Text(), "Olive\r\nPacked\r\nZebra\r\n");
  // The stored skin Zebra appears under both the unpacked and the packed filters.
  m.GetSkinNames(names, skUnpacked);
  EXPECT_EQ(names.Text(), "Olive\r\nZebra\r\n");
  m.GetSkinNames(names, skPacked);
  EXPECT_EQ(names.Text(), "Packed\r\nZebra\r\n");

  m.SetSkinName("Olive");
  EXPECT_FALSE(m.IsPacked);
  // A folder skin's path is the directory plus its folder name, with backslashes appended.
  EXPECT_EQ(m.SkinData()->SkinPath, dir.Path() + "\\Olive\\");
  EXPECT_FALSE(m.MasterBitmap()->Empty());
  EXPECT_NE(m.Masks[static_cast<std::size_t>(m.GetMaskIndexExact("BUTTON_HUGE", "BORDERSMASK"))].Bmp, nullptr);
  EXPECT_EQ(m.SkinInfo(), "5.41");

  m.SetSkinName("Packed");
  EXPECT_TRUE(m.IsPacked);
  // A packed skin's path is the skin directory itself.
  EXPECT_EQ(m.SkinData()->SkinPath, dir.Path() + "\\");
  EXPECT_EQ(m.GeneralData.size(), SteamSections());
}

TEST(SkinManager, StoredCollectionsAreASkinToo) {
  TsSkinManager m(nullptr);
  TsStoredSkin* skin = m.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Stored");
  skin->Version = 5.5;
  TsSkinGeneral* edit = skin->GeneralData()->AddItem<TsSkinGeneral>();
  edit->SectionName = "EDIT";
  edit->Color = 123;
  // Of these five numbers, the first is the font colour and the last is TCBottom.
  edit->FontColor = "7 1 2 3 4";
  // A lone number is not taken, leaving the hot font colour 0 and HotTCLeft -1.
  edit->HotFontColor = "9";
  TsSkinImage* image = skin->Images()->AddItem<TsSkinImage>();
  image->SectionName = "edit";
  image->PropertyName = "pattern";
  image->Right = 30;
  image->Bottom = 12;
  image->ImgType = itisaGlyph;
  image->StretchMode = 2;
  m.SetSkinName("Stored");
  EXPECT_FALSE(m.IsPacked);
  // SkinInfo reports the stored skin's Version, 5.5.
  EXPECT_EQ(m.SkinInfo(), "5.5");
  ASSERT_EQ(m.GeneralData.size(), 1u);
  EXPECT_EQ(m.GeneralData[0].Color, 123);
  EXPECT_EQ(m.GeneralData[0].FontColor, 7);
  EXPECT_EQ(m.GeneralData[0].TCBottom, 4);
  EXPECT_EQ(m.GeneralData[0].HotFontColor, 0);
  EXPECT_EQ(m.GeneralData[0].HotTCLeft, -1);
  const TsMaskData& mask = m.Masks.at(0);
  EXPECT_EQ(mask.SectionName, "EDIT");
  // Section and property names are upper-cased on load.
  EXPECT_EQ(mask.PropertyName, "PATTERN");
  // A glyph stored under a PATTERN property loads as a texture, with StretchMode reset to 0, three
  // images and mask type 1.
  EXPECT_EQ(mask.ImgType, itisaTexture);
  EXPECT_EQ(mask.StretchMode, 0);
  EXPECT_EQ(mask.ImageCount, 3);
  EXPECT_EQ(mask.MaskType, 1);
  // Integer division makes these 3 and 2.
  EXPECT_EQ(mask.WL, 30 / 9);
  EXPECT_EQ(mask.WT, 12 / 6);
}

TEST(SkinManager, LayoutKeepsItsPropertiesAndLoadsTheSkinOnce) {
  // Adjacent literals merge into one; `+ std::string()` turns the expression into a std::string so
  // the following literals can be appended.
  const std::string layout =
      "object sSkinManager1: TsSkinManager\n"
      "  InternalSkins = <\n    item\n      Name = 'Steam (internal)'\n"
      "      Shadow1Color = clBlack\n      Shadow1Offset = 0\n      Shadow1Transparency = 0\n"
      "      Data = {" + std::string() + "}\n    end>\n"
      "  SkinDirectory = 'c:\\Skins'\n  SkinName = 'Steam (internal)'\n  SkinInfo = '5.41'\n"
      "  MenuSupport.IcoLineSkin = 'ICOLINE'\nend\n";
  TsSkinManager m(nullptr);
  ReadComponentLayout(&m, layout);
  // An empty "Data" with empty collections is an empty stored skin.
  EXPECT_EQ(m.SkinName(), kSteam);
  // The skin loads once, after the whole layout is read, and is then active.
  EXPECT_TRUE(m.SkinData()->Active) << "announced once the layout is read";
  EXPECT_EQ(m.MenuSupport()->IcoLineSkin, "ICOLINE");
  // The third-party button list holds its default TButton.
  EXPECT_EQ(m.ThirdLists(tpButtons).Text(), "TButton\r\n");
  const std::string written = WriteComponentLayout(&m);
  // SkinInfo is written back as '0', not the '5.41' that was read in.
  EXPECT_NE(written.find("SkinInfo = '0'"), std::string::npos);
  // Version and Active are at their defaults, so neither is written.
  EXPECT_EQ(written.find("Version ="), std::string::npos);
  EXPECT_EQ(written.find("Active ="), std::string::npos) << "defaults are left out";
}
