/*
 * Opens a file through the shell's "open" verb and maps the shell's small error results to
 * messages that are raised as Exception. FailureMessage looks a result up in a fixed table of 33
 * entries. Execute calls it on the shell's result and throws when a message exists. Otherwise it
 * returns that result to the caller.
 */
#include "app/TExecuteFile.h"

#include <array>
#include <cstdint>

#include "framework/controls/TApplication.h"
#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "platform/kernel/Shell.h"
#include "platform/user/User.h"

UG_IMPLEMENT_CLASS(TExecuteFile)
void TExecuteFile::Publish(TClassBuilder<TExecuteFile>&) {}

namespace {

// Indexed by the shell's result 0..32; nullptr: returned to the caller, not raised.
// The texts are the ones users of the program know, spelling included.
constexpr std::array<const char*, 33> kFailureMessages = [] {
  // Unlisted slots stay nullptr, so results such as 0 or 1 have no message and are passed back by
  // Execute rather than raised.
  std::array<const char*, 33> m{};
  m[win::SE_ERR_OOM_RESOURCES] = "Недостаточно памяти или ресурсов.";
  m[win::SE_ERR_FNF] = "Указанный файл не найден.";
  m[win::SE_ERR_PNF] = "Указанный путь не найден.";
  m[win::SE_ERR_ACCESSDENIED] = "Доступ к файлу запрещён.";
  m[win::SE_ERR_OOM] = "Недостаточно памяти для завершения операции.";
  m[win::SE_ERR_BAD_FORMAT] = "Ошибка файла .EXE (не -Win32 .EXE или ошибка в .EXE).";
  m[win::SE_ERR_SHARE] = "Файл используется другим приложением.";
  m[win::SE_ERR_ASSOCINCOMPLETE] = "The filename association is incomplete or invalid.";
  m[win::SE_ERR_DDETIMEOUT] = "DDE транзакция не может быть завершина из-за тайм-аута.";
  m[win::SE_ERR_DDEFAIL] = "Ошибка транзакции DDE.";
  m[win::SE_ERR_DDEBUSY] =
      "Транзакция DDE не может быть завершена, потому что другая транзакция DDE находится в процессе выполнения.";
  m[win::SE_ERR_NOASSOC] = "Не найдено приложение связанной с данным расширением файла.";
  m[win::SE_ERR_DLLNOTFOUND] = "Указанная dynamic-link library не найдена.";
  return m;
}();

}  // namespace

std::optional<std::string> TExecuteFile::FailureMessage(int shellResult) {
  // Negative results and results of 33 or more, which include every success above 32, give no
  // message.
  if (shellResult < 0 || shellResult >= static_cast<int>(kFailureMessages.size())) return std::nullopt;
  const char* message = kFailureMessages[static_cast<std::size_t>(shellResult)];
  if (message == nullptr) return std::nullopt;
  return std::string(message);
}

int TExecuteFile::Execute(const std::string& fileName, const std::string& params) {
  const std::string folder = ExtractFilePath(fileName);
  // A null owner is passed when no application object exists.
  win::HWND owner = Application != nullptr ? Application->Handle() : nullptr;
  // The working folder is the file's own folder, so a script that uses relative paths runs from
  // where it lies.
  win::HINSTANCE started = win::ShellExecute(owner, "open", fileName.c_str(), params.c_str(), folder.c_str(),
                                             win::SW_SHOWDEFAULT);
  // The shell returns its status as an HINSTANCE. For example, 2 becomes the "file not found"
  // message and is thrown, while 42 is returned as is.
  const int result = static_cast<int>(reinterpret_cast<std::uintptr_t>(started));
  if (std::optional<std::string> message = FailureMessage(result)) throw Exception(*message);
  return result;
}
