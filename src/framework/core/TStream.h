#pragma once
// TStream: a sequence of bytes with a position. Read and Write move what they
// can and return the count; ReadBuffer and WriteBuffer insist on the whole
// count and raise "Stream read error" / "Stream write error" otherwise.
#include <cstdint>
#include <string>

#include "framework/core/TObject.h"

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };
// The framework's older names of the same origins.
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

class TStream : public TObject {
  UG_CLASS(TStream, TObject)

  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  // The new position; a position before 0 is refused with EStreamError.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size);

  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from the source's position, or, with count 0, the
  // whole source from its beginning; returns the count copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);

  // Helpers for the byte layouts of files: little-endian integers and raw
  // byte strings, all through ReadBuffer/WriteBuffer.
  std::int32_t ReadInt32();
  void WriteInt32(std::int32_t value);
  std::string ReadBytes(std::int64_t count);
  void WriteBytes(const std::string& bytes);
  // Everything from the position to the end.
  std::string ReadToEnd();
};
