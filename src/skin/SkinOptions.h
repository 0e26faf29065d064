#pragma once
// TvlSkinOptions: an options file read once into sections and keys, with the
// reads the skin loader needs: lenient and strict integers, texts, and the
// PARENTCLASS inheritance of ReadIntInherited / ReadStrInherited.
//
// The file's syntax is the framework's TMemIniFile's, read into sections and
// keys indexed by name, so that the thousands of reads of one load cost a
// hash lookup each instead of a search through the text. Keys and values are
// views into the options' own copy of the text, which never moves.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skin/SkinTables.h"
#include "skin/TvlNameIndex.h"

class TMemIniFile;
class TStrings;

// Inheritance chains longer than this are taken as cycles (A -> B -> A):
// the read then gives the default instead of recursing forever.
inline constexpr int kMaxParentClassDepth = 32;

class TvlSkinOptions {
 public:
  struct TKeyValue {
    std::string_view Key;
    std::string_view Value;
  };

  explicit TvlSkinOptions(TMemIniFile& ini);
  // Lines of INI text, read with TMemIniFile's rules.
  explicit TvlSkinOptions(const TStrings& lines);
  // A whole INI text (UTF-8), split into lines as the framework's string
  // lists split a text.
  static TvlSkinOptions FromText(std::string text);

  // Every section of the file in file order, duplicates included. A later
  // duplicate's keys are the first section's: reads only ever see those.
  int SectionCount() const { return static_cast<int>(FOrder.size()); }
  const std::string& SectionName(int index) const { return FOrder[static_cast<std::size_t>(index)].Name; }
  const std::vector<TKeyValue>& SectionKeys(int index) const;
  bool SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal, or hexadecimal after "$" / "0x"; anything else gives `def`.
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
  // The text (or `defText` when the key is missing) must be an integer, else
  // EConvertError.
  std::int32_t ReadStrictInteger(const std::string& section, const std::string& key,
                                 const std::string& defText) const;
  // With "." as the decimal separator whatever the locale.
  double ReadFloat(const std::string& section, const std::string& key, double def) const;

  // The integer of the key, or, when it is missing, not an integer or -1,
  // that of the PARENTCLASS section (recursively); `def` when none has one.
  std::int32_t ReadIntInherited(const std::string& section, const std::string& key, std::int32_t def) const;
  // The text of the key, or the parent's when missing; `def` when none has one.
  std::string ReadStrInherited(const std::string& section, const std::string& key, const std::string& def) const;
  // ReadStrInherited(section, key, "FALSE"), true exactly for "TRUE" in any case.
  bool ReadBoolInherited(const std::string& section, const std::string& key) const;

  // The same reads by the number of a section and of a key name, for a
  // caller that reads the same keys of many sections. -1 stands for a
  // section or key that the file does not have.
  int SectionIndex(const std::string& section) const;
  int KeyId(const std::string& key) const;
  // The section's own value, nullptr when it has none.
  const std::string_view* FindId(int section, int keyId) const;
  std::int32_t ReadIntInherited(int section, int keyId, std::int32_t def) const;
  std::string ReadStrInherited(int section, int keyId, const std::string& def) const;
  bool ReadBoolInherited(int section, int keyId) const;

 private:
  struct TSection {
    std::string Name;
    std::vector<TKeyValue> Keys;
    std::vector<int> FirstKey;  // key number -> index in Keys of its first occurrence, -1 for none
    int Parent = -1;  // the PARENTCLASS section, -1 when there is none (or it is itself)
  };
  struct TOrderEntry {
    std::string Name;
    std::size_t Section;
  };
  TvlSkinOptions() = default;
  // Reads the lines of FText.
  void Parse();
  void AddLine(std::string_view line);
  // The first value up the PARENTCLASS chain that is not "?".
  const std::string_view* FindInherited(int section, int keyId) const;
  void ResolveParents();
  const TSection* FindSection(const std::string& name) const;

  std::unique_ptr<std::string> FText = std::make_unique<std::string>();
  std::vector<TSection> FSections;
  std::vector<TOrderEntry> FOrder;
  TvlNameIndex FByName;  // upper-cased name -> index in FSections
  TvlNameIndex FKeyIds;  // upper-cased key name -> key number
  int FCurrent = -1;                                      // the section lines are added to
  std::string FScratch;                                   // a name being folded, kept for its buffer
};

// Gradient text: groups of five ";"-separated fields (Color1, Color2, Percent,
// Mode, unused); empty fields are skipped and a last incomplete group dropped.
// Percent is limited to 0..100. A field of a counted group that is not an
// integer raises EConvertError. "N/A" and "" give no stops.
TsGradArray ParseGradientData(const std::string& text);
