/*
 * Implements the windowless label: its published properties, drawing and measuring of the caption,
 * auto-sizing, and the accelerator that moves the focus. Paint and AdjustBounds both go through
 * DoDrawText, Paint to draw and AdjustBounds with DT_CALCRECT to measure, so an override of
 * DoDrawText or GetLabelText changes both the look and the size. Setters that change the text's
 * extent (WordWrap, ShowAccelChar) measure again through AdjustBounds before invalidating, while
 * those that only move the text (Alignment, Layout) just invalidate. Text and font changes and
 * dialog characters arrive as CM_ messages that Dispatch routes to their handlers.
 */
#include "framework/controls/TCustomLabel.h"

#include "framework/controls/TWinControl.h"
#include "framework/core/ClassBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/text/Text.h"

UG_IMPLEMENT_CLASS(TCustomLabel)
void TCustomLabel::Publish(TClassBuilder<TCustomLabel>& c) {
  // The defaults given here agree with what the constructor and the field initialisers set:
  // left-justified, top layout, accelerators shown, AutoSize on, and csOpaque set so that
  // Transparent starts false.
  c.Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify);
  c.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
  c.Property("Caption", &TCustomLabel::Caption, &TCustomLabel::SetCaption);
  c.Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
  c.Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
  c.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
  c.Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
  c.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

UG_IMPLEMENT_CLASS(TLabel)
void TLabel::Publish(TClassBuilder<TLabel>&) {}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // csOpaque makes Transparent() false from the start, and the parent's PaintHandler leaves the
  // area of opaque graphic children out of its own painting.
  FControlStyle += TControlStyle{csOpaque, csReplicatable};
  // The starting size of 65 by 17 holds until AdjustBounds measures the caption, which happens at
  // Loaded or on the first text or font change.
  SetBounds(0, 0, 65, 17);
  // AdjustBounds measures only while AutoSize is true, so a new label follows its text from the
  // start.
  TGraphicControl::SetAutoSize(true);
}

std::string TCustomLabel::GetLabelText() { return Caption(); }

void TCustomLabel::DoDrawText(win::RECT& rect, win::UINT flags) {
  std::string text = GetLabelText();
  // An empty caption (or a lone accelerator mark) still takes one line.
  if ((flags & win::DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  // Without accelerators, DT_NOPREFIX makes every '&' a visible character instead of an underline
  // on the next one.
  if (!FShowAccelChar) flags |= win::DT_NOPREFIX;
  flags = DrawTextBiDiModeFlags(flags);
  TCanvas* canvas = Canvas();
  // The canvas is shared by every call, so the current font is set on it each time before drawing
  // or measuring.
  canvas->SetFont(Font());
  if (!Enabled()) {
    // Embossed: a highlight one pixel down and right, the shadow over it.
    win::OffsetRect(&rect, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->TextRect(rect, text, flags);
    // The two offsets cancel, so the caller gets back a rectangle at the label's own origin; in
    // measuring mode that is the result of the second pass.
    win::OffsetRect(&rect, -1, -1);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->TextRect(rect, text, flags);
  } else {
    canvas->TextRect(rect, text, flags);
  }
}

void TCustomLabel::Paint() {
  // The table is indexed by FAlignment, so its order follows TAlignment: left, right, centre.
  static constexpr win::UINT alignments[] = {win::DT_LEFT, win::DT_RIGHT, win::DT_CENTER};
  TCanvas* canvas = Canvas();
  const win::RECT client = ClientRect();
  // A transparent label fills nothing, so whatever the parent painted under it stays visible.
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  // A clear brush keeps the text from getting a filled box behind each glyph.
  canvas->Brush()->SetStyle(bsClear);
  win::RECT rect = client;
  const win::UINT style = win::DT_EXPANDTABS | (FWordWrap ? win::DT_WORDBREAK : 0) | alignments[FAlignment];
  // A top layout draws at the client's top. Other layouts measure first: with Height 40 and text
  // 17 high, tlBottom moves it down 23 and centring moves it down (40 − 17) / 2 = 11.
  if (FLayout != tlTop) {
    win::RECT calc = rect;
    DoDrawText(calc, style | win::DT_CALCRECT);
    const int dy = FLayout == tlBottom ? Height() - calc.bottom : (Height() - calc.bottom) / 2;
    win::OffsetRect(&rect, 0, dy);
  }
  DoDrawText(rect, style);
}

void TCustomLabel::AdjustBounds() {
  // While reading or loading nothing is measured; Loaded calls AdjustBounds once the properties
  // are all set.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !AutoSize()) return;
  win::RECT rect = ClientRect();
  // A memory DC compatible with the screen gives the canvas something to measure on outside of any
  // paint; both exits release it from the canvas and delete it.
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  Canvas()->SetHandle(dc);
  try {
    // No alignment flag is needed, since the measured size does not depend on where the text sits.
    DoDrawText(rect, win::DT_EXPANDTABS | win::DT_CALCRECT | (FWordWrap ? win::DT_WORDBREAK : 0));
  } catch (...) {
    Canvas()->SetHandle(nullptr);
    win::DeleteDC(dc);
    throw;
  }
  Canvas()->SetHandle(nullptr);
  win::DeleteDC(dc);
  int x = Left();
  TAlignment alignment = FAlignment;
  // In right-to-left mode left and right swap, so the edge kept below is the one the text reads
  // from.
  if (UseRightToLeftAlignment() && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  // A right-aligned label keeps its right edge.
  if (alignment == taRightJustify) x += Width() - rect.right;
  SetBounds(x, Top(), rect.right, rect.bottom);
}

void TCustomLabel::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value) {
  if (FLayout == value) return;
  FLayout = value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool value) {
  if (FWordWrap == value) return;
  FWordWrap = value;
  // Wrapping changes the text's height and width, so the size is measured again before the
  // repaint.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool value) {
  if (Transparent() == value) return;
  if (value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value) {
  if (FShowAccelChar == value) return;
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* value) {
  if (FFocusControl == value) return;
  // A free notification is asked of the new target and dropped from the old one, so that
  // Notification can clear the pointer when the target is destroyed.
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = value;
  if (value != nullptr) value->FreeNotification(this);
}

void TCustomLabel::SetAutoSize(bool value) { TGraphicControl::SetAutoSize(value); }

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Drops the pointer to a focus target that is being destroyed, so that CMDialogChar never
  // reaches a freed control.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& m) {
  // Forms broadcast CM_DIALOGCHAR to their children; the label acts only when it has an enabled
  // target that can take the focus and the key matches the caption's accelerator. Result 1 ends
  // the broadcast at this label.
  if (FFocusControl != nullptr && Enabled() && FShowAccelChar && IsAccel(static_cast<char32_t>(m.WParam), Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    m.Result = 1;
  }
}

void TCustomLabel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    default: TGraphicControl::Dispatch(m); return;
  }
}
