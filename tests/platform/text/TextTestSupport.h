#pragma once
// Shared pieces of the text tests: the pinned font and a small canvas (a
// memory DC on a white DIB section) whose pixels the tests read directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"

namespace win::test {

// Every text test draws with this file: the widths and pixels they pin hold for it.
inline constexpr const char* kPinnedSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

inline ::testing::AssertionResult PinnedFontInstalled() {
  if (std::filesystem::exists(kPinnedSans)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pinned font " << kPinnedSans
                                       << " is missing: install fonts-liberation (scripts/deps.sh)";
}

class Canvas {
 public:
  // topDown: rows stored from the top (a negative DIB height).
  Canvas(int width, int height, int bpp = 24, bool topDown = true) : width_(width), height_(height), bpp_(bpp) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = topDown ? -height : height;
    info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint8_t*>(bits);
    stride_ = ((width * bpp / 8) + 3) & ~3;
    rowStep_ = topDown ? stride_ : -stride_;
    if (bits_ && !topDown) bits_ += static_cast<std::ptrdiff_t>(height - 1) * stride_;  // row 0 is the top
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
    Clear();
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
  }
  ~Canvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  bool ok() const { return dc_ && bitmap_ && bits_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(std::uint8_t alpha = 0) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        std::uint8_t* p = Pixel(x, y);
        p[0] = p[1] = p[2] = 255;
        if (bpp_ == 32) p[3] = alpha;
      }
  }
  std::uint8_t* Pixel(int x, int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * rowStep_ + x * (bpp_ / 8); }
  const std::uint8_t* Pixel(int x, int y) const {
    return bits_ + static_cast<std::ptrdiff_t>(y) * rowStep_ + x * (bpp_ / 8);
  }
  COLORREF Color(int x, int y) const {
    const std::uint8_t* p = Pixel(x, y);
    return RGB(p[2], p[1], p[0]);
  }
  bool Ink(int x, int y) const { return Color(x, y) != RGB(255, 255, 255); }

  // The box around every non-white pixel; empty when there is none.
  RECT InkBox() const {
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (Ink(x, y)) box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                  std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    return box.right > box.left ? box : RECT{};
  }
  bool InkInRows(int top, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width_; ++x)
        if (Ink(x, y)) return true;
    return false;
  }
  // RGB of every pixel, top row first.
  std::vector<COLORREF> Colors() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(Color(x, y));
    return out;
  }

 private:
  int width_, height_, bpp_, stride_ = 0, rowStep_ = 0;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  std::uint8_t* bits_ = nullptr;
};

// The program's UI font: what its forms and dialogs are laid out with.
inline HFONT MakeUiFont(int height = -11, int weight = FW_NORMAL, bool underline = false) {
  return CreateFont(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
}

// A canvas with the UI font selected, failing clearly when the pinned font is absent.
class TextTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 60;

  void SetUp() override {
    ASSERT_TRUE(PinnedFontInstalled());
    font_ = MakeUiFont();
    ASSERT_NE(font_, nullptr);
    canvas_ = NewCanvas();
    ASSERT_TRUE(canvas_->ok());
  }
  void TearDown() override {
    canvas_.reset();
    DeleteObject(font_);
  }
  std::unique_ptr<Canvas> NewCanvas(int bpp = 24, bool topDown = true) const {
    auto canvas = std::make_unique<Canvas>(kWidth, kHeight, bpp, topDown);
    SelectObject(canvas->dc(), font_);
    return canvas;
  }
  HDC dc() const { return canvas_->dc(); }
  Canvas& canvas() { return *canvas_; }

  int Extent(const char* text) const {
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32(canvas_->dc(), text, static_cast<int>(std::strlen(text)), &size));
    return size.cx;
  }

  HFONT font_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace win::test
