#pragma once
// TExecuteFile: opens a file through the shell and turns every launch failure
// the shell reports into an Exception with a Russian message, so that the
// application's default handling shows it to the user.
#include <optional>
#include <string>

#include "framework/core/TComponent.h"

class TExecuteFile : public TComponent {
  UG_CLASS(TExecuteFile, TComponent)

  explicit TExecuteFile(TComponent* owner) : TComponent(owner) {}

  // Opens `fileName` with the verb "open" in the folder that holds it, without
  // waiting. Returns the shell's result when it is not a listed failure
  // (above 32 on success); raises Exception for a listed one.
  int Execute(const std::string& fileName, const std::string& params);

  // The message of a listed shell result, nothing for any other value.
  static std::optional<std::string> FailureMessage(int shellResult);
};
