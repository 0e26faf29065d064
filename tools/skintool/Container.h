#pragma once
// Writing and inspecting packed skin containers for skin authors.
#include <cstdint>
#include <string>
#include <vector>

struct TMemberInfo {
  std::string Name;
  std::int64_t Size = 0;            // uncompressed
  std::int64_t CompressedSize = 0;  // the zlib stream's bytes
};

// The members of a folder in packing order: the names of `order` first (each
// must exist), then "Options.dat", then the other files sorted by name.
// Sub-folders and names starting with "." are left out.
std::vector<std::string> PackingOrder(const std::string& folder, const std::vector<std::string>& order);

// The container of the named files of `folder`, each compressed at zlib's
// default level.
std::string PackFolder(const std::string& folder, const std::vector<std::string>& members);

// Walks a container's members without keeping their data. A wrong magic or
// a damaged member raises an exception naming the problem.
std::vector<TMemberInfo> ListContainer(const std::string& bytes);

// The container as the "Data" property of the stored skin in the main
// window's layout text, indented for its place there.
std::string LayoutDataBlock(const std::string& bytes);
