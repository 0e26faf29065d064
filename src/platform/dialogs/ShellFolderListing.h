#pragma once
// What the shell dialogs read of the file system: folder listings, file-name
// patterns and path arithmetic. Nothing here throws; an unreadable folder
// lists as empty.
#include <string>
#include <string_view>
#include <vector>

namespace win::shell {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

// The entries of a folder: sub-folders first, then files, each group sorted
// by name without regard to case. Hidden (dot) entries are left out unless
// asked for. False (and nothing listed) when the folder cannot be read.
bool ListFolder(const std::string& path, bool foldersOnly, bool showHidden, std::vector<FolderEntry>& out);
// Whether the folder has at least one (non-hidden) sub-folder; an unreadable
// folder answers true, since only opening it can tell.
bool MayHaveSubfolders(const std::string& path);

// Patterns of a filter: "*.db*", several separated by ";". "*" and "?" match
// without regard to case; "*.*" also matches names without a dot.
std::vector<std::string> SplitPatterns(std::string_view patterns);
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool MatchesAny(std::string_view name, const std::vector<std::string>& patterns);
bool HasWildcards(std::string_view text);

// Paths: "/" separated, absolute.
std::string NormalizePath(const std::string& path);  // "\" becomes "/"; "." and ".." resolved; no trailing "/"
std::string JoinPath(const std::string& folder, const std::string& name);
std::string ParentPath(const std::string& path);     // "/" stays "/"
std::string LastComponent(const std::string& path);  // "/" for the root
std::vector<std::string> Ancestors(const std::string& path);  // "/", "/a", "/a/b" for "/a/b"
std::string HomeFolder();
std::string CurrentFolder();

}  // namespace win::shell
