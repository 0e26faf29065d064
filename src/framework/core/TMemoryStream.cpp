/*
 * Implements byte streams backed by a vector, with a separate position that may lie past the end.
 * TStringStream adds text reads and writes on top.
 */
#include "framework/core/TMemoryStream.h"

#include <algorithm>
#include <cstring>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/TFileStream.h"

UG_IMPLEMENT_CLASS(TMemoryStream)
void TMemoryStream::Publish(TClassBuilder<TMemoryStream>&) {}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // A count of 0 or less, or a position at or past the end, reads nothing. Otherwise the count is
  // cut to what remains.
  if (count <= 0 || FPosition >= Size()) return 0;
  std::int64_t n = std::min(count, Size() - FPosition);
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t end = FPosition + count;
  // Growing the vector zero-fills any gap between the old end and a position that was seeked past
  // it.
  if (end > Size()) FData.resize(static_cast<std::size_t>(end));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : Size();
  std::int64_t pos = base + offset;
  if (pos < 0) throw EStreamError("Invalid stream position");
  FPosition = pos;
  return pos;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  FData.resize(static_cast<std::size_t>(size));
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
  FData.clear();
  // shrink_to_fit gives back the capacity, which resizing to 0 alone would keep.
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source) {
  source.SetPosition(0);
  std::int64_t count = source.Size();
  // Reads into a separate buffer, so the current contents stay as they were if ReadBuffer throws.
  std::vector<unsigned char> data(static_cast<std::size_t>(count));
  if (count != 0) source.ReadBuffer(data.data(), count);
  FData = std::move(data);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& dest) {
  if (!FData.empty()) dest.WriteBuffer(FData.data(), Size());
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

UG_IMPLEMENT_CLASS(TStringStream)
void TStringStream::Publish(TClassBuilder<TStringStream>&) {}

TStringStream::TStringStream(const std::string& data) {
  WriteBytes(data);
  SetPosition(0);
}

std::string TStringStream::ReadString(std::int64_t count) {
  // Clamps to what is left: with size 10 and position 7, a count of 5 reads 3. At or past the end,
  // or with a count of 0 or less, the result is an empty string.
  count = std::min(count, Size() - Position());
  if (count <= 0) return {};
  return ReadBytes(count);
}
