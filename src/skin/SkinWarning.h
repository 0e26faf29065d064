#pragma once
// The skin engine's one warning box: modal, OK button, warning icon, empty
// caption, owned by the application's window when there is an application.
#include <functional>
#include <string>

void ShowSkinWarning(const std::string& text);

// Tests replace the box with a function of their own (an empty one restores
// the box); returns the function it replaces.
using TSkinWarningHandler = std::function<void(const std::string& text)>;
TSkinWarningHandler SetSkinWarningHandler(TSkinWarningHandler handler);
