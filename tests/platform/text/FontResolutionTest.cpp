/*
 * Tests how logical font requests become font files and shared faces. ResolveFontFile maps common
 * platform face names, whatever their case, onto a pinned set of sans, mono and serif files,
 * picking the style file from bold and italic. Faces that are not installed fall back to a sans
 * face that covers Cyrillic. Styles missing from a file are synthesised. FontFace instances are
 * shared per file, size and style. Checks compare file names only, since the folder depends on the
 * installation.
 */
#include "platform/text/FontFace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TextTestSupport.h"

namespace win {

namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Only the height and the face are set. A negative height asks for the em size, so the default -11
// means an 11 px em. strncpy stops at LF_FACESIZE - 1.
LOGFONT Logfont(const char* face, int height = -11) {
  LOGFONT lf;
  lf.lfHeight = height;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

}  // namespace

TEST(FontResolution, PlatformFacesGoToTheirLiberationTwins) {
  ASSERT_TRUE(test::PinnedFontInstalled());
  EXPECT_EQ(ResolveFontFile("MS Sans Serif", false, false), test::kPinnedSans);
  struct Case {
    const char* face;
    bool bold, italic;
    const char* file;
  };
  // The empty face, "System" and several sans names all land on the regular sans file. Bold and
  // italic pick the matching style file. The Courier and Times names pick the mono and serif
  // families.
  const Case cases[] = {
      {"ms sans serif", false, false, "LiberationSans-Regular.ttf"},
      {"Microsoft Sans Serif", false, false, "LiberationSans-Regular.ttf"},
      {"Tahoma", false, false, "LiberationSans-Regular.ttf"},
      {"Segoe UI", false, false, "LiberationSans-Regular.ttf"},
      {"Arial", false, false, "LiberationSans-Regular.ttf"},
      {"Helvetica", false, false, "LiberationSans-Regular.ttf"},
      {"System", false, false, "LiberationSans-Regular.ttf"},
      {"", false, false, "LiberationSans-Regular.ttf"},
      {"MS Sans Serif", true, false, "LiberationSans-Bold.ttf"},
      {"MS Sans Serif", false, true, "LiberationSans-Italic.ttf"},
      {"Tahoma", true, true, "LiberationSans-BoldItalic.ttf"},
      {"Courier New", false, false, "LiberationMono-Regular.ttf"},
      {"Courier", true, false, "LiberationMono-Bold.ttf"},
      {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileName(ResolveFontFile(c.face, c.bold, c.italic)), c.file)
        << c.face << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
}

TEST(FontResolution, InstalledFacesDrawThemselvesAndAbsentOnesFallBackToCyrillicSans) {
  // fonts-dejavu-core comes with the build dependencies.
  EXPECT_EQ(FileName(ResolveFontFile("DejaVu Sans", false, false)), "DejaVuSans.ttf");

  // A face that is not installed still yields a non-null face backed by some file. The file must
  // not be the bold one, and 'Я' must have a non-empty glyph, so the fallback is shown to cover
  // Cyrillic.
  auto absent = FontFace::ForLogFont(Logfont("No Such Face 12345"));
  ASSERT_NE(absent, nullptr);
  EXPECT_FALSE(absent->Source().file.empty());
  EXPECT_NE(FileName(absent->Source().file), "DejaVuSans-Bold.ttf");
  const Glyph& ya = absent->GlyphOf(U'Я');
  EXPECT_GT(ya.width * ya.height, 0) << absent->Source().file << " has no Cyrillic";

}

// Three faces are built from the same regular file, one flagged for synthetic bold and one for
// synthetic italic. Any difference between them therefore comes from synthesis alone.
TEST(FontResolution, MissingStylesAreSynthesised) {
  ASSERT_TRUE(test::PinnedFontInstalled());
  ResolvedFont regular;
  regular.file = test::kPinnedSans;
  ResolvedFont bold = regular, italic = regular;
  bold.syntheticBold = true;
  italic.syntheticItalic = true;
  const LOGFONT lf = Logfont("");
  auto r = FontFace::ForResolved(regular, lf), b = FontFace::ForResolved(bold, lf), i = FontFace::ForResolved(italic, lf);
  ASSERT_TRUE(r && b && i);
  auto ink = [](const Glyph& g) {
    int sum = 0;
    for (std::uint8_t c : g.coverage) sum += c;
    return sum;
  };
  // Synthetic bold must add more than a quarter to the glyph's total coverage. Synthetic italic
  // shears the glyph, so its bitmap is wider while its advance stays the same.
  EXPECT_EQ(b->Advance(U'Н'), r->Advance(U'Н') + 1);  // a pixel wider strokes, a pixel wider advance
  EXPECT_GT(ink(b->GlyphOf(U'Н')), ink(r->GlyphOf(U'Н')) * 5 / 4);
  EXPECT_EQ(i->Advance(U'Н'), r->Advance(U'Н'));       // slanted, not wider
  EXPECT_GT(i->GlyphOf(U'Н').width, r->GlyphOf(U'Н').width);
}

// "MS Sans Serif" and "Tahoma" resolve to one file at the same -11 height, so the cache hands back
// one object. Changing only the height to -12 gives a separate face.
TEST(FontResolution, FacesAreSharedPerFileSizeAndStyle) {
  auto a = FontFace::ForLogFont(Logfont("MS Sans Serif"));
  auto b = FontFace::ForLogFont(Logfont("Tahoma"));  // same file, same size
  auto c = FontFace::ForLogFont(Logfont("MS Sans Serif", -12));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
}

}  // namespace win
