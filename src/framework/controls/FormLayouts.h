#pragma once
// The stored layouts of form classes, registered by class name the way a
// program carries its forms' resources. A form reads the layouts of its class
// and its ancestors after construction (TCustomForm::AfterConstruction).
#include <string>

#include "framework/core/TComponent.h"

// Registers (or replaces) the layout text of a class.
void RegisterFormLayout(const std::string& className, std::string layoutText);
void UnregisterFormLayout(const std::string& className);
// The layout text of a class; nullptr when none is registered.
const std::string* FindFormLayout(const std::string& className);
// Reads into `instance` the layouts of its class and of its ancestors up to,
// not including, `rootAncestor`, the ancestors' first. Returns whether there
// was any. Errors of the layout propagate (EReadError and kin).
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);
