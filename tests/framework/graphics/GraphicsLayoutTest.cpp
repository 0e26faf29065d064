// Graphics inside stored layouts: fonts, brushes and images written as
// properties and read back equal; images as raw bytes.
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/Layout.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TBrush.h"
#include "framework/graphics/TFont.h"
#include "framework/graphics/TJPEGImage.h"
#include "framework/graphics/TPicture.h"

using namespace gfxtest;
using win::RGB;

// A component that owns one of each graphic type and publishes them as properties, so the layout
// writer and reader reach the graphics only through the getters and setters registered in Publish.
class TGraphicsHolder : public TComponent {
  UG_CLASS(TGraphicsHolder, TComponent)

  explicit TGraphicsHolder(TComponent* owner) : TComponent(owner) {}

  // Getters hand out the embedded object itself, so the test edits it in place and the writer sees
  // the current state. Setters copy the argument's content with Assign and never keep the pointer.
  TFont* Font() { return &FFont; }
  void SetFont(TFont* v) { FFont.Assign(v); }
  TBrush* Brush() { return &FBrush; }
  void SetBrush(TBrush* v) { FBrush.Assign(v); }
  TBitmap* Bitmap() { return &FBitmap; }
  void SetBitmap(TBitmap* v) { FBitmap.Assign(v); }
  TJPEGImage* Jpeg() { return &FJpeg; }
  void SetJpeg(TJPEGImage* v) { FJpeg.Assign(v); }
  TPicture* Picture() { return &FPicture; }
  void SetPicture(TPicture* v) { FPicture.Assign(v); }

 private:
  // Held by value, so each graphic lives and dies with the holder and no property can point at a
  // graphic owned elsewhere.
  TFont FFont;
  TBrush FBrush;
  TBitmap FBitmap;
  TJPEGImage FJpeg;
  TPicture FPicture;
};

UG_IMPLEMENT_CLASS(TGraphicsHolder)
void TGraphicsHolder::Publish(TClassBuilder<TGraphicsHolder>& c) {
  c.Property("Font", &TGraphicsHolder::Font, &TGraphicsHolder::SetFont);
  c.Property("Brush", &TGraphicsHolder::Brush, &TGraphicsHolder::SetBrush);
  c.Property("Bitmap", &TGraphicsHolder::Bitmap, &TGraphicsHolder::SetBitmap);
  c.Property("Jpeg", &TGraphicsHolder::Jpeg, &TGraphicsHolder::SetJpeg);
  c.Property("Picture", &TGraphicsHolder::Picture, &TGraphicsHolder::SetPicture);
}

TEST(GraphicsLayout, ToolsAndImagesSurviveAWriteAndRead) {
  TGraphicsHolder holder(nullptr);
  holder.SetName("Holder");
  holder.Font()->SetColor(clBtnText);
  holder.Font()->SetStyle({fsBold});
  holder.Font()->SetCharset(win::RUSSIAN_CHARSET);
  holder.Brush()->SetColor(clFuchsia);
  // A 3x2 fill with one different pixel at (2,1) lets the read-back check tell whether rows and
  // columns kept their places, not only whether the fill colour survived.
  holder.Bitmap()->SetSize(3, 2);
  Fill(*holder.Bitmap(), RGB(1, 2, 3));
  SetPixelAt(*holder.Bitmap(), 2, 1, RGB(200, 100, 0));
  holder.Jpeg()->LoadFromFile(DataPath("jpeg/gray16x8.jpg"));
  // The picture gets a BMP, so reading must rebuild a TBitmap inside the TPicture from the stored
  // bytes.
  holder.Picture()->LoadFromFile(DataPath("bmp/pal4.bmp"));

  const std::string text = WriteComponentLayout(&holder);
  EXPECT_NE(text.find("Font.Color = clBtnText"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Charset = RUSSIAN_CHARSET"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
  EXPECT_NE(text.find("Brush.Color = clFuchsia"), std::string::npos) << text;
  EXPECT_EQ(text.find("Brush.Style"), std::string::npos) << text;  // at its default
  EXPECT_EQ(text.find("Font.Size"), std::string::npos) << text;    // never stored
  EXPECT_NE(text.find("Bitmap.Data = {"), std::string::npos) << text;
  EXPECT_NE(text.find("Jpeg.Data = {"), std::string::npos) << text;
  EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text;

  // A fresh holder with nothing set, so every value checked below can only have come from the
  // text.
  TGraphicsHolder back(nullptr);
  ReadComponentLayout(&back, text);
  EXPECT_EQ(back.Font()->Color(), clBtnText);
  EXPECT_EQ(back.Font()->Style(), TFontStyles({fsBold}));
  EXPECT_EQ(back.Font()->Charset(), win::RUSSIAN_CHARSET);
  EXPECT_EQ(back.Brush()->Color(), clFuchsia);
  ASSERT_EQ(back.Bitmap()->Width(), 3);
  EXPECT_EQ(PixelAt(*back.Bitmap(), 2, 1), RGB(200, 100, 0));
  EXPECT_EQ(PixelAt(*back.Bitmap(), 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(back.Jpeg()->Width(), 16);
  EXPECT_TRUE(back.Jpeg()->Grayscale());
  ASSERT_NE(dynamic_cast<TBitmap*>(back.Picture()->Graphic()), nullptr);
  // The width of 5 belongs to the BMP fixture, so it shows the stored bytes were decoded and not
  // just the class recreated.
  EXPECT_EQ(back.Picture()->Width(), 5);

  // Writing the read-back holder must give identical text, so nothing is lost, reordered or
  // re-encoded between a read and a write.
  EXPECT_EQ(WriteComponentLayout(&back), text);
}

// With every graphic empty no "Data" property appears at all, so empty images add nothing to a
// layout.
TEST(GraphicsLayout, EmptyImagesAreNotWritten) {
  TGraphicsHolder holder(nullptr);
  const std::string text = WriteComponentLayout(&holder);
  EXPECT_EQ(text.find("Data"), std::string::npos) << text;
}
