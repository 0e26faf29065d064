/*
 * EditModel holds an edit's text as UTF-32 code points, with two indexes into it: the anchor,
 * where a selection began, and the caret. The selection is the span between them. Movement calls
 * set the caret and either carry the anchor along or leave it behind to extend the selection.
 * Edits go through ReplaceSelection, which respects limit_, or through the two delete calls. Word
 * movement sorts characters into blanks, word characters and other characters.
 */
#include "platform/controls/EditModel.h"

#include <algorithm>

namespace win::internal {
namespace {

// ASCII letters, digits and underscore form words, and so does every character from U+0080 up.
// Other ASCII characters are word breaks of their own kind, and blanks separate words.
bool IsWordChar(char32_t c) {
  if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') return false;
  // ASCII punctuation breaks words; everything else (letters of any script,
  // digits) belongs to them.
  if (c < 0x80) return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
  return true;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

}  // namespace

void EditModel::SetText(std::u32string text) {
  text_ = std::move(text);
  anchor_ = caret_ = 0;
}

void EditModel::SetSelection(long long start, long long end) {
  const auto len = static_cast<long long>(text_.size());
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  // Negative ends mean the text's length. For text "abcd", (1,-5) selects from 1 to 4, and values
  // past the length are cut to it.
  if (end < 0) end = len;
  if (start < 0) start = len;
  anchor_ = static_cast<std::size_t>(std::min(start, len));
  caret_ = static_cast<std::size_t>(std::min(end, len));
}

void EditModel::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void EditModel::MoveTo(std::size_t pos, bool extend) {
  caret_ = std::min(pos, text_.size());
  if (!extend) anchor_ = caret_;
}

// A selection collapses to its start without moving further. Otherwise the caret steps back one,
// stopping at 0.
void EditModel::MoveLeft(bool extend) {
  if (!extend && HasSelection()) {
    MoveTo(SelStart(), false);
    return;
  }
  MoveTo(caret_ > 0 ? caret_ - 1 : 0, extend);
}

void EditModel::MoveRight(bool extend) {
  if (!extend && HasSelection()) {
    MoveTo(SelEnd(), false);
    return;
  }
  MoveTo(caret_ + 1, extend);
}

// Ctrl+Left goes to the start of the word before the caret (skipping blanks).
void EditModel::MoveWordLeft(bool extend) {
  std::size_t p = caret_;
  while (p > 0 && IsSpace(text_[p - 1])) --p;
  // Skips blanks, then stays within one kind of character. In "ab, cd" with the caret at 6 it
  // stops at 4, and the comma is a stop of its own.
  if (p > 0) {
    const bool word = IsWordChar(text_[p - 1]);
    while (p > 0 && !IsSpace(text_[p - 1]) && IsWordChar(text_[p - 1]) == word) --p;
  }
  MoveTo(p, extend);
}

// Ctrl+Right goes to the start of the next word (past the blanks after it).
void EditModel::MoveWordRight(bool extend) {
  std::size_t p = caret_;
  const std::size_t n = text_.size();
  // Moves past one run of the same kind, then past the blanks after it. In "ab, cd" from 0 it
  // stops at 2, before the comma.
  if (p < n && !IsSpace(text_[p])) {
    const bool word = IsWordChar(text_[p]);
    while (p < n && !IsSpace(text_[p]) && IsWordChar(text_[p]) == word) ++p;
  }
  while (p < n && IsSpace(text_[p])) ++p;
  MoveTo(p, extend);
}

void EditModel::SelectWordAt(std::size_t pos) {
  const std::size_t n = text_.size();
  if (n == 0) return;
  pos = std::min(pos, n - 1);
  const char32_t c = text_[pos];
  // On a blank this selects the run of blanks. Otherwise it selects the run of the same kind, word
  // or non-word. A position past the end is taken as the last character.
  auto same = [&](char32_t o) { return IsSpace(o) == IsSpace(c) && (IsSpace(c) || IsWordChar(o) == IsWordChar(c)); };
  std::size_t a = pos, b = pos + 1;
  while (a > 0 && same(text_[a - 1])) --a;
  while (b < n && same(text_[b])) ++b;
  anchor_ = a;
  caret_ = b;
}

bool EditModel::ReplaceSelection(const std::u32string& s) {
  const std::size_t start = SelStart(), end = SelEnd();
  const std::size_t remaining = text_.size() - (end - start);
  // Only the part that fits the limit is inserted. With limit 5, text "abc" and insert "xyz", room
  // is 2, the text becomes "abcxy", the caret goes to 5 and the result is false.
  const std::size_t room = limit_ > remaining ? limit_ - remaining : 0;
  const std::size_t take = std::min(room, s.size());
  text_.replace(start, end - start, s, 0, take);
  anchor_ = caret_ = start + take;
  return take == s.size();
}

bool EditModel::DeleteBack() {
  if (HasSelection()) {
    ReplaceSelection(U"");
    return true;
  }
  if (caret_ == 0) return false;
  text_.erase(caret_ - 1, 1);
  // Anchor and caret both move back one, which leaves no selection.
  anchor_ = --caret_;
  return true;
}

bool EditModel::DeleteForward() {
  if (HasSelection()) {
    ReplaceSelection(U"");
    return true;
  }
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, 1);
  anchor_ = caret_;
  return true;
}

}  // namespace win::internal
