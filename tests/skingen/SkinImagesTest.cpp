// The piece table and the bitmaps drawn from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PieceTable.h"
#include "SkinImages.h"

namespace {

int Num(const std::string& s, size_t at, size_t n) { return std::stoi(s.substr(at, n)); }

// Reads a reference back by the fixed columns the skin loader uses (1-based positions in the
// comments), independently of how the table writes it.
struct Parsed {
  Rect r;
  int count = 0, maskType = 0, wl = 0, wt = 0, wr = 0, wb = 0, stretch = 0;
};

Parsed ParseFixed(const std::string& v) {
  Parsed p;
  p.r = {Num(v, 1, 4), Num(v, 6, 4), Num(v, 11, 4), Num(v, 16, 4)};  // 2-5, 7-10, 12-15, 17-20
  if (v[0] == '@') {
    EXPECT_EQ(v.size(), 24u) << v;
    p.count = Num(v, 21, 1), p.maskType = Num(v, 23, 1);  // 22, 24
  } else if (v[0] == '^') {
    EXPECT_EQ(v.size(), 48u) << v;
    p.wl = Num(v, 21, 4), p.wt = Num(v, 26, 4), p.wr = Num(v, 31, 4), p.wb = Num(v, 36, 4);
    p.count = Num(v, 41, 1), p.maskType = Num(v, 43, 1), p.stretch = Num(v, 45, 1);
    EXPECT_EQ(Num(v, 47, 1), 0) << v;  // widths are always written out
  } else if (v[0] == '~') {
    EXPECT_EQ(v.size(), 25u) << v;
    p.count = 1, p.stretch = Num(v, 21, 2), p.maskType = Num(v, 24, 1);  // 22-23, 25
  }
  return p;
}

TEST(SkinPieces, ReferencesReadBackToTheTable) {
  for (const Piece& p : SkinPieces()) {
    const std::string v = p.reference();
    SCOPED_TRACE(p.name() + "=" + v);
    ASSERT_EQ(v[0], p.kind);
    if (p.kind == '!') {
      EXPECT_EQ(v, std::string("!") + FileNameUpper(p.file) + "!" + std::to_string(p.count) + "!" +
                       std::to_string(p.maskType) + "!0");
      continue;
    }
    const Parsed r = ParseFixed(v);
    EXPECT_EQ(r.r.left, p.rect.left);
    EXPECT_EQ(r.r.top, p.rect.top);
    EXPECT_EQ(r.r.right, p.rect.right);
    EXPECT_EQ(r.r.bottom, p.rect.bottom);
    EXPECT_EQ(r.count, p.count);
    EXPECT_EQ(r.maskType, p.maskType);
    EXPECT_EQ(r.r.width(), p.w * p.count);
    EXPECT_EQ(r.r.height(), p.h * (p.maskType + 1));
    if (p.kind == '^') {
      EXPECT_EQ(r.wl, p.wl);
      EXPECT_EQ(r.wb, p.wb);
      EXPECT_EQ(r.stretch, p.stretch);
      // Slicing needs a middle to repeat, else the sides are left empty.
      EXPECT_GT(p.w - p.wl - p.wr, 0);
      EXPECT_GT(p.h - p.wt - p.wb, 0);
    }
  }
}

TEST(SkinPieces, ExternalImageHasTheDefaultBorderWidthsItsLookNeeds) {
  for (const Piece& p : SkinPieces()) {
    if (p.kind != '!') continue;
    // Without written widths the loader takes W div (C * 3) and H div ((M + 1) * 3).
    const Rect r = p.rect;
    EXPECT_EQ(r.width() / (p.count * 3), p.w / 3) << p.name();
    EXPECT_EQ(r.height() / ((p.maskType + 1) * 3), p.h / 3) << p.name();
  }
}

TEST(SkinPieces, LayoutKeepsPiecesApartAndInsideTheirImage) {
  const auto& t = SkinPieces();
  for (size_t i = 0; i < t.size(); ++i) {
    const Size img = ImageSize(t[i].file);
    EXPECT_GE(t[i].rect.left, 0);
    EXPECT_LE(t[i].rect.right, img.w) << t[i].name();
    EXPECT_LE(t[i].rect.bottom, img.h) << t[i].name();
    for (size_t j = i + 1; j < t.size(); ++j) {
      if (t[i].file != t[j].file) continue;
      const Rect &a = t[i].rect, &b = t[j].rect;
      EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
          << t[i].name() << " overlaps " << t[j].name();
    }
  }
  // The row layout on its own: wrapping, the gap, and the size it reports.
  std::vector<Piece> ps(3, Piece{"S", "K", '@', SkinFile::Master, 10, 5, 1, 0, 0, 0, 0, 0, 0, 0, {}});
  ps[1].w = 4;
  std::vector<Piece*> ptrs{&ps[0], &ps[1], &ps[2]};
  const Size s = LayOut(ptrs, 20, 2);
  EXPECT_EQ(ps[1].rect.left, 12);
  EXPECT_EQ(ps[2].rect.left, 0);
  EXPECT_EQ(ps[2].rect.top, 7);
  EXPECT_EQ(s.w, 16);
  EXPECT_EQ(s.h, 12);
}

TEST(SkinPieces, TitleButtonsHaveTheSizesOfTheirSets) {
  for (const Piece& p : SkinPieces()) {
    if (p.section != "GLOBALINFO") continue;
    const char k = p.key[0];
    if (p.key.rfind("ICON") != 1) continue;  // BICON* and SICON*
    EXPECT_EQ(p.w, k == 'B' ? 18 : 14) << p.name();
    EXPECT_EQ(p.w, p.h) << p.name();
    EXPECT_EQ(p.count, 3) << p.name();
    EXPECT_EQ(p.maskType, 1) << p.name();
  }
}

TEST(SkinImages, BmpFilesAreDeterministicBottomUpAndPadded) {
  for (SkinFile f : {SkinFile::Master, SkinFile::ButtonHuge}) {
    const Image24 img = RenderImage(f);
    const std::vector<uint8_t> bmp = img.toBmp();
    EXPECT_EQ(bmp, RenderImage(f).toBmp()) << FileName(f);
    const size_t stride = (size_t(img.width()) * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + stride * img.height());
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[10], 54);   // pixel data right after the two headers
    EXPECT_EQ(bmp[14], 40);   // BITMAPINFOHEADER
    EXPECT_EQ(bmp[28], 24);   // bits per pixel
    EXPECT_EQ(bmp[25] & 0x80, 0);  // positive height: bottom-up
    // The first row in the file is the image's last.
    const Rgb last = img.pixel(0, img.height() - 1);
    EXPECT_EQ(bmp[54], last.b);
    EXPECT_EQ(bmp[56], last.r);
    const Image24 back = ImageFromBmp(bmp);
    EXPECT_EQ(back.toBmp(), bmp);
  }
  EXPECT_EQ(ImageSize(SkinFile::ButtonHuge).w % 3, 0);
}

TEST(SkinImages, WritesBothFilesUnderTheirNames) {
  const std::string dir = testing::TempDir();
  WriteSkinImages(dir);
  for (SkinFile f : {SkinFile::Master, SkinFile::ButtonHuge}) {
    const std::string path = dir + "/" + FileName(f);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    std::vector<uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(bytes, RenderImage(f).toBmp()) << path;
  }
}

// Mask rows: black shows the image, white leaves what is behind, and magenta in the image row
// marks exactly the fully see-through pixels.
TEST(SkinImages, MaskRowsMatchTheSeeThroughPixels) {
  for (SkinFile f : {SkinFile::Master, SkinFile::ButtonHuge}) {
    const Image24 img = RenderImage(f);
    for (const Piece& p : SkinPieces()) {
      if (p.file != f || p.maskType != 1) continue;
      int shown = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = p.rect.left; x < p.rect.right; ++x) {
          const Rgb c = img.pixel(x, p.rect.top + y), m = img.pixel(x, p.rect.top + p.h + y);
          ASSERT_TRUE(m.r == m.g && m.g == m.b) << p.name() << " mask is not grey";
          ASSERT_EQ(c == kSeeThrough, m.r == 255) << p.name() << " at " << x << "," << y;
          shown += m.r < 255;
        }
      // Every piece shows somewhere (the flat button only when hot or pressed).
      EXPECT_GT(shown, 0) << p.name();
    }
  }
}

TEST(SkinImages, ShapedCornersAreSeeThrough) {
  const Image24 img = RenderImage(SkinFile::Master);
  struct Case {
    const char *section, *key;
    int states;
  } cases[] = {{"BUTTON", "BORDERSMASK", 3}, {"FORM", "BORDERSMASK", 2},
               {"DIALOG", "BORDERSMASK", 2}, {"FORMTITLE", "BORDERSMASK", 2},
               {"EDIT", "BORDERSMASK", 2},   {"FORM", "IMGTOPLEFT", 2}};
  for (const Case& c : cases)
    for (const Piece& p : SkinPieces()) {
      if (p.section != c.section || p.key != c.key) continue;
      for (int s = 0; s < c.states; ++s) {
        const int x = p.rect.left + s * p.w, y = p.rect.top;
        EXPECT_EQ(img.pixel(x, y), kSeeThrough) << p.name() << " state " << s;
        if (p.key == "BORDERSMASK") {
          EXPECT_EQ(img.pixel(x + p.w - 1, y), kSeeThrough) << p.name() << " state " << s;
          // A window region needs more than a speck to look round, but the edge itself shows.
          EXPECT_NE(img.pixel(x + p.w / 2, y), kSeeThrough) << p.name() << " state " << s;
        }
      }
    }
}

}  // namespace
