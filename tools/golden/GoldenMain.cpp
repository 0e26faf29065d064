// Writes the golden images of the classic frame. With an argument, into that
// folder instead of tests/data/golden.
#include <cstdio>
#include <filesystem>
#include <string>

#include "FrameGoldenScenes.h"

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : UG_GOLDEN_DIR;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  for (const frame_golden::Scene& scene : frame_golden::kScenes) {
    const std::string path = (dir / (std::string(scene.name) + ".png")).string();
    win::SurfacePtr pixels = frame_golden::PaintScene(scene);
    if (!pixels || !win::SaveSurfaceAsPng(*pixels, path)) {
      std::fprintf(stderr, "golden: cannot produce %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("Wrote %s\n", path.c_str());
  }
  return failures ? 1 : 0;
}
