/*
 * Implements TIniFile by calling the platform's private profile functions on every read, write and
 * listing, so nothing is held between calls. Section and key lists come back as one NUL-separated
 * buffer, which ReadNameList splits into the target list.
 */
#include "framework/core/TIniFile.h"

#include <vector>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/TStrings.h"
#include "platform/kernel/Kernel.h"

UG_IMPLEMENT_CLASS(TIniFile)
void TIniFile::Publish(TClassBuilder<TIniFile>&) {}

namespace {

// A NUL-separated list from the profile functions (section or key names),
// read with a buffer that grows until the list fits.
void ReadNameList(const char* section, const std::string& fileName, TStrings& strings) {
  std::vector<char> buffer(16384);
  win::DWORD n = 0;
  while (true) {
    n = win::GetPrivateProfileString(section, nullptr, nullptr, buffer.data(), static_cast<win::DWORD>(buffer.size()),
                                     fileName.c_str());
    // When the list does not fit, the profile function returns the buffer size minus 2. A 16384
    // buffer answering 16382 is therefore doubled to 32768. Growth stops at 1<<26 characters, and
    // whatever fits is kept.
    if (n + 2 < buffer.size() || buffer.size() >= (std::size_t{1} << 26)) break;
    buffer.resize(buffer.size() * 2);
  }
  strings.BeginUpdate();
  try {
    strings.Clear();
    std::size_t p = 0;
    // An empty name marks the end, since the platform ends the list with two NULs.
    while (p < n && buffer[p] != '\0') {
      std::string name(buffer.data() + p);
      p += name.size() + 1;
      strings.Add(name);
    }
  } catch (...) {
    // Each BeginUpdate is matched by an EndUpdate, even when Clear or Add throws.
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) {
  char buffer[2048];
  win::DWORD n = win::GetPrivateProfileString(section.c_str(), ident.c_str(), defaultValue.c_str(), buffer,
                                              sizeof buffer, FFileName.c_str());
  // n excludes the terminating NUL, so a value longer than the buffer comes back cut.
  return std::string(buffer, n);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  if (!win::WritePrivateProfileString(section.c_str(), ident.c_str(), value.c_str(), FFileName.c_str()))
    throw EIniFileException(SIniFileWriteError, {FFileName});
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) {
  ReadNameList(section.c_str(), FFileName, strings);
}

void TIniFile::ReadSections(TStrings& strings) { ReadNameList(nullptr, FFileName, strings); }

void TIniFile::ReadSectionValues(const std::string& section, TStrings& strings) {
  // Lists the keys first, then rewrites each entry as key=value, reading each value with its own
  // ReadString call.
  ReadSection(section, strings);
  strings.BeginUpdate();
  try {
    for (int i = 0; i < strings.Count(); ++i) {
      std::string key = strings.Get(i);
      strings.SetStrings(i, key + "=" + ReadString(section, key, ""));
    }
  } catch (...) {
    strings.EndUpdate();
    throw;
  }
  strings.EndUpdate();
}

void TIniFile::EraseSection(const std::string& section) {
  // A null key asks the platform to remove the whole section.
  if (!win::WritePrivateProfileString(section.c_str(), nullptr, nullptr, FFileName.c_str()))
    throw EIniFileException(SIniFileWriteError, {FFileName});
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // A null value removes the key; the result is not checked here.
  win::WritePrivateProfileString(section.c_str(), ident.c_str(), nullptr, FFileName.c_str());
}
