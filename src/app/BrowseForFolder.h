#pragma once
// Lets the user choose a folder in the system's folder browser.
#include <string>

// `caption` is shown above the tree; a non-empty `root` (a path) limits the
// tree to that folder; `folder` is preselected when it names an existing
// folder (otherwise it is emptied first) and receives the chosen folder.
// Returns true when a folder was chosen; false on cancel, leaving `folder`.
// Raises Exception when the chosen folder's path cannot be had.
bool BrowseForFolder(const std::string& caption, const std::u16string& root, std::string& folder);
