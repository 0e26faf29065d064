/*
 * Renders the window tree as indented text. DumpWindowTree picks the roots, and Dump writes one
 * line per window, then recurses into its children with the indent one level deeper.
 */
#include "platform/user/WindowTreeDump.h"

#include <cstdio>

#include "platform/user/WindowManager.h"

namespace win {

namespace {

void Dump(const Window* w, int depth, std::string& out) {
  const RECT r = WindowRectOnScreen(w);
  // snprintf cuts the id, rectangle and style part off at 159 characters, so a long line cannot
  // overrun the buffer.
  char line[160];
  std::snprintf(line, sizeof line, " id=%ld (%d,%d)-(%d,%d) style=0x%08X", static_cast<long>(w->id),
                static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                static_cast<int>(r.bottom), static_cast<unsigned>(w->style));
  // Each level adds two spaces, so a grandchild's line starts with four.
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += w->cls->name + " \"" + w->text + "\"" + line;
  if (!w->Visible()) out += " hidden";
  if (!w->Enabled()) out += " disabled";
  out += '\n';
  for (const Window* c : w->children) Dump(c, depth + 1, out);
}

}  // namespace

std::string DumpWindowTree(HWND hwnd) {
  std::string out;
  if (!hwnd) {
    for (const Window* t : Desktop()->children)
      if (!t->messageOnly) Dump(t, 0, out);
    return out;
  }
  // An unknown handle gives an empty string.
  if (Window* w = GetWindowObject(hwnd)) Dump(w, 0, out);
  return out;
}

}  // namespace win
