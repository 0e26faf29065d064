/*
 * Publishes the seventeen class-name lists as text properties and supplies their built-in
 * defaults. Each published property reads and writes one slot of FTexts through the index fixed in
 * its template argument, so a property name and its slot are tied only by the calls in Publish.
 * DefaultText builds one CR LF separated text per list, and SetDefaultsWhereEmpty puts it only
 * into slots that are empty, leaving any other text as it is.
 */
#include "skin/ThirdPartyList.h"

#include <initializer_list>

#include "framework/core/ClassBuilder.h"
#include "skin/TsSkinManager.h"

namespace {
// Every name, the last one included, is followed by CR LF; an empty name list gives an empty text.
std::string Lines(std::initializer_list<const char*> names) {
  std::string text;
  for (const char* n : names) text += std::string(n) + "\r\n";
  return text;
}

// The slot index is a template argument, so the getter and setter lambdas capture nothing yet each
// still knows its slot.
template <int Index> void PublishList(TClassBuilder<ThirdPartyList>& c, const char* name) {
  c.Property(
      name, [](ThirdPartyList& l) { return l.Text(Index); },
      [](ThirdPartyList& l, const std::string& v) { l.SetText(Index, v); });
}
}  // namespace

UG_IMPLEMENT_CLASS(ThirdPartyList)
void ThirdPartyList::Publish(TClassBuilder<ThirdPartyList>& c) {
  PublishList<tpEdits>(c, "ThirdEdits");
  PublishList<tpButtons>(c, "ThirdButtons");
  PublishList<tpBitBtns>(c, "ThirdBitBtns");
  PublishList<tpCheckBoxes>(c, "ThirdCheckBoxes");
  PublishList<tpGroupBoxes>(c, "ThirdGroupBoxes");
  PublishList<tpListViews>(c, "ThirdListViews");
  PublishList<tpPanels>(c, "ThirdPanels");
  PublishList<tpGrids>(c, "ThirdGrids");
  PublishList<tpTreeViews>(c, "ThirdTreeViews");
  // ThirdComboBoxes is published after ThirdTreeViews although tpComboBoxes comes earlier in the
  // enum; the index passed here, not the publishing order, picks the slot.
  PublishList<tpComboBoxes>(c, "ThirdComboBoxes");
  PublishList<tpWWEdits>(c, "ThirdWWEdits");
  PublishList<tpVirtualTrees>(c, "ThirdVirtualTrees");
  PublishList<tpGridEh>(c, "ThirdGridEh");
  PublishList<tpPageControl>(c, "ThirdPageControl");
  PublishList<tpTabControl>(c, "ThirdTabControl");
  PublishList<tpToolBar>(c, "ThirdToolBar");
  PublishList<tpStatusBar>(c, "ThirdStatusBar");
}

// The manager given at construction is reported as the owner to the persistence framework.
TPersistent* ThirdPartyList::GetOwner() { return FManager; }

std::string ThirdPartyList::DefaultText(int index) {
  switch (index) {
    case tpEdits:
      return Lines({"TEdit", "TMemo", "TMaskEdit", "TLabeledEdit", "THotKey", "TListBox", "TCheckListBox",
                    "TDBListBox", "TRichEdit", "TDBMemo", "TSynEdit", "TSynMemo", "TDBSynEdit", "TDBLookupListBox",
                    "TDBRichEdit", "TDBCtrlGrid", "TDateTimePicker", "TDBEdit"});
    case tpButtons: return Lines({"TButton"});
    case tpBitBtns: return Lines({"TBitBtn"});
    case tpCheckBoxes: return Lines({"TCheckBox", "TRadioButton", "TDBCheckBox", "TDBCheckBoxEh", "TGroupButton"});
    case tpComboBoxes: return Lines({"TComboBox", "TColorBox", "TDBComboBox"});
    case tpGrids:
      return Lines({"TStringGrid", "TDrawGrid", "TRichView", "TDBRichViewEdit", "TRichViewEdit", "TDBRichView",
                    "TwwDBGrid", "TAdvStringGrid", "TDBAdvGrid", "TValueListEditor", "TDBGrid"});
    case tpGroupBoxes: return Lines({"TGroupBox", "TDBRadioGroup", "TRadioGroup"});
    case tpListViews: return Lines({"TListView"});
    case tpPanels: return Lines({"TPanel", "TDBCtrlPanel"});
    case tpTreeViews: return Lines({"TTreeView", "TRzTreeView", "TDBTreeView"});
    case tpWWEdits:
      return Lines({"TDBLookupComboBox", "TwwDBComboBox", "TwwDBCustomCombo", "TwwDBCustomLookupCombo"});
    case tpGridEh: return Lines({"TDBGridEh"});
    case tpVirtualTrees:
      return Lines({"TVirtualStringTree", "TVirtualStringTreeDB", "TEasyListview", "TVirtualExplorerListview",
                    "TVirtualExplorerTreeview", "TVirtualExplorerTree", "TVirtualDrawTree"});
    case tpPageControl: return Lines({"TPageControl"});
    case tpTabControl: return Lines({"TTabControl"});
    case tpToolBar: return Lines({"TToolBar"});
    case tpStatusBar: return Lines({"TStatusBar"});
    // An index outside the table gives an empty text.
    default: return {};
  }
}

// Runs over all 17 slots; a list cleared to empty gets its defaults back on the next call, while
// one holding any character at all, even a lone line break, is kept.
void ThirdPartyList::SetDefaultsWhereEmpty() {
  for (int i = 0; i < kThirdPartyListCount; ++i)
    if (FTexts[static_cast<std::size_t>(i)].empty()) FTexts[static_cast<std::size_t>(i)] = DefaultText(i);
}
