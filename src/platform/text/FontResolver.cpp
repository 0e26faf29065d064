#include "platform/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace win {

namespace {

// Only ASCII A to Z are folded. UTF-8 lead and continuation bytes are 0x80 or above and pass
// unchanged, so non-Latin names compare byte for byte.
std::string FoldCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return s;
}

// name must already be folded, because ResolveUncached compares it with the folded request by
// plain string equality.
struct Substitute {
  const char* name;  // folded
  const char* family;
  FontGenre genre;
};

// Faces of the original platform and their stand-ins. The UI faces all go to
// Liberation Sans: it shares Arial's advance widths, which are the closest to
// the bitmap UI font that laid out the program's forms.
constexpr Substitute kSubstitutes[] = {
    {"", "Liberation Sans", FontGenre::Sans},
    {"ms sans serif", "Liberation Sans", FontGenre::Sans},
    {"microsoft sans serif", "Liberation Sans", FontGenre::Sans},
    {"ms shell dlg", "Liberation Sans", FontGenre::Sans},
    {"ms shell dlg 2", "Liberation Sans", FontGenre::Sans},
    {"tahoma", "Liberation Sans", FontGenre::Sans},
    {"segoe ui", "Liberation Sans", FontGenre::Sans},
    {"arial", "Liberation Sans", FontGenre::Sans},
    {"helvetica", "Liberation Sans", FontGenre::Sans},
    {"system", "Liberation Sans", FontGenre::Sans},
    {"courier new", "Liberation Mono", FontGenre::Mono},
    {"courier", "Liberation Mono", FontGenre::Mono},
    {"fixed", "Liberation Mono", FontGenre::Mono},
    {"fixedsys", "Liberation Mono", FontGenre::Mono},
    {"terminal", "Liberation Mono", FontGenre::Mono},
    {"lucida console", "Liberation Mono", FontGenre::Mono},
    {"times new roman", "Liberation Serif", FontGenre::Serif},
    {"times", "Liberation Serif", FontGenre::Serif},
    {"ms serif", "Liberation Serif", FontGenre::Serif},
};

struct Match {
  std::string file;
  int index = 0;
  std::vector<std::string> families;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// The function-local static runs FcInit once. A failure is remembered as well, so every later
// resolution returns an empty ResolvedFont without retrying.
bool EnsureFontconfig() {
  static const bool ok = [] {
    if (FcInit() != FcTrue) return false;
    std::atexit(FcFini);  // nothing of fontconfig's is kept past a resolution
    return true;
  }();
  return ok;
}

// fontconfig always answers with its best guess; the caller decides whether
// the guess is the family it asked for.
bool MatchPattern(FcPattern* pattern, bool bold, bool italic, Match& out) {
  // Takes ownership of pattern: it is destroyed below whether or not a match is found, so callers
  // must not touch it afterwards.
  if (!pattern) return false;
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Outline fonts only: the rasteriser scales and anti-aliases every face.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Configuration aliases and then library defaults fill in what the pattern leaves open; matching
  // without them would compare an incomplete pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    // The file name is copied into a std::string here, because strings fetched from match belong
    // to it and die with FcPatternDestroy below.
    out.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &out.slant);
    FcChar8* family = nullptr;
    // Collects every family name the file declares, so MatchFamily can accept any of them.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      out.families.push_back(reinterpret_cast<const char*>(family));
  }
  FcPatternDestroy(match);
  return ok;
}

// Succeeds only when the file fontconfig picked really carries the requested family, compared
// case-insensitively. For an uninstalled name, fontconfig may return some other face, which fills
// out, but the result is still false.
bool MatchFamily(const std::string& family, bool bold, bool italic, Match& out) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!MatchPattern(pattern, bold, italic, out)) return false;
  const std::string folded = FoldCase(family);
  return std::any_of(out.families.begin(), out.families.end(),
                     [&](const std::string& f) { return FoldCase(f) == folded; });
}

ResolvedFont FromMatch(const Match& m, bool bold, bool italic, FontGenre genre, std::string reported) {
  ResolvedFont r;
  r.file = m.file;
  r.index = m.index;
  r.family = m.families.empty() ? std::string() : m.families.front();
  // An empty reported name falls back to the family the file holds, as on the Cyrillic fallback
  // route.
  r.reportedName = reported.empty() ? r.family : std::move(reported);
  r.genre = genre;
  // Example: a bold request that lands on a regular file (weight 80) sets synthetic bold, while a
  // bold file (weight 200) does not, since only weights below demibold count as light.
  r.syntheticBold = bold && m.weight < FC_WEIGHT_DEMIBOLD;
  // Any slant other than roman, italic or oblique, counts as already slanted.
  r.syntheticItalic = italic && m.slant == FC_SLANT_ROMAN;
  return r;
}

ResolvedFont ResolveUncached(const std::string& face, bool bold, bool italic) {
  if (!EnsureFontconfig()) return {};
  const std::string folded = FoldCase(face);
  Match m;
  for (const Substitute& s : kSubstitutes) {
    if (folded != s.name) continue;
    if (MatchFamily(s.family, bold, italic, m))
      return FromMatch(m, bold, italic, s.genre, face.empty() ? std::string(s.family) : face);
    break;  // the stand-in is not installed: fall through to the Cyrillic sans
  }
  // The Match is reset before each route because a failed MatchFamily may already have filled it.
  m = Match{};
  // A name outside the table is tried as itself with genre Other, so GetTextMetrics takes the
  // family bits from the caller's LOGFONT.
  if (!face.empty() && MatchFamily(face, bold, italic, m)) return FromMatch(m, bold, italic, FontGenre::Other, face);
  m = Match{};
  if (MatchPattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ru")), bold, italic, m))
    return FromMatch(m, bold, italic, FontGenre::Sans, std::string());
  return {};
}

}  // namespace

// Keys fold the name, so differently cased spellings share one entry, and the first caller's
// spelling becomes reportedName for all of them. The returned reference stays valid because
// std::map never moves nodes on insertion.
const ResolvedFont& FontResolver::Resolve(const std::string& face, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, ResolvedFont> cache;
  auto key = std::make_tuple(FoldCase(face), bold, italic);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, ResolveUncached(face, bold, italic)).first;
  return it->second;
}

}  // namespace win
