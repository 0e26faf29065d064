#pragma once
// A fresh "installation" of the program for one test: a temporary folder
// holding the executable's folder (exe/, where Params.ini and 1.bat live), a
// folder of stand-in tools put first on PATH (bin/), and whatever else the
// test makes. The program runs in the UI driver, a separate process, so every
// test starts from a clean process.
//
// When the tests run as root, the driver runs as the unprivileged user 65534,
// so that file permissions mean to the program what they mean to a user.
#include <string>

struct RunOptions {
  // PATH holds bin/ alone, so that no opener of this machine is found.
  bool onlyStandIns = false;
  // Largest file the program may write, in bytes (0: no limit); a write past
  // it fails as on a full disk.
  long fileSizeLimit = 0;
};

struct DriverResult {
  int exitCode = -1;
  std::string out, err;
};

class AppFolder {
 public:
  AppFolder();
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::string& Root() const { return FRoot; }
  std::string Exe() const { return FRoot + "/exe"; }
  std::string ExeFile(const std::string& name) const { return Exe() + "/" + name; }
  std::string Path(const std::string& relative) const { return FRoot + "/" + relative; }

  // Files as the program's Windows-1251 world holds them: the UTF-8 text is
  // converted (the test fails on a character the code page lacks).
  void WriteAnsi(const std::string& relative, const std::string& utf8) const;
  void WriteBytes(const std::string& relative, const std::string& bytes) const;
  std::string ReadBytes(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // Permission bits, e.g. 0555 for a folder the program cannot write into.
  void Chmod(const std::string& relative, unsigned mode) const;

  // A stand-in "wine" in bin/ that records its working folder and arguments
  // in wine.log ("cwd=<folder>" then one argument a line).
  void InstallRecordingWine() const;
  // A stand-in in bin/ with these bytes, executable.
  void InstallTool(const std::string& name, const std::string& bytes) const;
  // The record of the stand-in wine once it has run (it is not waited for),
  // or "" when it did not appear within a generous bound.
  std::string WaitForWineLog() const;

  // Runs the UI driver on `script` with exe/ as the executable's folder.
  DriverResult Run(const std::string& script, const RunOptions& options = {}) const;

 private:
  std::string FRoot;
};

// The bytes of `utf8` in Windows-1251.
std::string Ansi(const std::string& utf8);
