// The options file: image references, inheritance, booleans, gradients,
// JPEG patterns, duplicate sections and the errors that abort a load.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "framework/core/Exception.h"
#include "framework/core/TStringList.h"
#include "skin/ImageReference.h"
#include "skin/SkinOptions.h"

namespace {

// A manager with one skin loaded from `text` (a master image of 256 x 256 and
// the given images besides).
class SkinOptionsTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so every test starts with an empty manager.
  TsSkinManager Manager{nullptr};

  // `images` is taken by value, so appending the master image leaves the caller's list untouched;
  // every skin loaded here gets a GLOBALINFO section naming it.
  void Load(const std::string& text, std::vector<TMember> images = {}) {
    images.push_back({"MASTER.BMP", BmpFile(256, 256)});
    LoadTextSkin(Manager, "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n" + text, images);
  }
  // On a miss the index is clamped to 0, so the failure is reported and `at` does not read index
  // -1; with no masks at all, `at(0)` throws `std::out_of_range`, and the test fails that way
  // instead.
  const TsMaskData& Mask(const std::string& section, const std::string& property) {
    const int i = Manager.GetMaskIndexExact(section, property);
    EXPECT_GE(i, 0) << section << "/" << property;
    return Manager.Masks.at(static_cast<std::size_t>(i < 0 ? 0 : i));
  }
  const TsGeneralData& Section(const std::string& name) {
    const int i = Manager.GetSkinIndex(name);
    EXPECT_GE(i, 0) << name;
    return Manager.GeneralData.at(static_cast<std::size_t>(i < 0 ? 0 : i));
  }
};

}  // namespace

// Default widths follow the picture size: for a single image without a mask row, width div 3 each
// way (P2: 18 div 3 = 6); for three images with a mask row, width div 9 and height div 6 (P6: 60
// div 9 = 6, 20 div 6 = 3).
TEST_F(SkinOptionsTest, EveryReferenceSyntaxBecomesItsMask) {
  struct Case {
    const char* value;
    const char* property;  // as stored
    TvlImgType kind;
    win::RECT r;
    int count, maskType, stretch, borderWidth, wl, wt, wr, wb;
    int bmpWidth;  // 0: cut from the master image
  };
  const Case cases[] = {
      {"@0135@0187@0189@0223@3@1", "P0", itisaGlyph, {135, 187, 189, 223}, 3, 1, 0, 0, 0, 0, 0, 0, 0},
      {"^0000^0169^0135^0253^0008^0007^0006^0005^3^1^1^1", "P1", itisaBorder, {0, 169, 135, 253}, 3, 1, 1, 1,
       8, 7, 6, 5, 0},
      // All widths 0, border width 0: the default widths, 18 div 3 both ways.
      {"^0090^0024^0108^0042^0000^0000^0000^0000^1^0^5^0", "P2", itisaBorder, {90, 24, 108, 42}, 1, 0, 5, 0, 6, 6,
       6, 6, 0},
      // All widths 0, border width 2: every width 2.
      {"^0000^0000^0030^0030^0000^0000^0000^0000^3^1^0^2", "P3", itisaBorder, {0, 0, 30, 30}, 3, 1, 0, 2, 2, 2,
       2, 2, 0},
      {"~0170~0139~0172~0142~01~1", "P4", itisaTexture, {170, 139, 172, 142}, 1, 1, 1, 0, 0, 0, 0, 0, 0},
      // 23 characters: no mask type column.
      {"~0170~0139~0172~0142~00", "P5", itisaTexture, {170, 139, 172, 142}, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      // Own bitmap 60 x 20: default widths 60 div 9, 20 div 6.
      {"!HUGE.BMP!3!1!0", "P6", itisaBorder, {0, 0, 60, 20}, 3, 1, 4, 0, 6, 3, 6, 3, 60},
      {"!HUGE.BMP!1!0!1!2!3!4!5", "P7", itisaTexture, {0, 0, 60, 20}, 1, 0, 4, 0, 2, 3, 4, 5, 60},
      // A plain lower-case file name: upper-cased, three images over a mask row.
      {"huge.bmp", "P8", itisaBorder, {0, 0, 60, 20}, 3, 1, 0, 0, 6, 3, 6, 3, 60},
      // "#": counts below their minimum are raised, border width and stretch mode default.
      {"#M (10, 20, 40, 50) (0, -1)", "P9", itisaBorder, {10, 20, 40, 50}, 1, 0, 1, 0, 10, 10, 10, 10, 0},
      {"#M (0,0,8,8) (2,1,3,5)", "PATTERN", itisaTexture, {0, 0, 8, 8}, 2, 1, 0, 3, 3, 3, 3, 3, 0},
  };
  // All cases are keys of one section, so `Masks` must end with exactly one entry per key.
  std::string text = "[SEC]\n";
  for (const Case& c : cases) text += std::string(c.property) + "=" + c.value + "\n";
  // Only HUGE.BMP is supplied as a separate image; the "!" forms and the plain file name P8 all
  // read this 60 x 20 bitmap.
  Load(text, {{"HUGE.BMP", BmpFile(60, 20)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const TsMaskData& m = Mask("SEC", c.property);
    EXPECT_EQ(m.ImgType, c.kind);
    EXPECT_EQ(m.R.left, c.r.left);
    EXPECT_EQ(m.R.top, c.r.top);
    EXPECT_EQ(m.R.right, c.r.right);
    EXPECT_EQ(m.R.bottom, c.r.bottom);
    EXPECT_EQ(m.ImageCount, c.count);
    EXPECT_EQ(m.MaskType, c.maskType);
    EXPECT_EQ(m.StretchMode, c.stretch);
    EXPECT_EQ(m.BorderWidth, c.borderWidth);
    EXPECT_EQ(m.WL, c.wl);
    EXPECT_EQ(m.WT, c.wt);
    EXPECT_EQ(m.WR, c.wr);
    EXPECT_EQ(m.WB, c.wb);
    // Masks cut from the master image carry no bitmap of their own; the others hold their file,
    // converted to 24 bits per pixel.
    EXPECT_EQ(m.Bmp ? m.Bmp->Width() : 0, c.bmpWidth);
    if (m.Bmp) {
      EXPECT_EQ(m.Bmp->PixelFormat(), pf24bit);
    }
    // Each mask keeps a pointer back to the manager that loaded it.
    EXPECT_EQ(m.Manager, &Manager);
  }
  EXPECT_EQ(Manager.Masks.size(), std::size(cases));
}

// No HUGE.BMP is supplied here, so E names a missing file, like F and G; none of these keys yields
// a mask, and none raises an error.
TEST_F(SkinOptionsTest, ValuesThatAreNoImagesAddNothing) {
  Load("[SEC]\nA=N/A\nB=\nC=#\nD=4479052\nE=!huge.bmp!3!1!0\nF=MISSING.BMP\nG=!MISSING.BMP!3!1!0\n"
       "H=5268056;4741968;45;0;0\nVERSION=5.41\n");
  EXPECT_TRUE(Manager.Masks.empty());
}

// Section and key keep their case for the "@" form, but the file form is stored under
// "MIXED"/"FILE".
TEST_F(SkinOptionsTest, NamesKeepTheirCaseExceptForFileAndHashForms) {
  Load("[Mixed]\nGlyph=@0001@0001@0002@0002@1@0\nfile=x.bmp\n", {{"X.BMP", BmpFile(9, 6)}});
  EXPECT_GE(Manager.GetMaskIndexExact("Mixed", "Glyph"), 0);
  EXPECT_EQ(Manager.GetMaskIndexExact("MIXED", "GLYPH"), -1) << "lookups are case-sensitive";
  EXPECT_GE(Manager.GetMaskIndexExact("MIXED", "FILE"), 0);
}

// COLOR reaches GRANDCHILD through two levels, PARENT to CHILD. ORPHAN, the two-section loop and
// SELF all end with plain defaults rather than hanging.
TEST_F(SkinOptionsTest, GeneralDataDefaultsAndInheritance) {
  Load("[PARENT]\nCOLOR=255\nFONTCOLOR=7\nGRADIENTDATA=1;2;3;4;5\nSHOWFOCUS=TRUE\nTRANSPARENCY=40\n"
       "[CHILD]\nPARENTCLASS=PARENT\nCOLOR=-1\nTRANSPARENCY=abc\n"
       "[GRANDCHILD]\nPARENTCLASS=CHILD\nFONTCOLOR=9\n"
       "[ORPHAN]\nPARENTCLASS=NOWHERE\n"
       "[LOOP1]\nPARENTCLASS=LOOP2\n[LOOP2]\nPARENTCLASS=LOOP1\n"
       "[SELF]\nPARENTCLASS=SELF\n");
  const TsGeneralData& child = Section("CHILD");
  EXPECT_EQ(child.ParentClass, "PARENT");
  EXPECT_EQ(child.Color, 255) << "-1 counts as missing";
  EXPECT_EQ(child.FontColor, 7);
  EXPECT_EQ(child.Transparency, 40) << "a text that is no integer counts as missing";
  EXPECT_EQ(child.GradientData, "1;2;3;4;5");
  ASSERT_EQ(child.GradientArray.size(), 1u);
  EXPECT_TRUE(child.ShowFocus);
  const TsGeneralData& grandchild = Section("GRANDCHILD");
  EXPECT_EQ(grandchild.Color, 255);
  EXPECT_EQ(grandchild.FontColor, 9);
  for (const char* name : {"ORPHAN", "LOOP1", "LOOP2", "SELF"}) {
    SCOPED_TRACE(name);
    const TsGeneralData& d = Section(name);
    EXPECT_EQ(d.Color, 0xFFFFFF);
    EXPECT_EQ(d.HotColor, 0xFFFFFF);
    EXPECT_EQ(d.FontColor, 0);
    EXPECT_EQ(d.TCLeft, -1);
    EXPECT_EQ(d.HotTCBottom, -1);
    EXPECT_EQ(d.ShadowBlur, 6);
    EXPECT_EQ(d.ShadowOffset, 3);
    EXPECT_EQ(d.ShadowTransparency, 50);
    EXPECT_EQ(d.FadingIntervalIn, 5);
    EXPECT_EQ(d.FadingIterations, 5);
    // The default GradientData is a single space, while HotGradientData defaults to the empty
    // string; neither yields stops.
    EXPECT_EQ(d.GradientData, " ");
    EXPECT_TRUE(d.GradientArray.empty());
    EXPECT_EQ(d.HotGradientData, "");
    EXPECT_FALSE(d.ShowFocus);
  }
}

// Only the word TRUE counts as true, in any case; "1", "yes" and an empty value all read as false.
TEST_F(SkinOptionsTest, BooleansAreTrueOnlyForTrueInAnyCase) {
  const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"true", true}, {"True", true},
                                                {"1", false},   {"yes", false}, {"", false}};
  std::string text;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "[B" + std::to_string(i) + "]\nSHOWFOCUS=" + cases[i].first + "\n";
  Load(text);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Section("B" + std::to_string(i)).ShowFocus, cases[i].second) << cases[i].first;
}

// Stops are read five fields at a time, and a short tail is dropped: "10;20;150;1;0;99" gives one
// stop whose Percent of 150 is capped at 100, and the lone 99 is ignored.
TEST(SkinGradient, StopsAreGroupsOfFiveWithCappedPercents) {
  EXPECT_TRUE(ParseGradientData("N/A").empty());
  EXPECT_TRUE(ParseGradientData("").empty());
  EXPECT_TRUE(ParseGradientData("1;2;3;4").empty());
  const TsGradArray six = ParseGradientData("10;20;150;1;0;99");
  ASSERT_EQ(six.size(), 1u);
  EXPECT_EQ(six[0].Color1, 10);
  EXPECT_EQ(six[0].Color2, 20);
  EXPECT_EQ(six[0].Percent, 100);
  EXPECT_EQ(six[0].Mode, 1);
  // After the empty field is skipped, the groups are (1,2,3,4,x) and (5,6,-7,0,0). The "x" sits in
  // an unread fifth field, and -7 is raised to 0.
  const TsGradArray gaps = ParseGradientData("1;;2;3;4;x;5;6;-7;0;0");
  ASSERT_EQ(gaps.size(), 2u) << "empty fields are skipped; the fifth field is not read";
  EXPECT_EQ(gaps[0].Mode, 4);
  EXPECT_EQ(gaps[1].Percent, 0);
  // Here the bad field is the third, which is read, so the conversion error escapes.
  EXPECT_THROW(ParseGradientData("1;2;x;4;5"), EConvertError);
}

// 300 x 300 = 90000 pixels stays a pattern, but 299 x 300 = 89700 becomes a one-image texture
// mask. File names are upper-cased before lookup, and the missing JPEG adds nothing.
TEST_F(SkinOptionsTest, JpegsOfAtLeast90000PixelsStayPatterns) {
  Load("[PANEL]\nPATTERN=big.jpg\nHOTPATTERN=Small.JPG\n[OTHER]\nPATTERN=MISSING.JPG\n",
       {{"BIG.JPG", JpegFile(300, 300)}, {"SMALL.JPG", JpegFile(299, 300)}});
  ASSERT_EQ(Manager.Patterns.size(), 1u);
  EXPECT_EQ(Manager.Patterns[0].SectionName, "PANEL");
  EXPECT_EQ(Manager.Patterns[0].PropertyName, "PATTERN");
  EXPECT_EQ(Manager.Patterns[0].Img->Width(), 300);
  const TsMaskData& small = Mask("PANEL", "HOTPATTERN");
  EXPECT_EQ(small.ImgType, itisaTexture);
  EXPECT_EQ(small.ImageCount, 1);
  ASSERT_NE(small.Bmp, nullptr);
  EXPECT_EQ(small.Bmp->Width(), 299);
  EXPECT_EQ(small.Bmp->PixelFormat(), pf24bit);
  const int panel = Manager.GetSkinIndex("PANEL");
  // GetPatternIndex answers with an index into `Patterns`, while GetTextureIndex answers with the
  // mask index.
  EXPECT_EQ(Manager.GetPatternIndex(panel, "PANEL", "PATTERN"), 0);
  EXPECT_EQ(Manager.GetTextureIndex(panel, "PANEL", "HOTPATTERN"), Manager.GetMaskIndexExact("PANEL", "HOTPATTERN"));
}

// Both EDIT entries are filled from the first section's keys, so both have COLOR 1 and both masks
// start at left 0.
TEST_F(SkinOptionsTest, DuplicateSectionsAreReadAsTheFirst) {
  Load("[EDIT]\nCOLOR=1\nBORDERSMASK=^0000^0000^0010^0010^0001^0001^0001^0001^1^0^0^0\n"
       "[EDIT]\nCOLOR=2\nBORDERSMASK=^0020^0020^0030^0030^0001^0001^0001^0001^1^0^0^0\n");
  std::vector<const TsGeneralData*> edits;
  for (const TsGeneralData& d : Manager.GeneralData)
    if (d.SectionName == "EDIT") edits.push_back(&d);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0]->Color, 1);
  EXPECT_EQ(edits[1]->Color, 1);
  ASSERT_EQ(Manager.Masks.size(), 2u);
  EXPECT_EQ(Manager.Masks[1].R.left, 0) << "the duplicate's keys are never seen";
}

TEST_F(SkinOptionsTest, SkinWideValuesReadStrictAndLenientIntegers) {
  // This calls LoadTextSkin directly, so there is no master image. SHADOW1COLOR=abc falls back to
  // 0 without an error, "$10" and "0x20" read as hex (16, 32), and "#" stays part of a text value.
  LoadTextSkin(Manager, "[GLOBALINFO]\nVERSION=5.41\nAUTHOR=A #1\nDESCRIPTION=(x) #2\nSHADOW1COLOR=abc\nSHADOW1OFFSET=4\n"
       "BISPACE=$10\nBIVALIGN=0x20\nBORDERCOLOR=123\n");
  const TsSkinData& sd = *Manager.SkinData();
  EXPECT_DOUBLE_EQ(sd.Version, 5.41);
  EXPECT_EQ(sd.Author, "A #1");
  EXPECT_EQ(sd.Shadow1Color, 0);
  EXPECT_EQ(sd.Shadow1Offset, 4);
  EXPECT_EQ(sd.Shadow1Blur, -1);
  EXPECT_EQ(sd.Shadow1Transparency, 0);
  EXPECT_EQ(sd.BISpacing, 16);
  EXPECT_EQ(sd.BIVAlign, 32);
  EXPECT_EQ(sd.BorderColor, 123);
}

// Each text fails on one value: a strict integer that is empty, fractional or non-numeric, a mask
// form with a bad digit or a wrong field count, or a read gradient field. The "!" cases throw even
// though X.BMP is never supplied.
TEST(SkinOptionsErrors, EachConversionErrorAbortsTheLoad) {
  const char* cases[] = {
      "[GLOBALINFO]\nSHADOW1OFFSET=x\n",
      "[GLOBALINFO]\nSHADOW1BLUR=\n",
      "[GLOBALINFO]\nSHADOW1TRANSPARENCY=1.5\n",
      "[A]\nM=@01x5@0187@0189@0223@3@1\n",
      "[A]\nM=@0135@0187@0189@0223@3\n",
      "[A]\nM=^0000^0169^0135^0253^0008^0008^0008^0008^3^1^1\n",
      "[A]\nM=~0170~0139~0172~01\n",
      "[A]\nM=!X.BMP!a!1!0\n",
      "[A]\nM=!X.BMP!3!1!0!4\n",
      "[A]\nM=#M (1,2,3) (1,1)\n",
      "[A]\nM=#M (1,2,3,4)\n",
      "[A]\nGRADIENTDATA=1;2;x;4;5\n",
      "[A]\nHOTGRADIENTDATA=1;2;3;4;5;6;7;y;9;0\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    TsSkinManager manager(nullptr);
    int changes = 0;
    manager.OnAfterChange = [&](TObject*) { ++changes; };
    // The valid FIRST section comes before the bad value, so some tables are already built when
    // the error is thrown.
    EXPECT_THROW(LoadTextSkin(manager, std::string("[FIRST]\nCOLOR=1\n") + text), EConvertError);
    // OnAfterChange never fires, the skin stays inactive, the tables are emptied, and the loading
    // flag is cleared.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(manager.SkinData()->Active);
    EXPECT_TRUE(manager.GeneralData.empty()) << "the half-built tables are discarded";
    EXPECT_EQ(manager.SkinInfo(), "N/A");
    EXPECT_FALSE(SkinFlags().Loading);
  }
}

// The common text is assigned before Load, so its sections join the skin.
TEST_F(SkinOptionsTest, CommonSectionsJoinTheSkin) {
  TTempDir dir;
  dir.Write("EXTRA.BMP", BmpFile(30, 12));
  TStringList common;
  // "MY SECTION" is stored as MYSECTION, the spaces around "=" are dropped, and "button" names
  // BUTTON. The comment line is skipped, and the lower-case file name still finds EXTRA.BMP.
  common.SetText("[BUTTON]\nCOLOR=1\n[MY SECTION]\nPARENTCLASS = button\nFONTCOLOR = 5\n"
                 "GLYPHMASK=#M (1,2,3,4) (1,0)\nIMAGE=" + dir.Path() + "/extra.bmp\n; a comment\n");
  Manager.CommonSections()->Assign(&common);
  Load("[BUTTON]\nCOLOR=77\nHOTCOLOR=88\nFONTCOLOR=3\n");
  // The skin's own BUTTON replaces the common one, so MYSECTION inherits 77 and 88 from it while
  // keeping its own FONTCOLOR 5.
  EXPECT_EQ(Section("BUTTON").Color, 77) << "the skin's own section wins";
  const TsGeneralData& mine = Section("MYSECTION");
  EXPECT_EQ(mine.ParentClass, "BUTTON");
  EXPECT_EQ(mine.Color, 77);
  EXPECT_EQ(mine.HotColor, 88);
  EXPECT_EQ(mine.FontColor, 5);
  EXPECT_EQ(mine.ShadowBlur, 6);
  const TsMaskData& glyph = Mask("MYSECTION", "GLYPHMASK");
  EXPECT_EQ(glyph.R.right, 3);
  const TsMaskData& image = Mask("MYSECTION", "IMAGE");
  ASSERT_NE(image.Bmp, nullptr);
  EXPECT_EQ(image.Bmp->Width(), 30);
  // A plain file name means three images over a mask row, so WL = 30 div 9 = 3.
  EXPECT_EQ(image.WL, 30 / 9);
}
