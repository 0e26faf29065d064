#pragma once
// The text and selection of an edit control, without a window: positions are
// character (code point) indexes, the selection runs from the anchor to the
// caret (either way round).
#include <cstddef>
#include <string>

namespace win::internal {

class EditModel {
 public:
  static constexpr std::size_t kDefaultLimit = 0x7FFFFFFE;

  const std::u32string& Text() const { return text_; }
  std::size_t Length() const { return text_.size(); }
  std::size_t Caret() const { return caret_; }
  std::size_t Anchor() const { return anchor_; }
  std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u32string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  std::size_t Limit() const { return limit_; }
  // 0 means the default (largest) limit. Text already longer stays.
  void SetLimit(std::size_t limit) { limit_ = limit ? limit : kDefaultLimit; }

  // Replaces the text; the caret goes to the start with nothing selected.
  void SetText(std::u32string text);

  // The platform's EM_SETSEL rules: start -1 removes the selection (the caret
  // stays), end -1 (or any negative end) means the end of the text, other
  // values are clamped to the text. The caret goes to `end`.
  void SetSelection(long long start, long long end);
  void SelectAll();

  // Moves the caret; with `extend` the anchor stays, otherwise it follows.
  void MoveTo(std::size_t pos, bool extend);
  void MoveLeft(bool extend);   // without extend, a selection collapses to its start
  void MoveRight(bool extend);  // ... to its end
  void MoveHome(bool extend) { MoveTo(0, extend); }
  void MoveEnd(bool extend) { MoveTo(text_.size(), extend); }
  void MoveWordLeft(bool extend);
  void MoveWordRight(bool extend);
  // The word (run of word or of non-word characters) around pos.
  void SelectWordAt(std::size_t pos);

  // Replaces the selection with `s`, cut to what the limit leaves room for;
  // the caret ends after the inserted text. Returns false when `s` had to be
  // cut (or nothing fitted) so the caller can tell the parent.
  bool ReplaceSelection(const std::u32string& s);
  // Backspace / Delete: the selection, else the character before / after the
  // caret. False when there was nothing to delete.
  bool DeleteBack();
  bool DeleteForward();

 private:
  std::u32string text_;
  std::size_t anchor_ = 0, caret_ = 0;
  std::size_t limit_ = kDefaultLimit;
};

}  // namespace win::internal
