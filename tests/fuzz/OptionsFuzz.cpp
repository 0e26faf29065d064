// libFuzzer target: any bytes as the Options.dat of a skin that also holds a
// master image, a bitmap and two JPEGs; the whole load runs through the skin
// manager, followed by every lookup. A conversion error is fine; a crash, an
// out-of-bounds read or a hang is not.
#include <cstddef>
#include <cstdint>
#include <string>

#include <zlib.h>

#include "framework/core/Exception.h"
#include "framework/core/TMemoryStream.h"
#include "framework/graphics/TBitmap.h"
#include "framework/graphics/TJPEGImage.h"
#include "skin/SkinWarning.h"
#include "skin/TsSkinManager.h"
#include "skin/TvlSkinConvertor.h"

namespace {

// Uses TBitmap's own writer, so the skin loader gets bytes its bitmap reader accepts.
std::string Bmp(int w, int h) {
  TBitmap bmp(w, h, pf24bit);
  TMemoryStream s;
  bmp.SaveToStream(&s);
  return s.DataString();
}

// A blank bitmap compressed by TJPEGImage gives a JPEG member that the loader can decode.
std::string Jpeg(int w, int h) {
  TBitmap bmp(w, h, pf24bit);
  TJPEGImage jpeg;
  jpeg.Assign(&bmp);
  TMemoryStream s;
  jpeg.SaveToStream(&s);
  return s.DataString();
}

// Record layout: name length, name bytes, uncompressed length, then the zlib data with no stored
// compressed length. compressBound sizes the buffer for the worst case; compress2 sets size to the
// real length and z is trimmed to it.
void AddMember(TMemoryStream& out, const std::string& name, const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
  z.resize(size);
  out.WriteInt32(static_cast<std::int32_t>(name.size()));
  out.WriteBytes(name);
  out.WriteInt32(static_cast<std::int32_t>(data.size()));
  out.WriteBytes(z);
}

// The members after the options file, compressed once.
const std::string& Images() {
  // A static local built on the first call, so all later fuzz inputs reuse the same compressed
  // bytes and pay the compression once.
  static const std::string images = [] {
    TMemoryStream s;
    AddMember(s, "MASTER.BMP", Bmp(64, 64));
    AddMember(s, "X.BMP", Bmp(30, 12));
    AddMember(s, "P.JPG", Jpeg(20, 20));
    AddMember(s, "BIG.JPG", Jpeg(300, 300));
    return s.DataString();
  }();
  return images;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Installed once through a static initialiser; the empty handler drops skin warnings during
  // fuzzing.
  static const bool quiet = (SetSkinWarningHandler([](const std::string&) {}), true);
  (void)quiet;
  TMemoryStream container;
  // Four magic bytes, then a member count of 5: Options.dat plus the four image members that
  // Images() appends.
  container.WriteBytes(std::string(kSkinContainerMagic, 4));
  container.WriteInt32(5);
  AddMember(container, "Options.dat", std::string(reinterpret_cast<const char*>(data), size));
  container.WriteBytes(Images());

  TsSkinManager manager(nullptr);
  TsStoredSkin* skin = manager.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Fuzz");
  skin->PackedData()->LoadFromStream(container);
  try {
    // The parity of the input length picks a hue offset of 90 or 0, so loads are run both with and
    // without a hue shift.
    manager.SetHueOffset(size % 2 ? 90 : 0);
    manager.SetSkinName("Fuzz");
  } catch (const Exception&) {
    // A conversion error ends this input without running the lookups.
    return 0;
  }
  // Tries every section with every listed property name, including names a section may lack, so
  // the lookups must cope with misses as well as hits.
  for (std::size_t i = 0; i < manager.GeneralData.size(); ++i) {
    const std::string& section = manager.GeneralData[i].SectionName;
    for (const char* prop : {"BORDERSMASK", "GLYPHMASK", "PATTERN", "HOTPATTERN"}) {
      (void)manager.GetMaskIndex(static_cast<int>(i), section, prop);
      (void)manager.GetTextureIndex(static_cast<int>(i), section, prop);
      (void)manager.GetPatternIndex(static_cast<int>(i), section, prop);
    }
  }
  // Each mask that loaded is queried for its four border widths and its size.
  for (int i = 0; i < static_cast<int>(manager.Masks.size()); ++i) {
    (void)manager.MaskWidthLeft(i);
    (void)manager.MaskWidthRight(i);
    (void)manager.MaskWidthTop(i);
    (void)manager.MaskWidthBottom(i);
    (void)manager.MaskSize(i);
  }
  (void)manager.GetGlobalColor();
  (void)manager.GetGlobalFontColor();
  return 0;
}
