/*
 * Builds and reads the packed skin container: a four-byte magic and a 32-bit member count, then
 * for each member the name length, the name, the uncompressed size and a zlib stream whose length
 * is not stored. PackingOrder picks the files and their order, and PackFolder writes them.
 * ListContainer finds where each member ends by inflating it. LayoutDataBlock renders the bytes as
 * layout text.
 */
#include "Container.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <zlib.h>

#include "framework/core/Exception.h"
#include "framework/core/LayoutText.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TMemoryStream.h"
#include "skin/TvlDecompressionStream.h"
#include "skin/TvlSkinConvertor.h"

namespace fs = std::filesystem;

std::vector<std::string> PackingOrder(const std::string& folder, const std::vector<std::string>& order) {
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && !name.starts_with(".")) files.push_back(name);
  }
  // Sorting is by byte value, so upper-case names come before lower-case ones.
  std::sort(files.begin(), files.end());
  std::vector<std::string> result;
  // take moves the first match from files to result, so a name listed twice in order is not found
  // the second time and throws.
  auto take = [&](const std::string& name, bool ignoreCase) {
    auto it = std::find_if(files.begin(), files.end(), [&](const std::string& f) {
      return ignoreCase ? SameText(f, name) : f == name;
    });
    if (it == files.end()) return false;
    result.push_back(*it);
    files.erase(it);
    return true;
  };
  for (const std::string& name : order)
    if (!take(name, false)) throw std::runtime_error("no file \"" + name + "\" in " + folder);
  // Options.dat is optional and matched ignoring case, and the file keeps its own spelling in the
  // result.
  take("Options.dat", true);
  result.insert(result.end(), files.begin(), files.end());
  return result;
}

std::string PackFolder(const std::string& folder, const std::vector<std::string>& members) {
  TMemoryStream out;
  out.WriteBytes(std::string(kSkinContainerMagic, 4));
  out.WriteInt32(static_cast<std::int32_t>(members.size()));
  for (const std::string& name : members) {
    TMemoryStream file;
    file.LoadFromFile((fs::path(folder) / name).string());
    const std::string data = file.DataString();
    // compressBound gives zlib's worst case, so compress2 cannot run out of room; the buffer is
    // then cut to the real size.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::string packed(packedSize, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                       Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) throw std::runtime_error(name + ": " + zError(rc));
    packed.resize(packedSize);
    out.WriteInt32(static_cast<std::int32_t>(name.size()));
    out.WriteBytes(name);
    out.WriteInt32(static_cast<std::int32_t>(data.size()));
    out.WriteBytes(packed);
  }
  return out.DataString();
}

std::vector<TMemberInfo> ListContainer(const std::string& bytes) {
  TMemoryStream src;
  src.WriteBytes(bytes);
  src.SetPosition(0);
  // Reading at most Size() bytes makes an input shorter than 4 bytes fail the comparison instead
  // of reading past the end.
  if (src.ReadBytes(std::min<std::int64_t>(4, src.Size())) != std::string(kSkinContainerMagic, 4))
    throw std::runtime_error(SNotPackedSkin);
  // A count of zero or below gives an empty list.
  const std::int32_t count = src.ReadInt32();
  std::vector<TMemberInfo> members;
  for (std::int32_t i = 0; i < count; ++i) {
    TMemberInfo m;
    const std::int32_t length = src.ReadInt32();
    if (length < 0 || length > src.Size() - src.Position()) throw EReadError(SReadError);
    m.Name = src.ReadBytes(length);
    m.Size = src.ReadInt32();
    const std::int64_t start = src.Position();
    TvlDecompressionStream z(src);
    std::vector<char> buffer(65536);
    std::int64_t produced = 0;
    while (std::int64_t n = z.Read(buffer.data(), static_cast<std::int64_t>(buffer.size()))) produced += n;
    if (!z.Ended() || produced != m.Size) throw EReadError(SReadError);
    // The packed length is measured by how far src moved while the member was inflated.
    m.CompressedSize = src.Position() - start;
    members.push_back(std::move(m));
  }
  return members;
}

std::string LayoutDataBlock(const std::string& bytes) {
  // The same tree the main window's layout has around the stored skin, so
  // that the block comes out exactly as the layout writer prints it there.
  TLayoutObject form;
  form.Name = "Form1";
  form.ClassName = "TForm1";
  TLayoutObject manager;
  manager.Name = "sSkinManager1";
  manager.ClassName = "TsSkinManager";
  TLayoutValue skins;
  skins.Kind = TLayoutValue::lvCollection;
  skins.Items.push_back({TLayoutProperty{"Data", TLayoutValue::Binary(bytes), 0}});
  manager.Properties.push_back({"InternalSkins", skins, 0});
  form.Children.push_back(manager);
  const std::string text = LayoutToText(form);
  // The block runs from the start of the line holding "Data = {" through the first closing brace
  // after it, so it keeps its indentation.
  const std::size_t from = text.rfind('\n', text.find("Data = {")) + 1;
  const std::size_t to = text.find('}', from) + 1;
  return text.substr(from, to - from) + "\n";
}
