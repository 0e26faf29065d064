/*
 * Provides the root class description, named "TObject" with no ancestor, and name queries made
 * through ClassType; ClassNameIs ignores case.
 */
#include "framework/core/TObject.h"

#include "framework/core/SysUtils.h"

TClass TObject::StaticClass() {
  static const TClassInfo info("TObject", nullptr);
  return &info;
}

std::string TObject::ClassName() const { return ClassType()->Name(); }
bool TObject::ClassNameIs(std::string_view name) const { return SameText(ClassType()->Name(), name); }
bool TObject::InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
