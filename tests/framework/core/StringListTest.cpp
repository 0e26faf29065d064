/*
 * Tests TStringList: loading text with any line-end style, saving in code page 1251 with CR LF,
 * file and index error texts, atomic saving, case-insensitive lookup and name=value access, sorted
 * lists and their duplicate rules, change events during updates, comma text, and copying lists
 * with their objects. Every load case runs through both LoadFromFile and LoadFromStream, which
 * must split the same way. Save tests check that a line the code page cannot hold leaves the
 * target file as it was.
 */
#include "framework/core/TStringList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "framework/core/Exception.h"
#include "framework/core/TMemoryStream.h"

namespace {

// Copying into a vector lets EXPECT_EQ compare whole lists and print both on failure.
std::vector<std::string> Lines(const TStrings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
  return out;
}

}  // namespace

TEST(StringList, LoadSplitsLinesAtCrLfLoneLfAndLoneCrAndStopsAtNul) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // An LF followed by a CR counts as two line ends, unlike CR LF, so an empty middle line appears.
  // In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty line. A NUL ends the text even
  // when more lines follow it.
  const Case cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone LF", "a\nb\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"last line without end", "a\r\nlast", {"a", "last"}},
      {"empty lines", "\r\n\r\nx\n\n", {"", "", "x", ""}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"NUL ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
      {"NUL first", std::string("\0abc", 4), {}},
      {"1251 bytes become UTF-8", "\xC0\xF0\xF5\xE8\xE2:\r\n", {"Архив:"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file name.
    dir.Write("1.bat", c.bytes);
    TStringList list;
    // The "stale" line would survive if loading appended instead of replacing.
    list.Add("stale");
    list.LoadFromFile(dir.File("1.bat"));
    EXPECT_EQ(Lines(list), c.lines);
    TStringStream stream(c.bytes);
    TStringList fromStream;
    fromStream.LoadFromStream(stream);
    EXPECT_EQ(Lines(fromStream), c.lines);
  }
}

TEST(StringList, SaveWritesCrLfAfterEveryLineInCodePage1251) {
  TempDir dir;
  TStringList list;
  list.Add("chcp 1251");
  list.Add("Тихий Берег");
  list.Add("");
  list.SaveToFile(dir.File("1.bat"));
  // Every line gets CR LF, the empty last line included, so three lines end in three pairs. An
  // empty list writes zero bytes.
  EXPECT_EQ(dir.Read("1.bat"), "chcp 1251\r\n\xD2\xE8\xF5\xE8\xE9 \xC1\xE5\xF0\xE5\xE3\r\n\r\n");
  TStringList empty;
  empty.SaveToFile(dir.File("empty.txt"));
  EXPECT_EQ(dir.Read("empty.txt"), "");
  // Text() uses the same CR LF ends but keeps the UTF-8 text.
  EXPECT_EQ(list.Text(), "chcp 1251\r\nТихий Берег\r\n\r\n");
}

TEST(StringList, ALineTheCodePageCannotHoldFailsBeforeTheFileIsTouched) {
  TempDir dir;
  dir.Write("1.bat", "old\r\n");
  TStringList list;
  list.Add("fine");
  list.Add("日本");
  try {
    list.SaveToFile(dir.File("1.bat"));
    ADD_FAILURE();
  } catch (const EEncodingError& e) {
    EXPECT_EQ(e.Message(), "Cannot write \"" + dir.File("1.bat") +
                               "\": line 2 holds characters that code page 1251 cannot represent");
  }
  // The old content survives, and the next check shows that no new file is created.
  EXPECT_EQ(dir.Read("1.bat"), "old\r\n");
  EXPECT_THROW(list.SaveToFile(dir.File("new.bat")), EEncodingError);
  EXPECT_FALSE(dir.Exists("new.bat"));
}

TEST(StringList, FileErrorsHaveTheFrameworksTexts) {
  TempDir dir;
  TStringList list;
  std::string missing = dir.File("1.bat");
  try {
    list.LoadFromFile(missing);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file \"" + missing + "\". The system cannot find the file specified");
  }
  std::string unreachable = dir.File("gone/1.bat");
  try {
    list.SaveToFile(unreachable);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file \"" + unreachable + "\". The system cannot find the path specified");
  }
  try {
    list.SetStrings(0, "chcp 1251");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
  list.Add("x");
  EXPECT_THROW(list.Get(1), EStringListError);
  EXPECT_THROW(list.Get(-1), EStringListError);
  EXPECT_THROW(list.Delete(1), EStringListError);
  EXPECT_THROW(list.Insert(2, "y"), EStringListError);
  // Inserting at index Count appends, while Count+1 is out of bounds.
  list.Insert(1, "y");  // at the end is allowed
  EXPECT_EQ(list.Count(), 2);
}

// The atomic save must leave the old file unchanged whenever writing the new one fails.
TEST(StringList, AtomicSaveKeepsTheOldFileWhenItFails) {
  TempDir dir;
  TStringList list;
  list.Add("new");
  list.SaveToFileAtomic(dir.File("1.bat"));
  EXPECT_EQ(dir.Read("1.bat"), "new\r\n");
  ::mkdir(dir.File("ro").c_str(), 0755);
  dir.Write("ro/1.bat", "old\r\n");
  ::chmod(dir.File("ro").c_str(), 0555);
  // The check is skipped when running as root, who can write into a 0555 folder.
  if (::access(dir.File("ro/x").c_str(), F_OK) != 0 && ::geteuid() != 0) {
    EXPECT_THROW(list.SaveToFileAtomic(dir.File("ro/1.bat")), EFCreateError);
    EXPECT_EQ(dir.Read("ro/1.bat"), "old\r\n");
  }
  ::chmod(dir.File("ro").c_str(), 0755);
  // After write permission is restored for cleanup, an unencodable line must fail the atomic save
  // too and keep "new\r\n".
  list.Add("日本");
  EXPECT_THROW(list.SaveToFileAtomic(dir.File("1.bat")), EEncodingError);
  EXPECT_EQ(dir.Read("1.bat"), "new\r\n");
}

TEST(StringList, IndexOfAndValuesIgnoreCaseCyrillicIncluded) {
  TStringList list;
  list.Add("Path=C:\\x");
  list.Add("Имя=Значение=с равенством");
  list.Add("plain");
  EXPECT_EQ(list.IndexOf("PLAIN"), 2);
  EXPECT_EQ(list.IndexOf("path=c:\\X"), 0);
  EXPECT_EQ(list.Values("path"), "C:\\x");
  // The value starts after the first '=', so later '=' signs stay in it. Cyrillic names also match
  // regardless of case.
  EXPECT_EQ(list.Values("ИМЯ"), "Значение=с равенством");
  EXPECT_EQ(list.Names(1), "Имя");
  // A line without '=' has an empty name and an empty value.
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  // A name that is not found is appended as "New=1" at index 3.
  list.SetValues("New", "1");
  EXPECT_EQ(list[3], "New=1");
  list.SetValues("path", "D:\\y");
  // The replaced entry takes the spelling passed in, "path", not the stored "Path".
  EXPECT_EQ(list[0], "path=D:\\y");
  // An empty value removes the entry.
  list.SetValues("PATH", "");
  EXPECT_EQ(list.IndexOfName("path"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("PLAIN"), -1);
}

TEST(StringList, SortedListsKeepOrderAndApplyTheDuplicatesRule) {
  TStringList list;
  list.SetSorted(true);
  // By default dupIgnore drops "ALPHA" as a case-insensitive match of "Alpha", and the sort
  // ignores case.
  for (const char* s : {"delta", "Alpha", "charlie", "bravo", "ALPHA"}) list.Add(s);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));  // dupIgnore
  // Sorted lists refuse writes at a chosen position.
  EXPECT_THROW(list.SetStrings(0, "x"), EStringListError);
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("BRAVO"), EStringListError);
  list.SetDuplicates(dupAccept);
  list.Add("BRAVO");
  EXPECT_EQ(list.Count(), 5);
  int index;
  EXPECT_TRUE(list.Find("Charlie", index));
  EXPECT_EQ(list[index], "charlie");
  // On a miss, index is the insertion point; "c" sorts just before "charlie".
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(list[index], "charlie");  // where it would go
}

// Outside an update, each Add fires OnChanging and OnChange once. Inside BeginUpdate/EndUpdate the
// three edits count as a single change for each event.
TEST(StringList, ChangeEventsAreHeldDuringUpdates) {
  TStringList list;
  int changes = 0, changing = 0;
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.OnChanging = [&](TObject*) { ++changing; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changing, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.Delete(0);
  EXPECT_EQ(changes, 1);
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(changing, 2);
  // SetText replaces every line but counts as one change.
  list.SetText("x\r\ny");
  EXPECT_EQ(changes, 3);
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
  TStringList list;
  // Unquoted items lose surrounding blanks, while quoted ones keep inner spaces. A doubled quote
  // is a literal quote, and nothing between commas gives an empty item. Written back, only the
  // items that need quotes get them.
  list.SetCommaText(R"(a, "b c" ,"d""e",,f)");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b c", "d\"e", "", "f"}));
  EXPECT_EQ(list.CommaText(), R"(a,"b c","d""e",,f)");
  // A trailing comma yields a trailing empty item.
  list.SetCommaText("x,");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"x", ""}));
  list.Clear();
  list.Add("");
  // A lone empty item is written as a pair of quotes, unlike the empty item between commas above.
  EXPECT_EQ(list.CommaText(), "\"\"");
}

TEST(StringList, AssignCopiesLinesAndObjectsAndOwnedObjectsAreFreed) {
  TStringList source;
  TObject marker;
  source.AddObject("a", &marker);
  source.Add("b");
  TStringList copy;
  copy.Add("old");
  // Assign replaces "old" and copies the object pointers, so copy points at the same marker.
  copy.Assign(&source);
  EXPECT_EQ(Lines(copy), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(copy.Objects(0), &marker);
  EXPECT_EQ(copy.IndexOfObject(&marker), 0);

  // TCounted tracks its live instances through a shared int, so frees can be observed.
  struct TCounted : TObject {
    explicit TCounted(int* alive) : Alive(alive) { ++*Alive; }
    ~TCounted() override { --*Alive; }
    int* Alive;
  };
  int alive = 0;
  {
    TStringList owning;
    owning.SetOwnsObjects(true);
    owning.AddObject("1", new TCounted(&alive));
    owning.AddObject("2", new TCounted(&alive));
    owning.AddObject("3", new TCounted(&alive));
    // With OwnsObjects on, Delete frees the removed entry's object, and destroying the list frees
    // the other two.
    owning.Delete(0);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}
