/*
 * Default Assign, AssignTo and name path for persistent objects. Assign hands the copying to the
 * source's AssignTo.
 */
#include "framework/core/TPersistent.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"

UG_IMPLEMENT_CLASS(TPersistent)
void TPersistent::Publish(TClassBuilder<TPersistent>&) {}

void TPersistent::Assign(TPersistent* source) {
  if (source != nullptr)
    source->AssignTo(this);
  else
    AssignError(nullptr);
}

// When no class overrides this, the error is raised on dest and names both classes.
void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source) {
  std::string sourceName = source != nullptr ? source->ClassName() : "nil";
  throw EConvertError(SAssignError, {sourceName, ClassName()});
}

std::string TPersistent::GetNamePath() {
  std::string path;
  if (TPersistent* owner = GetOwner()) path = owner->GetNamePath();
  // A non-empty owner path is returned as it is; otherwise the result is this object's class name.
  return path.empty() ? ClassName() : path;
}

void TPersistent::DefineProperties(TFiler&) {}
