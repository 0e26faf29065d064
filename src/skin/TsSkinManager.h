#pragma once
// TsSkinManager: the non-visual component that owns the current skin. It
// finds the skin (a packed file or a folder in the skin directory, or a skin
// stored in the component), loads it into the tables of SkinTables.h, adjusts
// its colours by hue and saturation, answers lookups by section and image
// name, and announces skin changes (SkinAnnouncements.h).
//
// One manager is the default manager: controls that name no manager use it,
// and only it installs the window watcher's hooks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TComponent.h"
#include "framework/core/TEvent.h"
#include "framework/core/TSet.h"
#include "framework/core/TStringList.h"
#include "framework/graphics/TBitmap.h"
#include "skin/SkinTables.h"
#include "skin/ThirdPartyList.h"
#include "skin/TsSkinData.h"
#include "skin/TsStoredSkin.h"
#include "skin/TvlAnimEffects.h"
#include "skin/TvlMenuSupport.h"

inline constexpr const char* kDefaultSkinDirectory = "c:\\Skins";
inline constexpr const char* kSkinEngineVersion = "5.61";

enum TvlSkinningRule { srStdForms, srStdDialogs, srThirdParty };
UG_ENUM_INFO(TvlSkinningRule, "srStdForms", "srStdDialogs", "srThirdParty");
using TvlSkinningRules = TSet<TvlSkinningRule>;
inline constexpr TvlSkinningRules kAllSkinningRules{srStdForms, srStdDialogs, srThirdParty};

// GetSkinNames: which skins of the skin directory to list.
enum TvlSkinKind { skUnpacked = 0, skPacked = 1, skAll = 2 };

// Supplies the text of the menus' extra line (skinned menus are drawn elsewhere).
using TvlGetExtraLineData = TEvent<TObject* /*FirstItem*/, std::string& /*SkinSection*/, std::string& /*Caption*/,
                                   TBitmap* /*Glyph*/, bool& /*LineVisible*/>;

// The process-wide flags that controls read during a skin change to skip
// needless work. They are not locks.
struct TvlSkinFlags {
  bool Loading = false;   // a skin is being loaded into the tables
  bool Changing = false;  // SKC_NEWSKIN is being broadcast
  bool Removing = false;  // the skin is being removed
};
TvlSkinFlags& SkinFlags();

class TsSkinManager;
// The default manager, or nullptr.
TsSkinManager* DefaultManager();

class TsSkinManager : public TComponent {
  UG_CLASS(TsSkinManager, TComponent)

  explicit TsSkinManager(TComponent* owner);
  ~TsSkinManager() override;
  void Loaded() override;

  // ---- Published properties ----
  bool SkinnedPopups() const { return FSkinnedPopups; }
  void SetSkinnedPopups(bool value);
  TvlAnimEffects* AnimEffects() const { return FAnimEffects.get(); }
  bool IsDefault() const { return DefaultManager() == this; }
  void SetIsDefault(bool value);
  bool Active() const { return FActive; }
  void SetActive(bool value);
  TStrings* CommonSections() const { return FCommonSections.get(); }
  void SetCommonSections(TStrings* value);
  std::int32_t Saturation() const { return FSaturation; }
  void SetSaturation(std::int32_t value);
  std::int32_t HueOffset() const { return FHueOffset; }
  void SetHueOffset(std::int32_t value);
  TsStoredSkins* InternalSkins() const { return FInternalSkins.get(); }
  void SetInternalSkins(TsStoredSkins* value) { FInternalSkins->Assign(value); }
  TvlMenuSupport* MenuSupport() const { return FMenuSupport.get(); }
  const std::string& SkinDirectory() const { return FSkinDirectory; }
  void SetSkinDirectory(const std::string& value);
  const std::string& SkinName() const { return FSkinName; }
  void SetSkinName(const std::string& value);
  // The loaded skin's version ("5.41"), "N/A" while none is announced.
  std::string SkinInfo() const;
  TvlSkinningRules SkinningRules() const { return FSkinningRules; }
  void SetSkinningRules(TvlSkinningRules value) { FSkinningRules = value; }
  ThirdPartyList* ThirdParty() const { return FThirdParty.get(); }
  std::string Version() const { return kSkinEngineVersion; }

  TNotifyEvent OnAfterChange;
  TNotifyEvent OnBeforeChange;
  TvlGetExtraLineData OnGetMenuExtraLineData;

  // ---- The current skin ----
  TsSkinData* SkinData() const { return FSkinData.get(); }
  TsGeneralDataArray GeneralData;
  TsMaskArray Masks;
  TsPatternArray Patterns;
  // 24 bits per pixel, transparent colour magenta; empty when the skin has none.
  TBitmap* MasterBitmap() const { return FMasterBitmap.get(); }
  // Makes `bitmap` the master image: 24 bits, transparent colour magenta.
  void AdoptMasterBitmap(std::unique_ptr<TBitmap> bitmap);
  // The current skin's images come from a packed container.
  bool IsPacked = false;
  TConstantSkinData ConstData;
  // The class-name lists of ThirdParty, one line per name.
  TStringList& ThirdLists(int index) { return FThirdLists[static_cast<std::size_t>(index)]; }
  bool HooksInstalled() const { return FHooksInstalled; }

  // ---- Lookups: exact, case-sensitive names; -1 when nothing is found ----
  int GetSkinIndex(const std::string& sectionName) const;
  // The first mask of that section and property; on a miss, the same lookup
  // in the PARENTCLASS of GeneralData[skinIndex] (recursively).
  int GetMaskIndex(int skinIndex, const std::string& sectionName, const std::string& propertyName) const;
  // As GetMaskIndex, counting only textures.
  int GetTextureIndex(int skinIndex, const std::string& sectionName, const std::string& propertyName) const;
  // As GetMaskIndex, in Patterns.
  int GetPatternIndex(int skinIndex, const std::string& sectionName, const std::string& propertyName) const;
  // The first exact match in Masks, no parent.
  int GetMaskIndexExact(const std::string& sectionName, const std::string& propertyName) const;

  // Border widths of a mask: its own, else its BorderWidth, else a third of
  // one state image. 0 for an index outside Masks.
  int MaskWidthLeft(int maskIndex);
  int MaskWidthRight(int maskIndex) const;
  int MaskWidthTop(int maskIndex) const;
  int MaskWidthBottom(int maskIndex) const;
  // The size of one state image; (0, 0) for an index outside Masks.
  win::SIZE MaskSize(int maskIndex) const;

  // GLOBALINFO's colour as RGB, the system button face without GLOBALINFO.
  TColor GetGlobalColor() const;
  // GLOBALINFO's font colour as RGB, 0xFF00FF without GLOBALINFO.
  TColor GetGlobalFontColor() const;

  // Fills `list` with the names of the available skins, sorted, and returns
  // the first one found (internal skins are found first); empty when none.
  std::string GetSkinNames(TStrings& list, TvlSkinKind kind = skAll);
  // SkinDirectory made absolute against the program's folder, no trailing separator.
  std::string ResolvedSkinDirectory() const;
  // The packed file that SkinName would load from.
  std::string PackedFileName() const;

  // ---- Operations ----
  // Fills the tables for SkinName (the options text or the stored skin, the
  // three passes, the common sections and the colour adjustment). A skin
  // that cannot be found leaves the manager inactive.
  void LoadSkin();
  void SendNewSkin(bool lockRedraw = true);
  void SendRefresh();
  void SendRemoveSkin();
  void RebuildConstData();
  // Frees masks, patterns and the master image and empties GeneralData.
  void ClearTables();

  // Hue and saturation on every colour of the tables and every pixel of the
  // images (each only when its property is not 0).
  void AdjustColors();

 private:
  void ReloadTables();
  int FindMask(int skinIndex, const std::string& sectionName, const std::string& propertyName, bool texturesOnly,
               int depth) const;
  int FindPattern(int skinIndex, const std::string& sectionName, const std::string& propertyName, int depth) const;
  void BuildThirdLists();
  void WriteBackThirdLists();

  bool FSkinnedPopups = true;
  bool FActive = true;
  std::int32_t FSaturation = 0;
  std::int32_t FHueOffset = 0;
  std::string FSkinDirectory;
  std::string FSkinName;
  TvlSkinningRules FSkinningRules = kAllSkinningRules;
  bool FHooksInstalled = false;
  std::unique_ptr<TsSkinData> FSkinData;
  std::unique_ptr<TBitmap> FMasterBitmap;
  std::unique_ptr<TvlAnimEffects> FAnimEffects;
  std::unique_ptr<TStringList> FCommonSections;
  std::unique_ptr<TsStoredSkins> FInternalSkins;
  std::unique_ptr<TvlMenuSupport> FMenuSupport;
  std::unique_ptr<ThirdPartyList> FThirdParty;
  std::array<TStringList, kThirdPartyListCount> FThirdLists;
};
