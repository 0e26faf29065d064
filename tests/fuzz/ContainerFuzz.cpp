// libFuzzer target: any bytes as a packed skin container. The reader must
// raise an exception or succeed, never crash, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/Exception.h"
#include "framework/core/TMemoryStream.h"
#include "skin/SkinWarning.h"
#include "skin/TvlSkinConvertor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (SetSkinWarningHandler([](const std::string&) {}), true);
  (void)quiet;
  TMemoryStream source;
  source.WriteBuffer(data, static_cast<std::int64_t>(size));
  TvlSkinConvertor reader;
  reader.Source = &source;
  try {
    reader.Unpack();
  } catch (const Exception&) {
  }
  reader.Source = nullptr;
  // Whatever was read must be searchable within bounds.
  for (const TvlImageItem& item : reader.Files) (void)reader.FindFile(item.FileName);
  return 0;
}
