#include "skin/TvlDecompressionStream.h"

#include <algorithm>

#include "framework/core/ClassBuilder.h"

namespace {
constexpr std::size_t kInputBlock = 65536;

const char* ZMessage(int code) {
  const char* text = zError(code);
  return text != nullptr ? text : "zlib error";
}
}  // namespace

UG_IMPLEMENT_CLASS(TvlDecompressionStream)
void TvlDecompressionStream::Publish(TClassBuilder<TvlDecompressionStream>&) {}

TvlDecompressionStream::TvlDecompressionStream(TStream& source)
    : FSource(source), FSourcePosition(source.Position()), FBuffer(kInputBlock) {
  int rc = inflateInit(&FZ);
  if (rc != Z_OK) throw EZDecompressionError(ZMessage(rc));
}

TvlDecompressionStream::~TvlDecompressionStream() { inflateEnd(&FZ); }

std::int64_t TvlDecompressionStream::Inflate(unsigned char* out, std::int64_t count) {
  if (count <= 0 || FEnded) return 0;
  // Someone else may have moved the source since our last read.
  if (FSource.Position() != FSourcePosition) FSource.SetPosition(FSourcePosition);
  std::int64_t produced = 0;
  while (produced < count) {
    if (FZ.avail_in == 0) {
      std::int64_t n = FSource.Read(FBuffer.data(), static_cast<std::int64_t>(FBuffer.size()));
      if (n <= 0) break;
      FSourcePosition = FSource.Position();
      FZ.next_in = FBuffer.data();
      FZ.avail_in = static_cast<uInt>(n);
    }
    const auto chunk = static_cast<uInt>(std::min<std::int64_t>(count - produced, 1 << 30));
    FZ.next_out = out + produced;
    FZ.avail_out = chunk;
    int rc = inflate(&FZ, Z_NO_FLUSH);
    produced += chunk - FZ.avail_out;
    // A preset dictionary is never part of a skin container; inflate would
    // wait for one forever.
    if (rc == Z_NEED_DICT) throw EZDecompressionError(ZMessage(rc));
    // Z_BUF_ERROR with no input left only asks for more input.
    if (rc < 0 && !(rc == Z_BUF_ERROR && FZ.avail_in == 0)) throw EZDecompressionError(ZMessage(rc));
    if (rc == Z_STREAM_END) {
      FEnded = true;
      if (FZ.avail_in > 0) {
        // Give back what belongs to whatever follows the zlib stream.
        FSourcePosition = FSource.Seek(-static_cast<std::int64_t>(FZ.avail_in), soCurrent);
        FZ.avail_in = 0;
      }
      break;
    }
  }
  FProduced += produced;
  return produced;
}

std::int64_t TvlDecompressionStream::Read(void* buffer, std::int64_t count) {
  return Inflate(static_cast<unsigned char*>(buffer), count);
}

std::int64_t TvlDecompressionStream::Write(const void*, std::int64_t) {
  throw EZLibError(SInvalidZStreamOperation);
}

std::int64_t TvlDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin == soCurrent) return FProduced;
  throw EZLibError(SInvalidZStreamOperation);
}

void TvlDecompressionStream::SkipToEnd() {
  unsigned char scratch[4096];
  while (!FEnded) {
    if (Inflate(scratch, sizeof scratch) == 0 && !FEnded) break;  // the source ran dry
  }
}
