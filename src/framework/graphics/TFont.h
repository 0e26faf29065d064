#pragma once
// A font description and the platform font made from it.
//
// Height is the platform's: negative for the character height in pixels,
// positive for the cell height. Size is in points at PixelsPerInch (96), so
// Size 8 is Height -11.
#include <string>

#include "framework/core/TSet.h"
#include "framework/graphics/TColor.h"
#include "framework/graphics/TGraphicsObject.h"
#include "platform/core/WinTypes.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = win::BYTE;
UG_ENUM_INFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
UG_ENUM_INFO(TFontPitch, "fpDefault", "fpVariable", "fpFixed");
// The name of the integer constants a layout may write for a charset (DEFAULT_CHARSET).
inline constexpr const char* kFontCharsetIdents = "TFontCharset";

using TFontStyles = TSet<TFontStyle>;

class TFont : public TGraphicsObject {
  UG_CLASS(TFont, TGraphicsObject)

  TFont();
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  void Assign(TPersistent* source) override;

  // The platform font, created at the first request and kept until a change.
  win::HFONT Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  // Takes over the description of an existing platform font (not the handle).
  void SetHandle(win::HFONT font);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int Size() const;
  void SetSize(int value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int value) { FPixelsPerInch = value > 0 ? value : 96; }

  // The platform description the handle is made from.
  win::LOGFONT LogFont() const;

 private:
  // Changes that alter the platform font drop the handle first, so that the
  // owner, told of the change, asks for a new one and never keeps the old.
  void HandleChanged();

  win::HFONT FHandle = nullptr;
  std::string FName;
  int FHeight;
  TColor FColor;
  TFontStyles FStyle;
  TFontCharset FCharset;
  TFontPitch FPitch = fpDefault;
  int FPixelsPerInch = 96;
};
