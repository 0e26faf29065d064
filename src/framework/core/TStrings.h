#pragma once
// TStrings: the framework's abstract list of text lines, each with an
// optional object; TStringList (TStringList.h) is the usual implementation.
//
// Line rules of Text and of loading: a line ends at CR LF, a lone LF or a
// lone CR, and a NUL ends the whole text. Text and saving put CR LF after
// every line, the last included. Files and streams hold the lines in the ANSI
// code page (Windows-1251) with no byte-order mark; a line the code page
// cannot hold makes saving fail with EEncodingError before anything is
// written.
//
// Indexes outside the list raise EStringListError "List index out of bounds
// (%d)". Name=Value lines: the name is the text before the first "=".
// Searching (IndexOf, IndexOfName, Values) ignores case.
#include <string>

#include "framework/core/TEvent.h"
#include "framework/core/TPersistent.h"

class TStream;

class TStrings : public TPersistent {
  UG_CLASS(TStrings, TPersistent)

  // ---- The primitives an implementation provides ----
  virtual std::string Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int index) const;
  virtual void Put(int index, const std::string& s);
  virtual void PutObject(int index, TObject* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  // ---- Lines ----
  int Count() const { return GetCount(); }
  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& s) { Put(index, s); }
  std::string operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* object) { PutObject(index, object); }
  // The index the line got.
  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* object);
  void InsertObject(int index, const std::string& s, TObject* object);
  void Append(const std::string& s) { Add(s); }
  void AddStrings(const TStrings& strings);
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  virtual int IndexOf(const std::string& s) const;
  int IndexOfObject(const TObject* object) const;
  bool Equals(const TStrings& strings) const;

  // ---- Name=Value lines ----
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char c) { FNameValueSeparator = c; }
  std::string Names(int index) const;
  int IndexOfName(const std::string& name) const;
  std::string Values(const std::string& name) const;
  // Sets the value of the first line with that name, adds "name=value" when
  // there is none, and removes the line when the value is empty.
  void SetValues(const std::string& name, const std::string& value);
  std::string ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const std::string& value);

  // ---- The whole list as one text ----
  virtual std::string Text() const;
  virtual void SetText(const std::string& text);
  // Lines separated by the delimiter; a line holding blanks, control
  // characters, the quote or the delimiter is quoted.
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& text);
  std::string CommaText() const;
  void SetCommaText(const std::string& text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }

  // ---- Files and streams ----
  // Reads from the stream's position to its end.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
  // Opens with fmOpenRead | fmShareDenyWrite: a missing file raises
  // EFOpenError "Cannot open file \"%s\". %s".
  virtual void LoadFromFile(const std::string& fileName);
  // Creates the file anew (fmCreate): EFCreateError "Cannot create file
  // \"%s\". %s" when it cannot be created. Encoding errors come first, so an
  // unsavable list never truncates the file.
  virtual void SaveToFile(const std::string& fileName) const;
  // Writes beside the file and then puts the new file in its place, so that
  // a failure leaves the old file intact (EFCreateError when it fails).
  void SaveToFileAtomic(const std::string& fileName) const;
  // The bytes SaveToStream writes; EEncodingError naming `target` (a file
  // name, or empty for a stream) and the line when a line cannot be held.
  std::string AnsiText(const std::string& target = {}) const;

  // ---- Updates ----
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  // Called with true when the first BeginUpdate starts and with false when
  // the last EndUpdate ends.
  virtual void SetUpdateState(bool updating);
  virtual int CompareStrings(const std::string& a, const std::string& b) const;
  [[noreturn]] void Error(const char* message, int index) const;

 private:
  int FUpdateCount = 0;
  char FNameValueSeparator = '=';
  char FDelimiter = ',';
  char FQuoteChar = '"';
};
