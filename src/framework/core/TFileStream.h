#pragma once
// THandleStream over an open file descriptor and TFileStream, which opens a
// file by name.
//
// Open modes: fmCreate creates the file or truncates it; otherwise the file
// must exist and is opened with fmOpenRead, fmOpenWrite or fmOpenReadWrite.
// Share modes (fmShareExclusive, fmShareDenyWrite, ...) are accepted and have
// no effect on this system. Failures raise EFCreateError "Cannot create file
// \"%s\". %s" or EFOpenError "Cannot open file \"%s\". %s" with the expanded
// path and the system's text for the error, which also becomes the last error.
#include <cstdint>
#include <string>

#include "framework/core/TStream.h"

inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmShareCompat = 0x0000;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;
inline constexpr unsigned fmCreate = 0xFF00;

class THandleStream : public TStream {
  UG_CLASS(THandleStream, TStream)

  // Takes over nothing: the descriptor stays the caller's.
  explicit THandleStream(int handle) : FHandle(handle) {}

  int Handle() const { return FHandle; }
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override;
  void SetSize(std::int64_t size) override;

 protected:
  int FHandle;
};

class TFileStream : public THandleStream {
  UG_CLASS(TFileStream, THandleStream)

  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;

  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};
