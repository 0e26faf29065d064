// The edit model's rules as tables, and the "Edit" class driven by typing,
// keys, the mouse and the clipboard.
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "platform/controls/EditModel.h"
#include "platform/text/Utf8.h"

using namespace win;
using win::internal::EditModel;
using win::test::ControlTest;
using win::test::Log;

namespace {

// start and end are long long so that -1 and 99 fit. Each row states the anchor and caret the
// model must hold after SetSelection on "hello" (length 5). An end of -1 means the end of the
// text, a start of -1 drops the selection and keeps the caret, and anything past 5 clamps to 5.
TEST(EditModelRules, SetSelectionFollowsThePlatform) {
  struct Case {
    long long start, end;
    std::size_t anchor, caret;
  };
  // Text "hello" with the caret at 2 before each case.
  const Case cases[] = {
      {0, -1, 0, 5},   // select all
      {1, 3, 1, 3},    // a range
      {3, 1, 3, 1},    // backwards: the caret goes to `end`
      {-1, 4, 2, 2},   // -1 removes the selection, the caret stays
      {2, 99, 2, 5},   // clamped to the text
      {99, 99, 5, 5},  // an empty selection at the end
      {4, 4, 4, 4},
  };
  // A new model for each row keeps every case independent of the one before.
  for (const Case& c : cases) {
    EditModel m;
    m.SetText(U"hello");
    m.MoveTo(2, false);
    m.SetSelection(c.start, c.end);
    EXPECT_EQ(m.Anchor(), c.anchor) << c.start << "," << c.end;
    EXPECT_EQ(m.Caret(), c.caret) << c.start << "," << c.end;
  }
}

TEST(EditModelRules, WordMovesAndLimits) {
  EditModel m;
  m.SetText(U"one two,three  four");
  // In "one two,three  four" (19 characters) each right move stops at the start of the next word,
  // and the comma counts as a word of its own. That gives 4 ("two"), 7 (","), 8 ("three"), 15
  // ("four"), then 19 at the end, where it stays.
  const std::size_t rightStops[] = {4, 7, 8, 15, 19, 19};
  for (std::size_t stop : rightStops) {
    m.MoveWordRight(false);
    EXPECT_EQ(m.Caret(), stop);
  }
  // Moving left with Shift visits the same word starts in reverse and stops at 0. The anchor stays
  // where the rightward walk left the caret.
  const std::size_t leftStops[] = {15, 8, 7, 4, 0, 0};
  for (std::size_t stop : leftStops) {
    m.MoveWordLeft(true);
    EXPECT_EQ(m.Caret(), stop);
  }
  EXPECT_EQ(m.Anchor(), 19u) << "Shift keeps the anchor";

  // With a limit of 5, "abc" has room for 2 more characters, so "defg" is cut to "de" and the call
  // reports false.
  m.SetText(U"abc");
  m.SetLimit(5);
  m.MoveEnd(false);
  EXPECT_FALSE(m.ReplaceSelection(U"defg")) << "only two of four fit";
  EXPECT_EQ(m.Text(), U"abcde");
  m.SelectAll();
  // Characters being replaced count as room: 5 - 5 + 3 = 3 fits the limit of 5.
  EXPECT_TRUE(m.ReplaceSelection(U"xyz")) << "the selection makes room";
  EXPECT_EQ(m.Text(), U"xyz");
  // The caret sits at the end of "xyz" after the replacement, so there is nothing to delete
  // forward, while DeleteBack removes "z".
  m.SetLimit(2);
  EXPECT_EQ(m.Text(), U"xyz") << "a lower limit leaves the text";
  EXPECT_FALSE(m.DeleteForward());
  EXPECT_TRUE(m.DeleteBack());
  EXPECT_EQ(m.Text(), U"xy");
}

// Edits get id 200, a client edge and a tab stop. Sel reads EM_GETSEL through its two out
// pointers.
class EditTest : public ControlTest {
 protected:
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
    edit_ = Make(WC_EDIT, text, style | WS_TABSTOP, 10, 10, 160, 22, 200, WS_EX_CLIENTEDGE);
    return edit_;
  }
  std::string Text() const { return GetWindowTextString(edit_); }
  std::pair<DWORD, DWORD> Sel() const {
    DWORD a = 0, b = 0;
    SendMessage(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  void Type(const std::string& s) {
    InjectText(s);
    PumpPendingMessages();
  }
  HWND edit_ = nullptr;
};

TEST_F(EditTest, TypingSelectingAndDeletingWithTheKeyboard) {
  MakeEdit();
  SetFocus(edit_);
  // "ö" takes two bytes in UTF-8, so the 12-byte string is 11 characters. A caret at 11 shows that
  // positions count characters, not bytes.
  Type("Hello wörld");
  EXPECT_EQ(Text(), "Hello wörld");
  EXPECT_EQ(Sel(), std::make_pair(11u, 11u));
  EXPECT_EQ(Commands(EN_CHANGE).size(), 11u) << "one change per character";

  // Shift+Home from 11 leaves the anchor at 11 and the caret at 0, and EM_GETSEL reports the pair
  // in order as (0, 11).
  Chord(VK_SHIFT, VK_HOME);
  EXPECT_EQ(Sel(), std::make_pair(0u, 11u));
  Key(VK_DELETE);
  EXPECT_EQ(Text(), "");

  Type("abcdef");
  // Home then Right puts the caret at 1. Two Shift+Right steps select "bc" (1..3), and typing
  // replaces it, giving "aXdef".
  Key(VK_HOME);
  Key(VK_RIGHT);
  Chord(VK_SHIFT, VK_RIGHT);
  Chord(VK_SHIFT, VK_RIGHT);
  EXPECT_EQ(Sel(), std::make_pair(1u, 3u));
  Type("X");
  EXPECT_EQ(Text(), "aXdef");
  // The caret is after "X" at 2, so two Backspaces remove "X" and "a", leaving "def".
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(Text(), "def");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Text(), "de");
  EXPECT_EQ(SendMessage(edit_, WM_GETTEXTLENGTH, 0, 0), 2);
  EXPECT_TRUE(SendMessage(edit_, EM_GETMODIFY, 0, 0));

  // Clearing the log first means only the Home and Backspace pair is judged. Backspace at position
  // 0 changes nothing and must not notify.
  Log().clear();
  Key(VK_HOME);
  Key(VK_BACK);  // nothing before the caret
  EXPECT_TRUE(Commands(EN_CHANGE).empty());
}

TEST_F(EditTest, ClipboardCutCopyPaste) {
  MakeEdit();
  SetFocus(edit_);
  Type("copy me");
  Chord(VK_CONTROL, 'A');
  Chord(VK_CONTROL, 'C');
  std::string clip;
  ASSERT_TRUE(GetClipboardText(&clip));
  EXPECT_EQ(clip, "copy me");
  Key(VK_END);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(Text(), "copy mecopy me");

  // Selecting 0..5 picks "copy " with its space, so cutting it leaves "mecopy me".
  SendMessage(edit_, EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(Text(), "mecopy me");
  ASSERT_TRUE(GetClipboardText(&clip));
  EXPECT_EQ(clip, "copy ");

  // The clipboard holds two lines joined by CR LF. After selecting all with 0, -1, the paste keeps
  // only the first line, and a single undo step restores the whole replaced text.
  SetClipboardText("first line\r\nsecond");
  SendMessage(edit_, EM_SETSEL, 0, -1);
  SendMessage(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), "first line") << "a single-line edit takes the first line";
  Chord(VK_CONTROL, 'Z');
  EXPECT_EQ(Text(), "mecopy me") << "undo brings the text back";
}

TEST_F(EditTest, PasswordReadOnlyLimitAndStyles) {
  MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD);
  SetFocus(edit_);
  Type("secret");
  EXPECT_EQ(Text(), "secret");
  EXPECT_EQ(SendMessage(edit_, EM_GETPASSWORDCHAR, 0, 0), '*');
  // The clipboard is filled with a known value first, so a WM_COPY that did copy would show as a
  // change.
  SetClipboardText("unchanged");
  SendMessage(edit_, EM_SETSEL, 0, -1);
  SendMessage(edit_, WM_COPY, 0, 0);
  std::string clip;
  GetClipboardText(&clip);
  EXPECT_EQ(clip, "unchanged") << "a password is never copied";
  // Clearing the password character also clears ES_PASSWORD from the window style.
  SendMessage(edit_, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLongPtr(edit_, GWL_STYLE) & ES_PASSWORD, 0);

  SendMessage(edit_, EM_SETREADONLY, TRUE, 0);
  Log().clear();
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(Text(), "secret");
  EXPECT_TRUE(Commands(EN_CHANGE).empty());
  // The selection set with 0, -1 earlier still covers all six characters, so "!" replaces the
  // whole of "secret".
  SendMessage(edit_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("!"));
  EXPECT_EQ(Text(), "!") << "EM_REPLACESEL changes a read-only edit";

  SendMessage(edit_, EM_SETREADONLY, FALSE, 0);
  // The caret is after "!", so with a limit of 4 only "abc" of "abcdef" fits, and the rejected
  // characters raise EN_MAXTEXT.
  SendMessage(edit_, EM_LIMITTEXT, 4, 0);
  Log().clear();
  Type("abcdef");
  EXPECT_EQ(Text(), "!abc");
  EXPECT_FALSE(Commands(EN_MAXTEXT).empty());
}

TEST_F(EditTest, MouseSelectionAndScrollingKeepTheCaretVisible) {
  MakeEdit(ES_AUTOHSCROLL, "The quick brown fox jumps over the lazy dog again and again");
  // The press near the left edge of the first line gives the edit the focus and puts the caret at
  // 0. The drag to x = 60 then extends the selection, and its end is checked only within a range
  // because glyph widths depend on the font.
  Press(edit_, 2, 8);
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
  MoveTo(edit_, 60, 8);
  Release();
  const auto [a, b] = Sel();
  EXPECT_EQ(a, 0u);
  EXPECT_GT(b, 3u);
  EXPECT_LT(b, 20u);

  Key(VK_END);
  RECT client;
  GetClientRect(edit_, &client);
  POINT caret;
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_GE(caret.x, 0);
  EXPECT_LT(caret.x, client.right) << "the text scrolled to show the end";
  // EM_POSFROMCHAR at the text length gives the x of the position after the last character in its
  // low word, read as short so a scrolled-off negative value survives. It must equal the caret's
  // x.
  const LRESULT last = SendMessage(edit_, EM_POSFROMCHAR, GetWindowTextLength(edit_), 0);
  EXPECT_EQ(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(last))), caret.x);
}

TEST_F(EditTest, NotificationsFocusAndColoursComeFromTheParent) {
  COLORREF textColour = RGB(200, 0, 0);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  int editColours = 0, staticColours = 0;
  // The hook answers both colour requests in the same way: it sets the text colour on the DC
  // passed in wParam and returns the yellow brush. The two counters tell which request was sent.
  win::test::ParentHook() = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT& r) {
    if (msg != WM_CTLCOLOREDIT && msg != WM_CTLCOLORSTATIC) return false;
    (msg == WM_CTLCOLOREDIT ? editColours : staticColours)++;
    SetTextColor(MakeHandle<HDC>(wParam), textColour);
    r = static_cast<LRESULT>(HandleValue(yellow));
    return true;
  };
  MakeEdit(ES_AUTOHSCROLL, "Colour");
  HWND other = Make(WC_BUTTON, "b", BS_PUSHBUTTON, 10, 60, 50, 20, 3);
  SetFocus(edit_);
  SetFocus(other);
  EXPECT_EQ(Commands(EN_SETFOCUS).size(), 1u);
  EXPECT_EQ(Commands(EN_KILLFOCUS).size(), 1u);
  // The expected dialog code has no DLGC_WANTTAB, so Tab is left to the dialog.
  EXPECT_EQ(SendMessage(edit_, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);

  // Invalidating with erase and pumping forces a full repaint, which must ask the parent for
  // colours. Point (150, 2) lies right of the short text, so only background is painted there.
  InvalidateRect(edit_, nullptr, TRUE);
  PumpPendingMessages();
  EXPECT_GT(editColours, 0);
  HDC hdc = GetDC(edit_);
  EXPECT_EQ(GetPixel(hdc, 150, 2), RGB(255, 255, 0)) << "the parent's brush fills the background";
  bool red = false;
  // The loops scan the 60 by 18 pixel area where "Colour" is drawn until they find one pixel in
  // the parent's text colour.
  for (int x = 0; x < 60 && !red; ++x)
    for (int y = 0; y < 18 && !red; ++y) red = GetPixel(hdc, x, y) == textColour;
  EXPECT_TRUE(red) << "the text is drawn in the colour the parent set";
  ReleaseDC(edit_, hdc);

  // Becoming read-only repaints the edit, and it now sends WM_CTLCOLORSTATIC instead of
  // WM_CTLCOLOREDIT.
  SendMessage(edit_, EM_SETREADONLY, TRUE, 0);
  PumpPendingMessages();
  EXPECT_GT(staticColours, 0) << "a read-only edit asks as a static";
  DeleteObject(yellow);
}

TEST_F(EditTest, SetTextResetsAndNotifies) {
  MakeEdit();
  SendMessage(edit_, EM_SETMODIFY, TRUE, 0);
  Log().clear();
  SetWindowText(edit_, "Новый текст");
  EXPECT_EQ(Text(), "Новый текст");
  EXPECT_EQ(Commands(EN_CHANGE).size(), 1u);
  EXPECT_EQ(Commands(EN_UPDATE).size(), 1u);
  EXPECT_FALSE(SendMessage(edit_, EM_GETMODIFY, 0, 0));
  EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
  // With null out pointers the packed result holds the start in the low word and the end in the
  // high word, so 2..5 reads as MAKELONG(2, 5).
  EXPECT_EQ(SendMessage(edit_, EM_GETSEL, 0, 0), 0);
  SendMessage(edit_, EM_SETSEL, 2, 5);
  EXPECT_EQ(SendMessage(edit_, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(2, 5)));
}

}  // namespace
