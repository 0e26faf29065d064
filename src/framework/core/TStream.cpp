/*
 * Implements stream operations using only the virtual Read, Write and Seek, so every concrete
 * stream gains sizing, all-or-nothing transfers, copying and byte-layout helpers. Size is measured
 * by seeking, and ReadBuffer and WriteBuffer turn a short transfer into an exception. The integer,
 * byte-string and copy helpers all go through those two, while ReadToEnd calls Read directly.
 */
#include "framework/core/TStream.h"

#include <algorithm>
#include <vector>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"

UG_IMPLEMENT_CLASS(TStream)
void TStream::Publish(TClassBuilder<TStream>&) {}

// Seeks to the end to learn the size, then seeks back to the saved position, so the caller's
// position is unchanged afterwards.
std::int64_t TStream::Size() {
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A zero count never calls Read, and a negative count raises the error without reading.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(SWriteError);
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  constexpr std::int64_t kMaxBlock = 61440;
  // Count 0 means the whole source, so the source is rewound to 0 whatever its position was.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::int64_t result = count;
  // The buffer holds at most one block; a count of 150000 is copied as 61440, 61440 and 27120
  // bytes.
  std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kMaxBlock)));
  while (count > 0) {
    std::int64_t n = std::min(count, kMaxBlock);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    count -= n;
  }
  return result;
}

std::int32_t TStream::ReadInt32() {
  unsigned char b[4];
  ReadBuffer(b, 4);
  // Byte 0 is least significant, so the bytes 01 00 00 80 give 0x80000001, which is read as
  // -2147483647.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

void TStream::WriteInt32(std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  WriteBuffer(b, 4);
}

std::string TStream::ReadBytes(std::int64_t count) {
  if (count < 0) throw EReadError(SReadError);
  std::string bytes;
  // Grow as bytes arrive, so that a corrupt length cannot ask for gigabytes up front.
  constexpr std::int64_t kBlock = 65536;
  while (static_cast<std::int64_t>(bytes.size()) < count) {
    std::int64_t n = std::min(kBlock, count - static_cast<std::int64_t>(bytes.size()));
    std::size_t old = bytes.size();
    // The string is extended by one block at a time and ReadBuffer fills the new tail; a short
    // read throws, and what was read so far is discarded.
    bytes.resize(old + static_cast<std::size_t>(n));
    ReadBuffer(bytes.data() + old, n);
  }
  return bytes;
}

void TStream::WriteBytes(const std::string& bytes) {
  WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::string TStream::ReadToEnd() {
  std::string bytes;
  char buffer[65536];
  while (true) {
    // Stops at the first Read that returns 0 or less; unlike ReadBuffer, a short read is not an
    // error here.
    std::int64_t n = Read(buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}
