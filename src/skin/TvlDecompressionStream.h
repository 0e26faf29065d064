#pragma once
// TvlDecompressionStream: a read-only stream that inflates the zlib stream
// found at the current position of another stream.
//
// The source is read in blocks of 64 KiB, so inflate usually holds more input
// than its stream needs. When the zlib stream ends, the unconsumed input is
// given back by seeking the source backwards: the source is then positioned
// exactly after the zlib stream, where the next member of a container starts.
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "framework/core/Exception.h"
#include "framework/core/TStream.h"

inline constexpr const char* SInvalidZStreamOperation = "Invalid ZStream operation!";

class EZLibError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// Corrupt compressed data; the message is zlib's text for its code ("data error").
class EZDecompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

class TvlDecompressionStream : public TStream {
  UG_CLASS(TvlDecompressionStream, TStream)

  // Remembers the source's position and initialises inflate
  // (EZDecompressionError when zlib refuses). The source is not owned.
  explicit TvlDecompressionStream(TStream& source);
  ~TvlDecompressionStream() override;

  // Inflates up to `count` bytes; fewer only when the zlib stream or the
  // source has ended. A negative inflate result raises EZDecompressionError.
  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Raises EZLibError "Invalid ZStream operation!".
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only the current position can be asked for (the bytes produced so far);
  // every other seek raises "Invalid ZStream operation!".
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

  // Inflates and drops whatever is left of the zlib stream, so that the
  // source ends up right after it even when the reader wanted fewer bytes
  // than the stream holds (or none at all).
  void SkipToEnd();
  bool Ended() const { return FEnded; }

 private:
  std::int64_t Inflate(unsigned char* out, std::int64_t count);

  TStream& FSource;
  std::int64_t FSourcePosition;
  std::int64_t FProduced = 0;
  z_stream FZ{};
  std::vector<unsigned char> FBuffer;
  bool FEnded = false;
};
