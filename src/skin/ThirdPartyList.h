#pragma once
// ThirdPartyList: the skin manager's 17 lists of class names, one per kind of
// window wrapper, each a text of class names separated by line breaks. The
// list index (the kind of wrapper a match gets) is the order of the table
// below, not the order the properties are published in.
#include <array>
#include <string>

#include "framework/core/TPersistent.h"

class TsSkinManager;

enum TvlThirdPartyIndex {
  tpEdits, tpButtons, tpBitBtns, tpCheckBoxes, tpComboBoxes, tpGrids, tpGroupBoxes, tpListViews, tpPanels,
  tpTreeViews, tpWWEdits, tpGridEh, tpVirtualTrees, tpPageControl, tpTabControl, tpToolBar, tpStatusBar
};
inline constexpr int kThirdPartyListCount = 17;

class ThirdPartyList : public TPersistent {
  UG_CLASS(ThirdPartyList, TPersistent)

  explicit ThirdPartyList(TsSkinManager* manager) : FManager(manager) {}
  TPersistent* GetOwner() override;

  const std::string& Text(int index) const { return FTexts[static_cast<std::size_t>(index)]; }
  void SetText(int index, const std::string& value) { FTexts[static_cast<std::size_t>(index)] = value; }
  // The default class names of a list, one per line (CR LF).
  static std::string DefaultText(int index);
  // Gives every empty list its default text.
  void SetDefaultsWhereEmpty();

 private:
  TsSkinManager* FManager;
  std::array<std::string, kThirdPartyListCount> FTexts;
};
