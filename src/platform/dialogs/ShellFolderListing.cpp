// Folder listings, file-name patterns and paths for the shell dialogs.
#include "platform/dialogs/ShellFolderListing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/text/Utf8.h"

namespace win::shell {
namespace {

// Lowers ASCII capitals and the Cyrillic capitals U+0400–U+042F to their small forms. For example,
// 'Q' (0x51) becomes 'q' (0x71), U+0410 becomes U+0430 (+32), and U+0401 becomes U+0451 (+80).
// Every other code point is returned unchanged.
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Decodes the UTF-8 first so that folding, comparing and wildcard matching all work per code point
// rather than per byte.
std::u32string Folded(std::string_view text) {
  std::u32string out = DecodeUtf8(text);
  for (char32_t& c : out) c = Fold(c);
  return out;
}

// Orders by folded name. Names that fold equal, such as "README" and "readme", fall back to byte
// order, so their relative order does not depend on the directory's order.
bool LessNoCase(const FolderEntry& a, const FolderEntry& b) {
  const std::u32string fa = Folded(a.name), fb = Folded(b.name);
  return fa != fb ? fa < fb : a.name < b.name;
}

// Trusts d_type when it names a directory or any other known non-link type. For links and unknown
// types it stats the joined path, which follows a link, so a link to a folder counts as a folder.
// A failed stat, such as for a dangling link, counts as a file.
bool IsFolder(const std::string& folder, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st;
  return ::stat(JoinPath(folder, entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Matches with "*" and "?" over code points, iteratively with one backtrack point.
bool Match(const std::u32string& name, const std::u32string& pattern) {
  // star is the position of the last '*' seen, and mark is the name position it has absorbed up
  // to. Tracing "abc" against "a*c": 'a' matches, then '*' sets star=1 and mark=1. 'c' fails
  // against 'b', so p becomes 2 and n becomes 2, and 'c' matches.
  std::size_t n = 0, p = 0, star = std::u32string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      mark = n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

}  // namespace

// out is cleared before the open, so a folder that cannot be read leaves it empty. Folders and
// files are gathered apart and sorted apart, then joined with folders first.
bool ListFolder(const std::string& path, bool foldersOnly, bool showHidden, std::vector<FolderEntry>& out) {
  out.clear();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  std::vector<FolderEntry> folders, files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!showHidden && name[0] == '.') continue;
    const bool folder = IsFolder(path, entry);
    // foldersOnly drops only files; folders are always kept.
    if (folder)
      folders.push_back({name, true});
    else if (!foldersOnly)
      files.push_back({name, false});
  }
  ::closedir(dir);
  std::sort(folders.begin(), folders.end(), LessNoCase);
  std::sort(files.begin(), files.end(), LessNoCase);
  out = std::move(folders);
  out.insert(out.end(), files.begin(), files.end());
  return true;
}

// Stops at the first sub-folder or after 4096 entries. When the limit is reached without finding a
// folder, the answer is false.
bool MayHaveSubfolders(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return true;
  bool found = false;
  // A huge folder is not read to its end just to draw a button.
  for (int seen = 0; !found && seen < 4096; ++seen) {
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string name = entry->d_name;
    // Unlike ListFolder, every dot entry is skipped here, which also covers "." and "..".
    if (name.empty() || name[0] == '.') continue;
    found = IsFolder(path, entry);
  }
  ::closedir(dir);
  return found;
}

// Splits on ';', trims spaces and tabs, and drops pieces left empty. For example, " *.txt ; ;*.db"
// gives "*.txt" and "*.db".
std::vector<std::string> SplitPatterns(std::string_view patterns) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The loop runs while start <= size, so the piece after the last ';' is read: with no ';' left,
  // end is size and start becomes size + 1. Empty input gives one empty piece, and so an empty
  // list.
  while (start <= patterns.size()) {
    const std::size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string part(patterns.substr(start, end - start));
    const auto first = part.find_first_not_of(" \t");
    const auto last = part.find_last_not_of(" \t");
    if (first != std::string::npos) out.push_back(part.substr(first, last - first + 1));
    start = end + 1;
  }
  return out;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // The generic matcher would demand a literal '.' for "*.*", so both forms short-circuit to
  // accept names without a dot.
  if (pattern == "*.*" || pattern == "*") return true;
  return Match(Folded(name), Folded(pattern));
}

bool MatchesAny(std::string_view name, const std::vector<std::string>& patterns) {
  // An empty list of patterns accepts every name.
  if (patterns.empty()) return true;
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return MatchesPattern(name, p); });
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// Relative input is anchored at the current folder before resolving. For example, "a\..\b/./c"
// with the current folder "/home" becomes "/home/a/../b/./c", and then "/home/b/c". A ".." at the
// root is dropped.
std::string NormalizePath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || p[0] != '/') p = JoinPath(CurrentFolder(), p);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= p.size()) {
    const std::size_t end = std::min(p.find('/', start), p.size());
    const std::string part = p.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  // When nothing is left, such as for "/.." or "//", the result is the root.
  return out.empty() ? "/" : out;
}

// Adds no second slash when the folder already ends in one, so "/" and "etc" give "/etc". An empty
// folder returns the name as it is.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Cuts at the last slash: "/a/b" gives "/a", while "/a" and "a" both give "/". A trailing slash is
// not stripped, so "/a/" gives "/a".
std::string ParentPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// A name without any slash is returned whole; "/a/b" gives "b".
std::string LastComponent(const std::string& path) {
  if (path == "/" || path.empty()) return "/";
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Scanning starts at index 1 to step over the leading '/'. Each later slash ends one prefix, and
// the whole path is the last prefix. "/" yields only "/".
std::vector<std::string> Ancestors(const std::string& path) {
  std::vector<std::string> out{"/"};
  std::size_t at = 1;
  while (at < path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    out.push_back(path.substr(0, end));
    at = end + 1;
  }
  return out;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives the root.
  if (home && *home) return NormalizePath(home);
  return "/";
}

std::string CurrentFolder() {
  char buffer[4096];
  // When getcwd fails, for example when the path does not fit the 4096-byte buffer, the root is
  // returned instead.
  if (::getcwd(buffer, sizeof buffer)) return buffer;
  return "/";
}

}  // namespace win::shell
