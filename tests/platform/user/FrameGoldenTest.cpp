// The classic frame, painted on the headless screen, compared pixel for pixel
// with the reviewed images in tests/data/golden (made by tools/golden). A
// mismatch writes the actual image and a diff next to the build's test output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "FrameGoldenScenes.h"

using namespace win;

namespace {

// Uses the UG_BINARY_DIR environment variable when it is set and the system temp directory
// otherwise, and creates any missing parent directories.
std::filesystem::path OutputDir() {
  const char* bin = std::getenv("UG_BINARY_DIR");
  std::filesystem::path dir = bin ? std::filesystem::path(bin) / "test-output" / "golden"
                                  : std::filesystem::temp_directory_path() / "ug-test-output" / "golden";
  std::error_code ec;
  // The error_code overload reports a failure to create the directory without throwing, and the
  // path is returned either way.
  std::filesystem::create_directories(dir, ec);
  return dir;
}

// Steps by BytesPerPixel, so 24- and 32-bit surfaces index alike; Compare reads only the first
// three bytes of each pixel.
const std::uint8_t* Pixel(const Surface& s, int x, int y) { return s.Row(y) + x * s.BytesPerPixel(); }

// The first differing pixel as text, or "" when both images are equal. Also
// writes a diff (differences red over a faded copy of the expected image).
std::string Compare(const Surface& actual, const Surface& expected, const std::filesystem::path& diffPath) {
  // A size mismatch returns before any pixel is read and writes no diff, so below both surfaces
  // can be indexed with the same coordinates.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    std::ostringstream out;
    out << "size " << actual.Width() << "x" << actual.Height() << ", expected " << expected.Width() << "x"
        << expected.Height();
    return out.str();
  }
  std::string first;
  // The negated height follows the biHeight convention of the DIB sections in FrameGoldenScenes.h,
  // and the 24 bits match the three bytes written per pixel below.
  Surface diff(actual.Width(), -actual.Height(), 24);
  for (int y = 0; y < actual.Height(); ++y) {
    std::uint8_t* out = diff.Row(y);
    for (int x = 0; x < actual.Width(); ++x, out += 3) {
      const std::uint8_t* a = Pixel(actual, x, y);
      const std::uint8_t* e = Pixel(expected, x, y);
      // Bytes run blue, green, red, which is why the message below prints a[2] first as R.
      const bool same = a[0] == e[0] && a[1] == e[1] && a[2] == e[2];
      if (same) {
        // Equal pixels fade toward white: 192 + e / 4 maps 0..255 onto 192..255, so 0x80 becomes
        // 224.
        for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(192 + e[c] / 4);
        continue;
      }
      // In blue, green, red order this is pure red.
      out[0] = 0, out[1] = 0, out[2] = 255;
      // Rows are scanned top to bottom and left to right, so the reported pixel is the topmost,
      // then leftmost, difference.
      if (first.empty()) {
        std::ostringstream s;
        s << "first difference at (" << x << ", " << y << "): actual RGB(" << int(a[2]) << ", " << int(a[1]) << ", "
          << int(a[0]) << "), expected RGB(" << int(e[2]) << ", " << int(e[1]) << ", " << int(e[0]) << ")";
        first = s.str();
      }
    }
  }
  if (!first.empty()) SaveSurfaceAsPng(diff, diffPath.string());
  return first;
}

// The platform is reset before and after each scene, so the window class that RegisterGoldenClass
// registers and any window state cannot carry over between scenes.
class FrameGoldenTest : public ::testing::TestWithParam<frame_golden::Scene> {
 protected:
  void SetUp() override { ResetPlatformForTesting(); }
  void TearDown() override { ResetPlatformForTesting(); }
};

}  // namespace

TEST_P(FrameGoldenTest, MatchesTheReviewedImage) {
  const frame_golden::Scene& scene = GetParam();
  SurfacePtr actual = frame_golden::PaintScene(scene);
  ASSERT_TRUE(actual) << "the window could not be painted";
  const std::string goldenPath = std::string(UG_TEST_DATA) + "/golden/" + scene.name + ".png";
  SurfacePtr expected = LoadSurfaceFromPng(goldenPath);
  ASSERT_TRUE(expected) << "missing golden image " << goldenPath << " (run the golden tool)";

  const std::filesystem::path dir = OutputDir();
  const std::string difference = Compare(*actual, *expected, dir / (std::string(scene.name) + ".diff.png"));
  if (!difference.empty()) {
    const std::filesystem::path actualPath = dir / (std::string(scene.name) + ".actual.png");
    SaveSurfaceAsPng(*actual, actualPath.string());
    ADD_FAILURE() << scene.name << ": " << difference << "; actual image and diff in " << dir.string();
  }
}

// Each instance is named after its scene, for example
// Frames/FrameGoldenTest.MatchesTheReviewedImage/frame_dialog_active.
INSTANTIATE_TEST_SUITE_P(Frames, FrameGoldenTest, ::testing::ValuesIn(frame_golden::kScenes),
                         [](const ::testing::TestParamInfo<frame_golden::Scene>& info) {
                           return std::string(info.param.name);
                         });

// The comparison itself must see a single changed pixel.
TEST(FrameGoldenCompare, FindsASinglePixelDifference) {
  // A fresh surface is expected to read all zero, as the RGB(0, 0, 0) in the message below shows.
  Surface a(4, 3, 24), b(4, 3, 24);
  EXPECT_EQ(Compare(a, b, OutputDir() / "self-check.diff.png"), "");
  // Byte 3 * 3 + 1 of row 2 is the green byte of pixel (3, 2), hence the expected RGB(0, 7, 0).
  b.Row(2)[3 * 3 + 1] = 7;
  EXPECT_EQ(Compare(a, b, OutputDir() / "self-check.diff.png"),
            "first difference at (3, 2): actual RGB(0, 0, 0), expected RGB(0, 7, 0)");
  // A width of 5 against 4 takes the size branch of Compare.
  Surface c(5, 3, 24);
  EXPECT_NE(Compare(a, c, OutputDir() / "self-check.diff.png"), "");
}
