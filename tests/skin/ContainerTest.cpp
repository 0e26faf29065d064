// The packed skin container: the reader, the decompressor stream, stored skins.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkinTestSupport.h"
#include "framework/core/Exception.h"
#include "framework/core/Layout.h"
#include "framework/core/TMemoryStream.h"
#include "skin/TsSkinManager.h"
#include "skin/TvlDecompressionStream.h"
#include "skin/TvlSkinConvertor.h"

namespace {

// Unpacks `bytes` from a lent memory stream, which stays the caller's.
struct TUnpacked {
  // Owned here rather than lent by a caller, and declared before `Reader`.
  TMemoryStream Stream;
  TvlSkinConvertor Reader;
  // Source is cleared on both the normal and the throwing path. Once construction ends, or its
  // exception propagates, the reader holds no pointer to `Stream`. The rethrow lets tests catch
  // EReadError from a bad container.
  explicit TUnpacked(const std::string& bytes) {
    Stream.WriteBytes(bytes);
    Reader.Source = &Stream;
    try {
      Reader.Unpack();
    } catch (...) {
      Reader.Source = nullptr;
      throw;
    }
    Reader.Source = nullptr;
  }
};

}  // namespace

// The stored Steam container unpacks to its options file plus two bitmaps that match the files in
// the Steam folder byte for byte.
TEST(SkinContainer, InternalSkinHoldsOptionsAndTwoBitmapsInOrder) {
  const std::string bytes = SteamContainer();
  ASSERT_EQ(bytes.substr(0, 4), "QKzf");
  TUnpacked u(bytes);
  const std::string folder = SteamFolder();
  ASSERT_NE(u.Reader.Options, nullptr);
  EXPECT_EQ(u.Reader.Options->DataString(), ReadFileBytes(folder + "/Options.dat"));
  // Counts only the bitmap members; the options member is not in `Files`.
  EXPECT_EQ(u.Reader.ImageItemCount, 2);
  ASSERT_EQ(u.Reader.Files.size(), 2u);
  const char* names[] = {"ButtonHuge.bmp", "Master.bmp"};
  for (int i = 0; i < 2; ++i) {
    const TvlImageItem& item = u.Reader.Files[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.FileName, names[i]);
    EXPECT_TRUE(item.IsBitmap);
    EXPECT_EQ(item.FileData->DataString(), ReadFileBytes(folder + "/" + names[i]));
    // Each unpacked member stream is left at its end, so a consumer must rewind before reading.
    EXPECT_EQ(item.FileData->Position(), item.FileData->Size()) << "left at the end";
  }
  // The first member's zlib stream follows "Options.dat" and its size: default level.
  const std::size_t stream = 8 + 4 + 11 + 4;
  EXPECT_EQ(static_cast<unsigned char>(bytes[stream]), 0x78);
  EXPECT_EQ(static_cast<unsigned char>(bytes[stream + 1]), 0x9C);
}

TEST(SkinContainer, IsBitmapLooksAtTheLastExtensionOfTheName) {
  struct {
    const char* name;
    bool bitmap;
  } cases[] = {
      {"Master.bmp", true},         {"Texture.Bmp", true},       {"X.BMP", true},
      {".bmp", true},               {"Pattern.jpg", false},      {"Options.dat.bak", false},
      {"noext", false},             {"a.bmp.jpg", false},        {"skins.bmp\\readme", false},
      {"c:x.bmp", true},            {"c.bmp:stream", false},     {"dir/name.bmp", true},
  };
  // Only the extension after the last dot of the final name part counts, compared without regard
  // to case. So "a.bmp.jpg" and "c.bmp:stream" are not bitmaps, nor is a name whose last part
  // follows a backslash. A name made only of ".bmp" counts.
  for (const auto& c : cases) EXPECT_EQ(IsBitmapFileName(c.name), c.bitmap) << c.name;
}

TEST(SkinContainer, OptionsMemberIsFoundWhateverItsLetterCase) {
  // The options member is matched by name regardless of case, while "Options.dat.bak" is an
  // ordinary member and not a bitmap.
  TUnpacked u(MakeContainer({{"options.DAT", "[A]\n"}, {"Options.dat.bak", "x"}}));
  ASSERT_NE(u.Reader.Options, nullptr);
  EXPECT_EQ(u.Reader.Options->DataString(), "[A]\n");
  ASSERT_EQ(u.Reader.Files.size(), 1u);
  EXPECT_EQ(u.Reader.Files[0].FileName, "Options.dat.bak");
  EXPECT_FALSE(u.Reader.Files[0].IsBitmap);

  // An options-only container yields an image count of 0 and no files.
  TUnpacked only(MakeContainer({{"Options.dat", "[B]"}}));
  EXPECT_NE(only.Reader.Options, nullptr);
  EXPECT_EQ(only.Reader.ImageItemCount, 0);
  EXPECT_TRUE(only.Reader.Files.empty());
}

TEST(SkinContainer, BadMagicShowsTheWarningAndLeavesTheReaderEmpty) {
  // The magic is compared case-sensitively. "QK" replaces all four bytes with two, so that
  // container is also shorter.
  for (const char* magic : {"qKzf", "QKZF", "PK\x03\x04", "QK"}) {
    TWarningCatcher warnings;
    std::string bytes = MakeContainer({{"Options.dat", "[A]"}, {"M.bmp", "bm"}});
    bytes.replace(0, 4, magic);
    // A wrong magic does not throw: construction completes and only a warning is raised.
    TUnpacked u(bytes);
    EXPECT_EQ(warnings.Texts, std::vector<std::string>{"Loaded data is not packed VellumSkin file"}) << magic;
    EXPECT_EQ(u.Reader.Options, nullptr);
    EXPECT_TRUE(u.Reader.Files.empty());
  }
}

TEST(SkinContainer, CorruptStreamRaisesZlibsTextAndKeepsEarlierMembers) {
  std::string bytes = MakeContainer({{"A.bmp", std::string(500, 'a')}, {"B.bmp", std::string(500, 'b')}});
  // The second member's deflate data starts after its header; a block type of 3 is invalid.
  const std::size_t second = bytes.find("B.bmp") + 5 + 4;
  bytes[second + 2] = static_cast<char>(0xFF);
  TMemoryStream lent;
  lent.WriteBytes(bytes);
  TvlSkinConvertor reader;
  reader.Source = &lent;
  try {
    // The exception carries zlib's own message text.
    reader.Unpack();
    FAIL() << "no error";
  } catch (const EZDecompressionError& e) {
    EXPECT_STREQ(e.what(), "data error");
  }
  reader.Source = nullptr;
  // A, completely read before B failed, stays in `Files`.
  ASSERT_EQ(reader.Files.size(), 1u);
  EXPECT_EQ(reader.Files[0].FileData->DataString(), std::string(500, 'a'));
}

TEST(SkinContainer, ShortMembersRaiseStreamReadError) {
  // A is long enough that cutting 30 bytes or the last 20 lands inside member data.
  const std::string good = MakeContainer({{"A.bmp", std::string(3000, 'a')}, {"B.bmp", "0123456789"}});
  std::string longer = good;  // B claims more bytes than its stream holds
  // `find("B.bmp") + 5` is B's size field, overwritten with a larger length.
  longer.replace(good.find("B.bmp") + 5, 4, std::string("\x40\x00\x00\x00", 4));
  std::string badName = good;  // a name length past the end
  // Bytes 8 to 12 are the first member's name length.
  badName.replace(8, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  std::string negative = good;
  negative.replace(8, 4, std::string("\xFE\xFF\xFF\xFF", 4));
  std::string manyMembers = good;  // a count far beyond what follows
  // Bytes 4 to 12 of a container are... bytes 4 to 8 hold the member count.
  manyMembers.replace(4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  // Truncation, an overlong size, a huge or negative name length and an inflated count all end in
  // EReadError, never a zlib error or a silent stop.
  for (const std::string& bytes : {good.substr(0, good.size() - 20), good.substr(0, 30), longer, badName,
                                   negative, manyMembers}) {
    try {
      TUnpacked u(bytes);
      FAIL() << "no error for a container of " << bytes.size() << " bytes";
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
    }
  }
}

TEST(SkinContainer, ZeroOrNegativeCountsMeanNoMembers) {
  // The last count has only its top bit set, so it reads as negative.
  for (const char* count : {"\x00\x00\x00\x00", "\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80"}) {
    // `std::string(count, 4)` takes all four bytes, zeros included; the plain `const char*` form
    // would stop at the first zero byte.
    TUnpacked u(std::string("QKzf") + std::string(count, 4));
    EXPECT_EQ(u.Reader.Options, nullptr);
    EXPECT_TRUE(u.Reader.Files.empty());
    // With no members the image count is -1, unlike the 0 of an options-only container.
    EXPECT_EQ(u.Reader.ImageItemCount, -1);
  }
}

TEST(SkinContainer, EmptyMembersKeepTheFollowingMembersInPlace) {
  // Zero-length members still occupy their headers, so the reader stays aligned and "abc" lands in
  // A's entry at index 1, after E.
  TUnpacked u(MakeContainer({{"Options.dat", ""}, {"E.bmp", ""}, {"A.bmp", "abc"}}));
  ASSERT_NE(u.Reader.Options, nullptr);
  EXPECT_EQ(u.Reader.Options->Size(), 0);
  ASSERT_EQ(u.Reader.Files.size(), 2u);
  EXPECT_EQ(u.Reader.Files[1].FileData->DataString(), "abc");
}

TEST(SkinContainer, ClearLeavesALentStreamIntact) {
  const std::string bytes = MakeContainer({{"Options.dat", "[A]"}, {"M.bmp", "m"}});
  TMemoryStream lent;
  lent.WriteBytes(bytes);
  {
    TvlSkinConvertor reader;
    reader.Source = &lent;
    reader.Unpack();
    reader.Source = nullptr;
    // Clear drops the options and files, and Source was already detached, so it must not touch the
    // lent stream.
    reader.Clear();
    EXPECT_EQ(reader.Options, nullptr);
    EXPECT_TRUE(reader.Files.empty());
  }
  // The lent stream keeps its bytes after the reader is cleared and destroyed.
  EXPECT_EQ(lent.DataString(), bytes);
}

TEST(SkinContainer, LoadPackedFileIgnoresMissingFilesAndFreesTheSource) {
  std::unique_ptr<TvlSkinConvertor> reader;
  // A missing file is skipped without an exception, leaving the pointer null.
  LoadPackedFile("/nonexistent/skin.qkz", reader, true);
  EXPECT_EQ(reader, nullptr);

  TTempDir dir;
  dir.Write("s.qkz", MakeContainer({{"Options.dat", "[A]"}}));
  LoadPackedFile(dir.Path() + "/s.qkz", reader, true);
  ASSERT_NE(reader, nullptr);
  // The file stream used while unpacking is released and Source is reset.
  EXPECT_EQ(reader->Source, nullptr);
  EXPECT_NE(reader->Options, nullptr);

  // Valid magic, but a count cut short after one byte.
  dir.Write("bad.qkz", "QKzf\x01");
  EXPECT_THROW(LoadPackedFile(dir.Path() + "/bad.qkz", reader, true), EReadError);
  // The reader object is still there, and its Source is reset after the failed Unpack as well.
  EXPECT_EQ(reader->Source, nullptr) << "freed also when Unpack fails";
}

TEST(SkinDecompressionStream, LeavesItsSourceRightAfterTheZlibStream) {
  const std::string data(200000, 'x');
  // The decompressed data is framed by 4 bytes on each side to check exactly where the stream
  // stops in its source.
  const std::string z = Deflate(data);
  TMemoryStream src;
  src.WriteBytes("HEAD" + z + "TAIL");
  src.SetPosition(4);
  // The stream starts at the source's current position, just past "HEAD".
  TvlDecompressionStream stream(src);
  std::string out(data.size(), '\0');
  // Something else moves the source between reads: the stream puts it back.
  ASSERT_EQ(stream.Read(out.data(), 1000), 1000);
  // The stream must keep its own source offset: resetting the source to 0 here does not make the
  // second read start over.
  src.SetPosition(0);
  ASSERT_EQ(stream.Read(out.data() + 1000, static_cast<std::int64_t>(data.size()) - 1000),
            static_cast<std::int64_t>(data.size()) - 1000);
  EXPECT_EQ(out, data);
  // Consumes whatever compressed input remains, so the source ends right after the zlib data, at 4
  // + z.size(), with "TAIL" next.
  stream.SkipToEnd();
  EXPECT_EQ(src.Position(), static_cast<std::int64_t>(4 + z.size()));
  EXPECT_EQ(src.ReadBytes(4), "TAIL");
}

// Any write attempt throws EZLibError with the fixed text below.
TEST(SkinDecompressionStream, IsReadOnly) {
  TMemoryStream src;
  src.WriteBytes(Deflate("abc"));
  src.SetPosition(0);
  TvlDecompressionStream stream(src);
  try {
    stream.WriteBytes("x");
    FAIL();
  } catch (const EZLibError& e) {
    EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
  }
}

TEST(SkinStoredSkin, DataSurvivesALayoutRoundTripByteForByte) {
  const std::string bytes = SteamContainer();
  TsSkinManager source(nullptr);
  source.SetName("sSkinManager1");
  TsStoredSkin* skin = source.InternalSkins()->AddItem<TsStoredSkin>();
  skin->SetName("Steam (internal)");
  skin->PackedData()->WriteBytes(bytes);
  // A second stored skin with no packed data at all.
  source.InternalSkins()->AddItem<TsStoredSkin>()->SetName("Empty");
  const std::string layout = WriteComponentLayout(&source);
  // The Data property is written for every stored skin, even an empty one.
  EXPECT_NE(layout.find("Data = {}"), std::string::npos) << "written also when empty";
  EXPECT_EQ(layout.find("GeneralData"), std::string::npos) << "empty collections are left out";

  TsSkinManager copy(nullptr);
  ReadComponentLayout(&copy, layout);
  ASSERT_EQ(copy.InternalSkins()->Count(), 2);
  EXPECT_EQ(copy.InternalSkins()->Items(0)->Name(), "Steam (internal)");
  EXPECT_EQ(copy.InternalSkins()->Items(0)->PackedData()->DataString(), bytes);
  EXPECT_EQ(copy.InternalSkins()->Items(1)->PackedData()->Size(), 0);
  // Stored-skin names are looked up case-sensitively, so "empty" is not found.
  EXPECT_EQ(copy.InternalSkins()->IndexOf("Empty"), 1);
  EXPECT_EQ(copy.InternalSkins()->IndexOf("empty"), -1);
}

TEST(SkinStoredSkin, GeneratedLayoutBlockReadsBackAsTheContainer) {
  // The layout block lives beside the Steam container file; replace_filename swaps only the last
  // path component.
  const std::string block = ReadFileBytes(std::filesystem::path(UG_STEAM_QKZ).replace_filename("SteamData.txt"));
  // The block is wrapped in a single stored-skin item so the layout reader can parse it.
  const std::string layout = "object sSkinManager1: TsSkinManager\n  InternalSkins = <\n    item\n"
                             "      Name = 'Steam (internal)'\n" + block + "    end>\nend\n";
  TsSkinManager manager(nullptr);
  ReadComponentLayout(&manager, layout);
  ASSERT_EQ(manager.InternalSkins()->Count(), 1);
  EXPECT_EQ(manager.InternalSkins()->Items(0)->PackedData()->DataString(), SteamContainer());
}
