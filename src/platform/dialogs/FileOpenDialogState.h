#pragma once
// The open dialog's state and its parts that are not about behaviour: the
// template, the layout, the drawing of the "Look in" items and the details
// columns (FileOpenDialogLayout.cpp).
#include <string>
#include <vector>

#include "platform/dialogs/CommonDialogs.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ShellFolderListing.h"

namespace win::ofn {

struct Filter {
  std::string name;
  std::string patterns;
};

struct OpenDialogState {
  DWORD flags = 0;
  std::string title;
  std::string defaultExtension;
  std::vector<Filter> filters;
  int filterIndex = 0;                         // 0-based
  std::vector<std::string> overridePatterns;   // typed wildcards, until another type is chosen
  std::string folder;                          // shown now
  std::string initialName;
  std::vector<shell::FolderEntry> entries;     // the list's items, by lParam
  std::string result;
  bool readOnly = false;
  POINT minimumSize;
};

DialogTemplate OpenDialogTemplate(const OpenDialogState& s);
// Buttons of the tool bar, images of the list, the filter names, the read-only box.
void SetUpOpenDialogControls(HWND dlg, const OpenDialogState& s);
// Places the children for a client area of cx by cy.
void LayOutOpenDialog(HWND dlg, int cx, int cy);
// "Look in" items: indented by depth with a folder (or drive) image.
void DrawLookInItem(const OpenDialogState& s, const DRAWITEMSTRUCT* dis);
// The size, type and date columns of an item in the details view.
void FillDetails(HWND list, const OpenDialogState& s, int index);

}  // namespace win::ofn
