/*
 * Implements the generic line-list behaviour of TStrings on a few virtual primitives (Get,
 * GetCount, Insert, Delete, Clear, GetObject, PutObject), which derived lists override. Put,
 * Exchange, Move, name=value access and the text and delimited forms are composed from those
 * primitives. Multi-step operations bracket their work in BeginUpdate and EndUpdate, closing the
 * update before rethrowing on an exception. Lines are held as UTF-8 and converted from and to the
 * ANSI code page at stream and file boundaries.
 */
#include "framework/core/TStrings.h"

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TFileStream.h"
#include "framework/core/TFiler.h"
#include "platform/kernel/Kernel.h"

UG_IMPLEMENT_CLASS(TStrings)
void TStrings::Publish(TClassBuilder<TStrings>&) {}

// The base list keeps no objects, so GetObject yields nullptr and PutObject ignores its argument.
TObject* TStrings::GetObject(int) const { return nullptr; }

// Replaces the line by deleting it and reinserting at the same index, carrying the object across.
void TStrings::Put(int index, const std::string& s) {
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& s) {
  int index = GetCount();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
  // Uses the index Add returns, since a sorted list may place the line anywhere, so the object
  // goes with its line.
  int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  try {
    // Opening the update first lets a derived list notify once for the whole batch.
    for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  try {
    // Both texts and both objects are read before any write, because each Put overwrites a value
    // the other half still needs.
    std::string s1 = Get(index1), s2 = Get(index2);
    TObject* o1 = GetObject(index1);
    TObject* o2 = GetObject(index2);
    Put(index1, s2);
    PutObject(index1, o2);
    Put(index2, s1);
    PutObject(index2, o1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  try {
    std::string s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    Delete(curIndex);
    // newIndex counts after the deletion: moving 0 to 2 in [a,b,c,d] gives [b,c,a,d].
    InsertObject(newIndex, s, object);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

bool TStrings::Equals(const TStrings& strings) const {
  if (GetCount() != strings.GetCount()) return false;
  // Compares text exactly, with no case folding, and ignores objects.
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) != strings.Get(i)) return false;
  return true;
}

std::string TStrings::Names(int index) const {
  std::string s = Get(index);
  // Only the first separator splits the line, so with '=' the line a=b=c has name a and value b=c.
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

int TStrings::IndexOfName(const std::string& name) const {
  for (int i = 0; i < GetCount(); ++i) {
    std::string s = Get(i);
    std::size_t p = s.find(FNameValueSeparator);
    if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStrings::Values(const std::string& name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStrings::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  // An empty value removes the name's line rather than storing "name=", and an absent name with an
  // empty value changes nothing.
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = name + FNameValueSeparator + value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

std::string TStrings::ValueFromIndex(int index) const {
  std::string s = Get(index);
  std::size_t p = s.find(FNameValueSeparator);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const std::string& value) {
  // As in SetValues, an empty value deletes the whole line.
  if (value.empty()) {
    Delete(index);
    return;
  }
  std::string name = Names(index);
  Put(index, name + FNameValueSeparator + value);
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < GetCount(); ++i) {
    out += Get(i);
    // Every line, the last one included, ends with CR LF, so lines a and b give "a\r\nb\r\n" and
    // an empty list gives an empty string.
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(const std::string& text) {
  BeginUpdate();
  try {
    Clear();
    // A NUL ends the text; a line ends at CR LF, a lone CR or a lone LF.
    std::size_t end = text.find('\0');
    if (end == std::string::npos) end = text.size();
    std::size_t p = 0;
    // A final line break adds no empty line, so "a\r\n\r\nb" gives a, "" and b, while "a\r\n"
    // gives only a.
    while (p < end) {
      std::size_t start = p;
      while (p < end && text[p] != '\r' && text[p] != '\n') ++p;
      Add(text.substr(start, p - start));
      // CR and then LF are each consumed at most once, so CR LF is one break, while LF CR is two
      // and yields an empty line between them.
      if (p < end && text[p] == '\r') ++p;
      if (p < end && text[p] == '\n') ++p;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  int count = GetCount();
  // A single empty line is written as two quote characters; an empty result would read back as no
  // lines at all.
  if (count == 1 && Get(0).empty()) return std::string(2, FQuoteChar);
  std::string out;
  for (int i = 0; i < count; ++i) {
    std::string s = Get(i);
    bool quote = false;
    for (char c : s)
      if (static_cast<unsigned char>(c) <= ' ' || c == FQuoteChar || c == FDelimiter) quote = true;
    if (i > 0) out += FDelimiter;
    out += quote ? QuotedStr(s, FQuoteChar) : s;
  }
  return out;
}

void TStrings::SetDelimitedText(const std::string& text) {
  // NUL is not treated as blank, so it reaches the loop condition and ends the parse instead of
  // being skipped.
  auto blank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0, n = text.size();
    while (p < n && blank(text[p])) ++p;
    while (p < n && text[p] != '\0') {
      std::string s;
      if (text[p] == FQuoteChar) {
        ++p;
        while (p < n) {
          if (text[p] == FQuoteChar) {
            // Inside quotes, a doubled quote stands for one quote character, and a single quote
            // closes the field.
            if (p + 1 < n && text[p + 1] == FQuoteChar) {
              s += FQuoteChar;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += text[p++];
        }
      } else {
        std::size_t start = p;
        while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != FDelimiter) ++p;
        s = text.substr(start, p - start);
      }
      Add(s);
      while (p < n && blank(text[p])) ++p;
      if (p < n && text[p] == FDelimiter) {
        // A trailing delimiter adds an empty last line only when it is the text's final character:
        // "a," gives a and "", while "a, " gives only a.
        if (p + 1 >= n) Add("");
        do {
          ++p;
        } while (p < n && blank(text[p]));
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  // DelimitedText reads the members, so this const method switches them to comma and double quote
  // for that call and then puts them back.
  TStrings& self = const_cast<TStrings&>(*this);
  char delimiter = FDelimiter, quote = FQuoteChar;
  self.FDelimiter = ',';
  self.FQuoteChar = '"';
  std::string out = DelimitedText();
  self.FDelimiter = delimiter;
  self.FQuoteChar = quote;
  return out;
}

void TStrings::SetCommaText(const std::string& text) {
  char delimiter = FDelimiter, quote = FQuoteChar;
  FDelimiter = ',';
  FQuoteChar = '"';
  // The previous delimiter and quote are restored whether parsing succeeds or throws.
  try {
    SetDelimitedText(text);
  } catch (...) {
    FDelimiter = delimiter;
    FQuoteChar = quote;
    throw;
  }
  FDelimiter = delimiter;
  FQuoteChar = quote;
}

void TStrings::LoadFromStream(TStream& stream) {
  // Reads from the stream's current position to its end, not from the beginning.
  std::int64_t size = stream.Size() - stream.Position();
  std::string bytes = size > 0 ? stream.ReadBytes(size) : std::string();
  SetText(win::AnsiToUtf8(bytes));
}

std::string TStrings::AnsiText(const std::string& target) const {
  std::string out;
  for (int i = 0; i < GetCount(); ++i) {
    std::string line;
    if (!win::Utf8ToAnsi(Get(i), line)) {
      // The reported line number is 1-based, and the file is named only when a target is given.
      if (target.empty()) throw EEncodingError(SAnsiLineError, {i + 1});
      throw EEncodingError(SAnsiFileLineError, {target, i + 1});
    }
    out += line;
    out += "\r\n";
  }
  return out;
}

void TStrings::SaveToStream(TStream& stream) const { stream.WriteBytes(AnsiText()); }

void TStrings::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TStrings::SaveToFile(const std::string& fileName) const {
  // Converting before the file is opened with fmCreate means an encoding error leaves any existing
  // file as it was.
  std::string bytes = AnsiText(fileName);
  TFileStream file(fileName, fmCreate);
  file.WriteBytes(bytes);
}

void TStrings::SaveToFileAtomic(const std::string& fileName) const {
  std::string bytes = AnsiText(fileName);
  if (!win::ReplaceFileContents(fileName, bytes)) {
    // The system error code is read immediately after the failed call and reported with the
    // expanded file name.
    win::DWORD code = win::GetLastError();
    throw EFCreateError(SFCreateErrorEx, {ExpandFileName(fileName), SysErrorMessage(code)});
  }
}

void TStrings::BeginUpdate() {
  // SetUpdateState is called only on the first BeginUpdate and the matching last EndUpdate; an
  // EndUpdate at count 0 does nothing.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// Ignores case; TStringList overrides this to follow its CaseSensitive setting.
int TStrings::CompareStrings(const std::string& a, const std::string& b) const { return AnsiCompareText(a, b); }

void TStrings::Error(const char* message, int index) const { throw EStringListError(message, {index}); }

void TStrings::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TStrings*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Assigning a list to itself would clear it before copying, so that case returns early.
  if (other == this) return;
  BeginUpdate();
  try {
    Clear();
    FNameValueSeparator = other->FNameValueSeparator;
    FDelimiter = other->FDelimiter;
    FQuoteChar = other->FQuoteChar;
    AddStrings(*other);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings",
      [this](const TLayoutValue& value) {
        // Anything but a list of strings is rejected. Because Clear has already run, an invalid
        // item leaves only the lines read before it.
        if (value.Kind != TLayoutValue::lvList) throw EReadError(SInvalidPropertyValue);
        BeginUpdate();
        try {
          Clear();
          for (const TLayoutValue& item : value.List) {
            if (item.Kind != TLayoutValue::lvString) throw EReadError(SInvalidPropertyValue);
            Add(item.Text);
          }
        } catch (...) {
          EndUpdate();
          throw;
        }
        EndUpdate();
      },
      [this] {
        std::vector<TLayoutValue> lines;
        for (int i = 0; i < GetCount(); ++i) lines.push_back(TLayoutValue::String(Get(i)));
        return TLayoutValue::ListOf(std::move(lines));
      },
      GetCount() > 0);
}
