/*
 * Gives each test its own scratch folder and helpers that write, read and test files by name
 * inside it, building paths as the folder, "/" and the name. mkdtemp creates the folder, and
 * removal ignores errors.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

class TempDir {
 public:
  // mkdtemp fills in XXXXXX in place, so pattern then holds the new name; on failure FPath is left
  // empty.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fwcore-XXXXXX").string();
    FPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  const std::string& Path() const { return FPath; }
  std::string File(const std::string& name) const { return FPath + "/" + name; }

  // Binary mode keeps CR, LF and NUL bytes as given, and an existing file is truncated.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads back as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

 private:
  std::string FPath;
};
