#pragma once
// Which font file draws a face name on this machine.
//
// The program asks for the faces of the platform it was written for. Those
// with a metric twin in the Liberation family go to that twin (their widths
// are what the stored layouts were measured with); any other face that
// fontconfig knows draws itself; an absent face falls back to a sans face that
// covers Cyrillic, so Russian captions never turn into boxes.
#include <string>

namespace win {

enum class FontGenre { Sans, Serif, Mono, Other };

struct ResolvedFont {
  std::string file;         // empty when fontconfig found nothing at all
  int index = 0;            // face index inside the file
  std::string family;       // the family that the file holds
  std::string reportedName; // what GetTextFace answers
  FontGenre genre = FontGenre::Other;
  bool syntheticBold = false;    // bold asked for, the file is regular
  bool syntheticItalic = false;  // italic asked for, the file is upright
};

class FontResolver {
 public:
  // Results are cached per (name, bold, italic); the cache lives as long as the process.
  static const ResolvedFont& Resolve(const std::string& face, bool bold, bool italic);
};

}  // namespace win
