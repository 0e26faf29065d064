/*
 * Keeps layout texts in a process-wide map keyed by the upper-cased class name, so lookups ignore
 * case.
 */
#include "framework/controls/FormLayouts.h"

#include <map>
#include <vector>

#include "framework/core/Layout.h"
#include "framework/core/SysUtils.h"

namespace {
// Class names compare without regard to case, as the class registry's do.
std::map<std::string, std::string>& Layouts() {
  static std::map<std::string, std::string> layouts;
  return layouts;
}
std::string Key(const std::string& className) { return UpperCase(className); }
}  // namespace

void RegisterFormLayout(const std::string& className, std::string layoutText) {
  Layouts()[Key(className)] = std::move(layoutText);
}

void UnregisterFormLayout(const std::string& className) { Layouts().erase(Key(className)); }

const std::string* FindFormLayout(const std::string& className) {
  auto it = Layouts().find(Key(className));
  return it == Layouts().end() ? nullptr : &it->second;
}

// The walk goes from the instance's class upward and stops before rootAncestor. The texts are then
// read in reverse, so an ancestor's layout is applied first and a descendant's layout can override
// it.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  std::vector<const std::string*> texts;
  for (TClass cls = instance->ClassType(); cls != nullptr && cls != rootAncestor; cls = cls->Parent())
    if (const std::string* text = FindFormLayout(cls->Name())) texts.push_back(text);
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) ReadComponentLayout(instance, **it);
  return !texts.empty();
}
