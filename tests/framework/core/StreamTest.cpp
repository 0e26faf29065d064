/*
 * Tests the stream classes: memory-stream positioning and growth, the exceptions raised by short
 * reads and refused writes, copying between streams, and file streams with their open modes and
 * error texts. Each test drives a stream through steps that depend on the position left by the
 * step before. File tests run inside a TempDir, so the files they create are removed afterwards.
 */
#include "framework/core/TFileStream.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TMemoryStream.h"
#include "platform/kernel/Kernel.h"

TEST(Stream, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream m;
  m.WriteBytes("hello");
  EXPECT_EQ(m.Size(), 5);
  EXPECT_EQ(m.Position(), 5);
  // Seeking -2 from the end of a 5-byte stream returns the new position 3.
  EXPECT_EQ(m.Seek(-2, soFromEnd), 3);
  EXPECT_EQ(m.ReadBytes(2), "lo");
  m.SetPosition(7);  // past the end: a write fills the gap with zeros
  m.WriteBytes("!");
  // The explicit length 8 keeps the two zero bytes at offsets 5 and 6 in the expected string.
  EXPECT_EQ(m.DataString(), std::string("hello\0\0!", 8));
  m.SetSize(2);
  // Shrinking to 2 pulls the position back from 8 to 2.
  EXPECT_EQ(m.Position(), 2);
  EXPECT_EQ(m.DataString(), "he");
  char buf[4];
  // A plain Read at the end returns 0 instead of raising; ReadBuffer is the call that raises.
  EXPECT_EQ(m.Read(buf, 4), 0);
  EXPECT_THROW(m.Seek(-1, soBeginning), EStreamError);
  m.Clear();
  EXPECT_EQ(m.Size(), 0);
}

TEST(Stream, ShortReadsAndWritesRaiseTheStreamErrors) {
  TMemoryStream m;
  m.WriteBytes("abc");
  m.SetPosition(0);
  char buf[8];
  try {
    // Asking for 4 bytes when only 3 remain makes ReadBuffer raise EReadError.
    m.ReadBuffer(buf, 4);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  TempDir dir;
  dir.Write("ro.bin", "x");
  // The file is opened with fmOpenRead, so WriteBuffer must fail with EWriteError.
  TFileStream readOnly(dir.File("ro.bin"), fmOpenRead);
  try {
    readOnly.WriteBuffer("y", 1);
    ADD_FAILURE();
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
}

// The i*7 pattern makes misplaced blocks show up as wrong bytes.
TEST(Stream, CopyFromCopiesInBlocksAndZeroMeansTheWholeSource) {
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  TStringStream source(bytes);
  source.SetPosition(123);
  TMemoryStream all;
  // A count of 0 copies the whole source from its start, ignoring position 123, and returns
  // 200000.
  EXPECT_EQ(all.CopyFrom(source, 0), 200000);
  EXPECT_EQ(all.DataString(), bytes);
  source.SetPosition(10);
  TMemoryStream part;
  // A nonzero count copies from the current position, here offset 10.
  EXPECT_EQ(part.CopyFrom(source, 100000), 100000);
  EXPECT_EQ(part.DataString(), bytes.substr(10, 100000));
  source.SetPosition(199990);
  // Only 10 bytes remain after 199990, so asking for 20 raises EReadError.
  EXPECT_THROW(part.CopyFrom(source, 20), EReadError);
}

TEST(Stream, FileStreamCreatesOpensAndSaves) {
  TempDir dir;
  {
    // The inner scope closes the stream before the file is read back.
    TFileStream f(dir.File("a.bin"), fmCreate);
    f.WriteInt32(-2);
    f.WriteBytes("xyz");
    EXPECT_EQ(f.Size(), 7);
  }
  // -2 is stored as four little-endian bytes followed by "xyz", 7 bytes in all.
  EXPECT_EQ(dir.Read("a.bin"), std::string("\xFE\xFF\xFF\xFFxyz", 7));
  {
    TFileStream f(dir.File("a.bin"), fmOpenReadWrite | fmShareExclusive);
    EXPECT_EQ(f.ReadInt32(), -2);
    // Seeking to soEnd makes the next write append, so the file grows to 8 bytes.
    f.Seek(0, soEnd);
    f.WriteBytes("!");
  }
  TMemoryStream m;
  m.LoadFromFile(dir.File("a.bin"));
  EXPECT_EQ(m.Size(), 8);
  m.SaveToFile(dir.File("b.bin"));
  EXPECT_EQ(dir.Read("b.bin"), dir.Read("a.bin"));
}

TEST(Stream, OpenAndCreateFailuresCarryTheExpandedPathAndSystemText) {
  TempDir dir;
  std::string missing = dir.File("missing.bat");
  try {
    TFileStream f(missing, fmOpenRead | fmShareDenyWrite);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". The system cannot find the file specified");
  }
  // The failed open leaves ERROR_FILE_NOT_FOUND as the last error.
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
  std::string inMissingFolder = dir.File("no/such/1.bat");
  try {
    TFileStream f(inMissingFolder, fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + inMissingFolder + "\". The system cannot find the path specified");
  }
  // A folder is no file.
  EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead), EFOpenError);
  // Creating a file over an existing folder fails with the create error, not the open error.
  EXPECT_THROW(TFileStream(dir.Path(), fmCreate), EFCreateError);
}
