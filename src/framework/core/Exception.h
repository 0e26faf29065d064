#pragma once
// The framework's exception classes and the texts it raises them with.
//
// Every error of the framework is an Exception carrying a message text; the
// application's default handling shows that text to the user, so the texts
// below are fixed and used exactly as they stand.
#include <exception>
#include <initializer_list>
#include <string>

#include "framework/core/Format.h"

// clang-format off
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted list";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidPropertyValue = "Invalid property value";
inline constexpr const char* SUnknownProperty = "Property %s does not exist";
inline constexpr const char* SIniFileWriteError = "Unable to write to %s";
inline constexpr const char* SInvalidImage = "Invalid stream format";
inline constexpr const char* SClassNotFound = "Class %s not found";
inline constexpr const char* SPropertyException = "Error reading %s.%s: %s";
inline constexpr const char* SAssignError = "Cannot assign a %s to a %s.";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SAnsiLineError = "Line %d holds characters that code page 1251 cannot represent";
inline constexpr const char* SAnsiFileLineError =
    "Cannot write \"%s\": line %d holds characters that code page 1251 cannot represent";
// clang-format on

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  // Formats the message as Format(fmt, args) does.
  Exception(const std::string& fmt, std::initializer_list<TVarRec> args) : FMessage(Format(fmt, args)) {}

  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

#define UG_EXCEPTION(Name, Base) \
  class Name : public Base {     \
   public:                       \
    using Base::Base;            \
  }

// Raised to leave a handler silently: the application's default handling
// shows nothing for it.
UG_EXCEPTION(EAbort, Exception);
UG_EXCEPTION(EConvertError, Exception);
UG_EXCEPTION(EEncodingError, Exception);
UG_EXCEPTION(EInOutError, Exception);
UG_EXCEPTION(EListError, Exception);
UG_EXCEPTION(EStringListError, Exception);
UG_EXCEPTION(EComponentError, Exception);
UG_EXCEPTION(EPropertyError, Exception);
UG_EXCEPTION(EIniFileException, Exception);

UG_EXCEPTION(EStreamError, Exception);
UG_EXCEPTION(EFileStreamError, EStreamError);
UG_EXCEPTION(EFOpenError, EFileStreamError);
UG_EXCEPTION(EFCreateError, EFileStreamError);
UG_EXCEPTION(EFilerError, EStreamError);
UG_EXCEPTION(EWriteError, EFilerError);
UG_EXCEPTION(EClassNotFound, EFilerError);

// A layout that cannot be read. Line is the 1-based line of the layout text
// the error was found on, 0 when it is not known.
class EReadError : public EFilerError {
 public:
  using EFilerError::EFilerError;
  EReadError(std::string message, int line) : EFilerError(std::move(message)), FLine(line) {}
  int Line() const { return FLine; }

 private:
  int FLine = 0;
};

// A layout text that breaks the syntax; the message ends in " on line N".
UG_EXCEPTION(EParserError, EReadError);

#undef UG_EXCEPTION

// Raises EAbort.
[[noreturn]] void Abort();
