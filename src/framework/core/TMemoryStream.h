#pragma once
// TMemoryStream: a stream held in memory. Memory() points at its bytes (valid
// until the next call that changes the size). Seeking past the end is allowed;
// a write there fills the gap with zeros.
#include <string>
#include <vector>

#include "framework/core/TStream.h"

class TMemoryStream : public TStream {
  UG_CLASS(TMemoryStream, TStream)

  TMemoryStream() = default;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t size) override;

  void* Memory() { return FData.data(); }
  const void* Memory() const { return FData.data(); }
  const std::vector<unsigned char>& Bytes() const { return FData; }
  std::string DataString() const { return std::string(FData.begin(), FData.end()); }
  void Clear();

  // Replaces the contents with the whole source (from its beginning) or file;
  // the position goes to 0.
  void LoadFromStream(TStream& source);
  void LoadFromFile(const std::string& fileName);
  void SaveToStream(TStream& dest);
  void SaveToFile(const std::string& fileName);

 private:
  std::vector<unsigned char> FData;
  std::int64_t FPosition = 0;
};

// TStringStream: a memory stream made from and read back as a text.
class TStringStream : public TMemoryStream {
  UG_CLASS(TStringStream, TMemoryStream)

  explicit TStringStream(const std::string& data = {});
  std::string DataString() const { return TMemoryStream::DataString(); }
  void WriteString(const std::string& s) { WriteBytes(s); }
  std::string ReadString(std::int64_t count);
};
