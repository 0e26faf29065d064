/*
 * Finds the current skin as a packed container, a folder holding an options file, or a skin stored
 * in the component. It fills GeneralData, Masks, Patterns and the master bitmap from that skin,
 * turns hue and saturation, and broadcasts new, refresh and remove announcements to the windows.
 * The property setters lead into SetSkinName or ReloadTables, which run LoadSkin and then
 * SendNewSkin or SendRefresh; a failed load sends a removal before rethrowing. ConstData caches
 * 16-bit indexes of often used sections and is rebuilt whenever the tables change. The first
 * manager constructed becomes the process-wide default, and only the default installs the hooks.
 */
#include "skin/TsSkinManager.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "framework/core/ClassBuilder.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TMemIniFile.h"
#include "platform/kernel/Kernel.h"
#include "skin/SkinAnnouncements.h"
#include "skin/SkinCommands.h"
#include "skin/SkinColors.h"
#include "skin/SkinImageSource.h"
#include "skin/SkinOptions.h"
#include "skin/TvlSkinConvertor.h"
#include "skin/TvlSkinLoader.h"

namespace {

// A function-local static, so the pointer exists before any manager's constructor reads it;
// nullptr means there is no default manager.
TsSkinManager*& DefaultManagerRef() {
  static TsSkinManager* manager = nullptr;
  return manager;
}

constexpr const char* kGlobalInfo = "GLOBALINFO";
constexpr const char* kOptionsFile = "Options.dat";

// Sets a flag for the length of a scope, also when the scope is left by an exception.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  // Writes false, not the value the flag had before the scope began.
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

// An index in a 16-bit cache: one that does not fit is no index at all.
std::int16_t Index16(int index) {
  // For example 300 stays 300, while 40000 and -1 both give -1.
  return index >= 0 && index <= std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(index) : -1;
}

// Every line that is not a comment loses its blanks.
void RemoveBlanks(TStrings& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    // Lines starting with ';' are comments and keep their blanks.
    if (!line.empty() && line[0] == ';') continue;
    // So "A = B" becomes "A=B".
    std::erase(line, ' ');
    // Only a line that actually changed is written back.
    if (line != lines[i]) lines.SetStrings(i, line);
  }
}

}  // namespace

// One set of flags for the whole process, shared by every manager.
TvlSkinFlags& SkinFlags() {
  static TvlSkinFlags flags;
  return flags;
}

TsSkinManager* DefaultManager() { return DefaultManagerRef(); }

UG_IMPLEMENT_CLASS(TsSkinManager)
void TsSkinManager::Publish(TClassBuilder<TsSkinManager>& c) {
  using M = TsSkinManager;
  // Each Default matches the initializer of its member in the header, such as FSkinnedPopups =
  // true.
  c.Property("SkinnedPopups", &M::SkinnedPopups, &M::SetSkinnedPopups).Default(true);
  c.Property("AnimEffects", &M::AnimEffects);
  c.Property("IsDefault", &M::IsDefault, &M::SetIsDefault).Default(true);
  c.Property("Active", &M::Active, &M::SetActive).Default(true);
  c.Property("CommonSections", &M::CommonSections, &M::SetCommonSections);
  c.Property("Saturation", &M::Saturation, &M::SetSaturation).Default(0);
  c.Property("HueOffset", &M::HueOffset, &M::SetHueOffset).Default(0);
  c.Property("InternalSkins", &M::InternalSkins, &M::SetInternalSkins);
  c.Property("MenuSupport", &M::MenuSupport);
  c.Property("SkinDirectory", &M::SkinDirectory, &M::SetSkinDirectory);
  c.Property("SkinName", &M::SkinName, &M::SetSkinName);
  // Both read-only in effect: a stored value is accepted and ignored.
  c.Property("SkinInfo", &M::SkinInfo, [](M&, const std::string&) {});
  c.Property("SkinningRules", &M::SkinningRules, &M::SetSkinningRules).Default(kAllSkinningRules);
  c.Property("ThirdParty", &M::ThirdParty);
  // Never written out; the value is always the engine constant kSkinEngineVersion.
  c.Property("Version", &M::Version, [](M&, const std::string&) {}).Stored(false);
  c.Property("OnAfterChange", &M::OnAfterChange);
  c.Property("OnBeforeChange", &M::OnBeforeChange);
  c.Property("OnGetMenuExtraLineData", &M::OnGetMenuExtraLineData);
}

TsSkinManager::TsSkinManager(TComponent* owner)
    : TComponent(owner),
      FSkinData(std::make_unique<TsSkinData>()),
      FMasterBitmap(std::make_unique<TBitmap>()),
      FAnimEffects(std::make_unique<TvlAnimEffects>(this)),
      FCommonSections(std::make_unique<TStringList>()),
      FInternalSkins(std::make_unique<TsStoredSkins>(this)),
      FMenuSupport(std::make_unique<TvlMenuSupport>(this)),
      FThirdParty(std::make_unique<ThirdPartyList>(this)) {
  FInternalSkins->SetPropName("InternalSkins");
  // Only the first manager constructed claims the default; a later one takes it only through
  // SetIsDefault.
  if (DefaultManagerRef() == nullptr) DefaultManagerRef() = this;
  FThirdParty->SetDefaultsWhereEmpty();
  // Fills FThirdLists from ThirdParty, so ThirdLists() holds the defaults before any stream is
  // read.
  BuildThirdLists();
  if (FSkinDirectory.empty()) FSkinDirectory = kDefaultSkinDirectory;
}

TsSkinManager::~TsSkinManager() {
  // Windows must drop their indexes before the tables go.
  if (FActive) {
    FActive = false;
    SendRemoveSkin();
  }
  // When the manager was active, the tables are freed only after the windows have been told.
  ClearTables();
  if (DefaultManagerRef() == this) {
    if (FHooksInstalled) RemoveSkinHooks(this);
    FHooksInstalled = false;
    // No other manager is promoted: DefaultManager() returns nullptr until another manager is
    // constructed or calls SetIsDefault.
    DefaultManagerRef() = nullptr;
  }
  // Copies the edited ThirdLists back into ThirdParty, which still exists because members outlive
  // the destructor body.
  WriteBackThirdLists();
}

void TsSkinManager::Loaded() {
  TComponent::Loaded();
  // The stream may have left an empty directory or icon-line section, so the defaults are applied
  // again.
  if (FSkinDirectory.empty()) FSkinDirectory = kDefaultSkinDirectory;
  if (FMenuSupport->IcoLineSkin.empty()) FMenuSupport->IcoLineSkin = "ICOLINE";
  FThirdParty->SetDefaultsWhereEmpty();
  BuildThirdLists();
  // SendNewSkin returns early while csLoading is set, so a skin read during streaming is first
  // announced here, without a redraw lock or refresh.
  if (FActive && !FSkinName.empty()) SendNewSkin(false);
}

void TsSkinManager::BuildThirdLists() {
  for (int i = 0; i < kThirdPartyListCount; ++i) ThirdLists(i).SetText(FThirdParty->Text(i));
}

void TsSkinManager::WriteBackThirdLists() {
  for (int i = 0; i < kThirdPartyListCount; ++i) FThirdParty->SetText(i, ThirdLists(i).Text());
}

// ---- Properties --------------------------------------------------------------

void TsSkinManager::SetSkinnedPopups(bool value) { FSkinnedPopups = value; }

void TsSkinManager::SetIsDefault(bool value) {
  // Clearing the flag is ignored while any manager is default; false with no default at all still
  // makes this manager the default. Taking over leaves the previous default's hooks as they are.
  if (!value && DefaultManagerRef() != nullptr) return;
  DefaultManagerRef() = this;
  if (FActive) {
    SendNewSkin(true);
    SendRefresh();
  } else {
    SendRemoveSkin();
  }
}

void TsSkinManager::SetActive(bool value) {
  // An unchanged value returns at once, so no reload or removal happens.
  if (value == FActive) return;
  FActive = value;
  if (value) {
    // Activating runs the current SkinName through the full load and announce path.
    SetSkinName(FSkinName);
  } else {
    // While streaming nothing has been announced yet, so no removal is sent; ConstData is rebuilt
    // either way.
    if (!ComponentState().Contains(csLoading)) SendRemoveSkin();
    RebuildConstData();
  }
}

void TsSkinManager::SetCommonSections(TStrings* value) {
  FCommonSections->Assign(value);
  // Blanks are stripped and the whole skin is reloaded, so the new sections are merged.
  RemoveBlanks(*FCommonSections);
  SetSkinName(FSkinName);
}

void TsSkinManager::SetSaturation(std::int32_t value) {
  if (value == FSaturation) return;
  FSaturation = value;
  // LoadSkin starts again from the skin source, so the new value replaces the old one instead of
  // being applied on top of colours already turned.
  ReloadTables();
}

void TsSkinManager::SetHueOffset(std::int32_t value) {
  if (value == FHueOffset) return;
  FHueOffset = value;
  ReloadTables();
}

void TsSkinManager::ReloadTables() {
  // With no skin announced there is nothing to reload; the value takes effect at the next load.
  if (!FSkinData->Active) return;
  {
    TFlagScope loading(SkinFlags().Loading);
    try {
      LoadSkin();
    } catch (...) {
      SendRemoveSkin();
      throw;
    }
  }
  // LoadSkin clears FActive when no skin can be loaded, and then the windows are told to remove
  // it.
  if (!FActive) {
    SendRemoveSkin();
    return;
  }
  if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) SendRefresh();
}

void TsSkinManager::SetSkinDirectory(const std::string& value) {
  FSkinDirectory = value;
  // LoadSkin sets SkinPath again on each load; this value stands only until then.
  FSkinData->SkinPath = ResolvedSkinDirectory() + "\\";
}

void TsSkinManager::SetSkinName(const std::string& value) {
  // The name is kept even while inactive and is loaded when Active turns true.
  FSkinName = value;
  if (!FActive) return;
  OnBeforeChange(this);
  {
    TFlagScope loading(SkinFlags().Loading);
    // Marks the skin as not announced for the length of the load, so SkinInfo reads "N/A".
    FSkinData->Active = false;
    try {
      LoadSkin();
    } catch (...) {
      // The tables are half built: the windows must not keep indexes into them.
      SendRemoveSkin();
      throw;
    }
    // LoadSkin may have cleared FActive for a skin that was not found.
    if (!FActive)
      SendRemoveSkin();
    else
      SendNewSkin(true);
  }
  // Runs also after a skin was not found, but not after a load that threw.
  OnAfterChange(this);
}

std::string TsSkinManager::SkinInfo() const {
  // FSkinData->Active is set only at the end of SendNewSkin.
  return FSkinData->Active ? FloatToStr(FSkinData->Version) : std::string("N/A");
}

// ---- Where skins are -----------------------------------------------------------

std::string TsSkinManager::ResolvedSkinDirectory() const {
  std::string dir = FSkinDirectory;
  // "D" becomes "D:", which then counts as absolute.
  if (dir.size() == 1) dir += ":";  // a drive letter
  std::string result;
  if (dir.find(':') != std::string::npos || dir.starts_with("\\\\") || dir.starts_with("/") ||
      dir.starts_with("\\")) {
    result = dir;
  } else {
    // ExtractFilePath keeps the trailing separator, e.g. C:\App\.
    const std::string program = ExtractFilePath(win::GetModuleFileNameString());
    // With the program in C:\App\: ".\Skins" gives C:\App\Skins; "..\Skins" drops three characters
    // and gives C:\Skins; a bare "Skins" gives C:\App\Skins.
    if (dir.starts_with(".\\") || dir.starts_with("./"))
      result = program + dir.substr(2);
    else if (dir.starts_with(".."))
      result = ExtractFilePath(ExcludeTrailingPathDelimiter(program)) + (dir.size() > 3 ? dir.substr(3) : "");
    else
      result = program + dir;
  }
  if (result.size() > 1 && IsPathDelimiter(result.back()) && result[result.size() - 2] != ':')
    result = ExcludeTrailingPathDelimiter(result);
  return result;
}

std::string TsSkinManager::PackedFileName() const {
  // E.g. C:\Skins with SkinName Blue gives C:\Skins\Blue.qkz.
  return IncludeTrailingPathDelimiter(ResolvedSkinDirectory()) + FSkinName + ".qkz";
}

std::string TsSkinManager::GetSkinNames(TStrings& list, TvlSkinKind kind) {
  std::vector<std::string> names;
  // Stored skins come first, so the returned name is a stored one whenever any exist.
  for (int i = 0; i < FInternalSkins->Count(); ++i) names.push_back(FInternalSkins->Items(i)->Name());
  const std::string dir = ResolvedSkinDirectory();
  if (DirectoryExists(dir)) {
    std::vector<std::string> entries;
    std::error_code ec;
    // The error_code overloads end the listing quietly when the folder cannot be read.
    for (std::filesystem::directory_iterator it(win::ToLinuxPath(dir), ec), end; !ec && it != end;
         it.increment(ec))
      entries.push_back(it->path().filename().string());
    // Sorted, so the first folder or file found does not depend on directory order.
    std::sort(entries.begin(), entries.end());
    const std::string base = IncludeTrailingPathDelimiter(dir);
    for (const std::string& entry : entries) {
      if (entry.starts_with(".")) continue;
      if (DirectoryExists(base + entry)) {
        // A folder counts only if it holds the options file, and not when only packed skins are
        // asked for.
        if (kind != skPacked && !FindSkinFile(base + entry + "\\" + kOptionsFile).empty()) names.push_back(entry);
      } else if (kind != skUnpacked && ExtractFileExt(entry) == ".qkz") {
        // The name is cut at the first dot, so "My.Skin.qkz" lists as "My"; the extension test is
        // case-sensitive.
        names.push_back(entry.substr(0, entry.find('.')));
      }
    }
  }
  // Taken before the case-insensitive sort, so it reflects the order of discovery.
  const std::string first = names.empty() ? std::string() : names.front();
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return AnsiCompareText(a, b) < 0;
  });
  list.BeginUpdate();
  list.Clear();
  for (const std::string& n : names) list.Add(n);
  list.EndUpdate();
  return first;
}

// ---- Loading -------------------------------------------------------------------

void TsSkinManager::AdoptMasterBitmap(std::unique_ptr<TBitmap> bitmap) {
  // A null bitmap is replaced by an empty one, so FMasterBitmap is never null.
  FMasterBitmap = bitmap ? std::move(bitmap) : std::make_unique<TBitmap>();
  // An empty bitmap is left as it is, with no format or transparency set.
  if (FMasterBitmap->Empty()) return;
  FMasterBitmap->SetPixelFormat(pf24bit);
  FMasterBitmap->SetTransparentColor(clFuchsia);
  FMasterBitmap->SetTransparent(true);
}

void TsSkinManager::ClearTables() {
  while (!Masks.empty()) Masks.pop_back();
  while (!Patterns.empty()) Patterns.pop_back();
  GeneralData.clear();
  // The master image is replaced by an empty bitmap, not set to null.
  FMasterBitmap = std::make_unique<TBitmap>();
}

void TsSkinManager::LoadSkin() {
  // Each load starts from empty tables and reset values, so nothing of the previous skin survives.
  ClearTables();
  FSkinData->ResetValues();
  const std::string dir = ResolvedSkinDirectory();
  std::unique_ptr<TvlSkinConvertor> reader;
  std::unique_ptr<TvlSkinOptions> options;
  const std::string packedFile = PackedFileName();
  // A packed file wins over a folder of the same name.
  IsPacked = FileExists(packedFile);
  if (IsPacked) {
    FSkinData->SkinPath = dir + "\\";
    LoadPackedFile(packedFile, reader, true);
  } else if (std::string file = FindSkinFile(dir + "\\" + FSkinName + "\\" + kOptionsFile); !file.empty()) {
    // A folder is used only when it holds the options file.
    FSkinData->SkinPath = dir + "\\" + FSkinName + "\\";
    TMemIniFile ini(file);
    options = std::make_unique<TvlSkinOptions>(ini);
  } else {
    FSkinData->SkinPath.clear();
    // With neither file nor folder the stored skins are used. An unknown name falls back to the
    // first stored skin and renames FSkinName; with none stored the manager turns inactive and the
    // tables stay empty.
    int index = FInternalSkins->IndexOf(FSkinName);
    if (index < 0) {
      if (FInternalSkins->Count() == 0) {
        FActive = false;
        return;
      }
      index = 0;
      FSkinName = FInternalSkins->Items(0)->Name();
    }
    TsStoredSkin& stored = *FInternalSkins->Items(index);
    // Stored packed data is unpacked like a container file; otherwise LoadStoredSkin fills the
    // tables itself and no options are read.
    if (stored.PackedData()->Size() > 0) {
      reader = std::make_unique<TvlSkinConvertor>();
      reader->Source = stored.PackedData();
      try {
        reader->Unpack();
      } catch (...) {
        reader->Source = nullptr;  // lent, not ours to free
        throw;
      }
      // Cleared on success as well, since the data belongs to the stored skin.
      reader->Source = nullptr;
      IsPacked = true;
    } else {
      IsPacked = false;
      LoadStoredSkin(*this, stored);
    }
  }
  if (reader) {
    if (reader->Options == nullptr) {
      // A rejected container (the warning has been shown) gives no skin;
      // a well-formed one without options is an error of the skin.
      if (reader->Files.empty() && reader->ImageItemCount == 0) {
        FActive = false;
        return;
      }
      throw Exception("The skin container of \"" + FSkinName + "\" holds no " + kOptionsFile);
    }
    // The options file is ANSI text, like every text file the framework reads.
    options = std::make_unique<TvlSkinOptions>(TvlSkinOptions::FromText(win::AnsiToUtf8(reader->Options->DataString())));
  }
  // The image source gets the container reader, which is null for a folder or an unpacked stored
  // skin, and SkinPath.
  const TvlSkinImageSource images(reader.get(), FSkinData->SkinPath);
  // An unpacked stored skin has no options; LoadStoredSkin has already filled its tables.
  if (options) TvlSkinLoader(*this, *options, images).Run();
  if (FCommonSections->Count() > 0) {
    TStringList common;
    // CommonSections() hands out the list itself, so it can change without the setter; the copy is
    // stripped again.
    common.Assign(FCommonSections.get());
    RemoveBlanks(common);
    MergeCommonSections(*this, TvlSkinOptions(common), images);
  }
  // Last, so the merged common sections get the hue and saturation too.
  AdjustColors();
}

// ---- Colours -------------------------------------------------------------------

void TsSkinManager::AdjustColors() {
  auto apply = [this](TColorChange&& change) {
    // Pixels of the master image and of every mask with its own bitmap are turned first, then each
    // colour field of the tables.
    change.Bitmap(*FMasterBitmap);
    for (TsMaskData& m : Masks)
      if (m.Bmp) change.Bitmap(*m.Bmp);
    // -1 is "no colour" and magenta "see-through": neither is a colour to turn.
    auto adjust = [&](TColor& c) {
      if (c != -1 && c != clFuchsia) c = change.Color(c);
    };
    for (TsGeneralData& gd : GeneralData) {
      for (TColor* c : {&gd.Color, &gd.HotColor, &gd.FontColor, &gd.TCLeft, &gd.TCTop, &gd.TCRight, &gd.TCBottom,
                        &gd.HotFontColor, &gd.HotTCLeft, &gd.HotTCTop, &gd.HotTCRight, &gd.HotTCBottom})
        adjust(*c);
      for (TsGradPoint& p : gd.GradientArray) adjust(p.Color1), adjust(p.Color2);
      for (TsGradPoint& p : gd.HotGradientArray) adjust(p.Color1), adjust(p.Color2);
    }
    adjust(FSkinData->Shadow1Color);
    adjust(FSkinData->BorderColor);
  };
  // Hue is applied first, and saturation then works on the turned values.
  if (FHueOffset != 0) apply(TColorChange::Hue(FHueOffset));
  if (FSaturation != 0) {
    // A nonzero Saturation may still map to 0, which changes nothing.
    const int amount = SaturationAmount(FSaturation);
    if (amount != 0) apply(TColorChange::Saturation(amount));
  }
}

// ---- Announcements -------------------------------------------------------------

void TsSkinManager::SendNewSkin(bool lockRedraw) {
  const TComponentState state = ComponentState();
  // Nothing is announced while streaming; Loaded announces afterwards.
  if (state.Contains(csLoading) || state.Contains(csReading)) return;
  const bool designing = state.Contains(csDesigning);
  if (lockRedraw && !designing) LockFormsRedraw(this);
  // Controls see the skin as not announced until the broadcast ends.
  FSkinData->Active = false;
  {
    TFlagScope changing(SkinFlags().Changing);
    // ConstData is rebuilt before the broadcast, so windows read current indexes.
    RebuildConstData();
    BroadcastNewSkin(this);
  }
  FSkinData->Active = true;
  // Only the default manager installs the hooks, once, and never at design time.
  if (IsDefault() && !FHooksInstalled && !designing) {
    InstallSkinHooks(this);
    FHooksInstalled = true;
  }
  // With lockRedraw the announcement ends with a refresh of the windows.
  if (lockRedraw) SendRefresh();
}

void TsSkinManager::SendRefresh() {
  const TComponentState state = ComponentState();
  const bool loading = state.Contains(csLoading);
  if (!state.Contains(csDesigning)) BroadcastStopFading(this);
  if (!loading) LockFormsRedraw(this);
  BroadcastRefresh(this);
  // The redraw unlock is passed the skin-changing animation flag of AnimEffects.
  if (!loading) UnlockFormsRedraw(this, FAnimEffects->SkinChanging()->Active);
  RefreshHintWindow(this);
}

void TsSkinManager::SendRemoveSkin() {
  // The flag covers the whole removal, hook removal included.
  TFlagScope removing(SkinFlags().Removing);
  if (FHooksInstalled) {
    RemoveSkinHooks(this);
    FHooksInstalled = false;
  }
  FSkinData->Active = false;
  // Windows are told before ClearTables, so they release their indexes while the tables still
  // exist.
  BroadcastRemoveSkin(this);
  ClearTables();
  // The cached indexes would point into the emptied tables.
  RebuildConstData();
}

// ---- Lookups -------------------------------------------------------------------

int TsSkinManager::GetSkinIndex(const std::string& sectionName) const {
  // Linear search; the first section with that name wins.
  for (std::size_t i = 0; i < GeneralData.size(); ++i)
    if (GeneralData[i].SectionName == sectionName) return static_cast<int>(i);
  return -1;
}

int TsSkinManager::FindMask(int skinIndex, const std::string& sectionName, const std::string& propertyName,
                            bool texturesOnly, int depth) const {
  // The depth limit ends a parent chain that loops through several sections, so at most
  // kMaxParentClassDepth + 1 sections are searched.
  if (skinIndex < 0 || sectionName.empty() || depth > kMaxParentClassDepth) return -1;
  // Masks are matched by names only; skinIndex serves only to find the parent.
  for (std::size_t i = 0; i < Masks.size(); ++i) {
    const TsMaskData& m = Masks[i];
    if (m.SectionName == sectionName && m.PropertyName == propertyName &&
        (!texturesOnly || m.ImgType == itisaTexture))
      return static_cast<int>(i);
  }
  if (static_cast<std::size_t>(skinIndex) >= GeneralData.size()) return -1;
  const std::string& parent = GeneralData[static_cast<std::size_t>(skinIndex)].ParentClass;
  // A section that names itself as parent ends the search.
  if (parent.empty() || parent == sectionName) return -1;
  const int parentIndex = GetSkinIndex(parent);
  // The parent's own index and name are passed down, so each level searches one section.
  return parentIndex >= 0 ? FindMask(parentIndex, parent, propertyName, texturesOnly, depth + 1) : -1;
}

int TsSkinManager::GetMaskIndex(int skinIndex, const std::string& sectionName,
                                const std::string& propertyName) const {
  return FindMask(skinIndex, sectionName, propertyName, false, 0);
}

int TsSkinManager::GetTextureIndex(int skinIndex, const std::string& sectionName,
                                   const std::string& propertyName) const {
  if (Masks.empty()) return -1;
  return FindMask(skinIndex, sectionName, propertyName, true, 0);
}

int TsSkinManager::FindPattern(int skinIndex, const std::string& sectionName, const std::string& propertyName,
                               int depth) const {
  if (skinIndex < 0 || sectionName.empty() || depth > kMaxParentClassDepth) return -1;
  for (std::size_t i = 0; i < Patterns.size(); ++i)
    if (Patterns[i].SectionName == sectionName && Patterns[i].PropertyName == propertyName)
      return static_cast<int>(i);
  if (static_cast<std::size_t>(skinIndex) >= GeneralData.size()) return -1;
  const std::string& parent = GeneralData[static_cast<std::size_t>(skinIndex)].ParentClass;
  if (parent.empty() || parent == sectionName) return -1;
  const int parentIndex = GetSkinIndex(parent);
  return parentIndex >= 0 ? FindPattern(parentIndex, parent, propertyName, depth + 1) : -1;
}

int TsSkinManager::GetPatternIndex(int skinIndex, const std::string& sectionName,
                                   const std::string& propertyName) const {
  if (Patterns.empty()) return -1;
  return FindPattern(skinIndex, sectionName, propertyName, 0);
}

// No parent lookup, so no skin index is needed.
int TsSkinManager::GetMaskIndexExact(const std::string& sectionName, const std::string& propertyName) const {
  if (sectionName.empty()) return -1;
  for (std::size_t i = 0; i < Masks.size(); ++i)
    if (Masks[i].SectionName == sectionName && Masks[i].PropertyName == propertyName) return static_cast<int>(i);
  return -1;
}

namespace {
// A count of 0 images or a mask type below 0 would divide by zero: both
// count as one image, one row.
int Images(const TsMaskData& m) { return m.ImageCount > 0 ? m.ImageCount : 1; }
int Rows(const TsMaskData& m) { return m.MaskType >= 0 ? m.MaskType + 1 : 1; }
}  // namespace

int TsSkinManager::MaskWidthLeft(int maskIndex) {
  if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= Masks.size()) return 0;
  TsMaskData& m = Masks[static_cast<std::size_t>(maskIndex)];
  // Writes 1 back into a mask with no image count; no other width call changes the mask, they use
  // Images() instead.
  if (m.ImageCount == 0) m.ImageCount = 1;
  if (m.WL > 0) return m.WL;
  if (m.BorderWidth > 0) return m.BorderWidth;
  // E.g. a mask 300 pixels wide with 2 images gives 300 / (2 * 3) = 50.
  return m.Width() / (Images(m) * 3);
}

int TsSkinManager::MaskWidthRight(int maskIndex) const {
  if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= Masks.size()) return 0;
  const TsMaskData& m = Masks[static_cast<std::size_t>(maskIndex)];
  if (m.WR > 0) return m.WR;
  if (m.BorderWidth > 0) return m.BorderWidth;
  return m.Width() / (Images(m) * 3);
}

int TsSkinManager::MaskWidthTop(int maskIndex) const {
  if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= Masks.size()) return 0;
  const TsMaskData& m = Masks[static_cast<std::size_t>(maskIndex)];
  if (m.WT > 0) return m.WT;
  if (m.BorderWidth > 0) return m.BorderWidth;
  // E.g. height 120 with MaskType 1, i.e. two rows, gives 120 / (2 * 3) = 20.
  return m.Height() / (Rows(m) * 3);
}

int TsSkinManager::MaskWidthBottom(int maskIndex) const {
  if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= Masks.size()) return 0;
  const TsMaskData& m = Masks[static_cast<std::size_t>(maskIndex)];
  if (m.WB > 0) return m.WB;
  if (m.BorderWidth > 0) return m.BorderWidth;
  return m.Height() / (Rows(m) * 3);
}

win::SIZE TsSkinManager::MaskSize(int maskIndex) const {
  if (maskIndex < 0 || static_cast<std::size_t>(maskIndex) >= Masks.size()) return {};
  const TsMaskData& m = Masks[static_cast<std::size_t>(maskIndex)];
  // A mask with its own bitmap is always a grid of 3 by 2, so 90 by 40 pixels gives 30 by 20.
  if (m.Bmp) return {m.Bmp->Width() / 3, m.Bmp->Height() / 2};
  // Otherwise it is one image across and one row down: 300 by 120 with 2 images and MaskType 1
  // gives 150 by 60.
  return {m.Width() / Images(m), m.Height() / Rows(m)};
}

TColor TsSkinManager::GetGlobalColor() const {
  const int i = GetSkinIndex(kGlobalInfo);
  // ColorToRGB turns system colours such as clBtnFace into plain RGB.
  return static_cast<TColor>(ColorToRGB(i >= 0 ? GeneralData[static_cast<std::size_t>(i)].Color : clBtnFace));
}

TColor TsSkinManager::GetGlobalFontColor() const {
  const int i = GetSkinIndex(kGlobalInfo);
  // The clFuchsia fallback is returned unconverted.
  return i >= 0 ? static_cast<TColor>(ColorToRGB(GeneralData[static_cast<std::size_t>(i)].FontColor)) : clFuchsia;
}

void TsSkinManager::RebuildConstData() {
  TConstantSkinData& cd = ConstData;
  // Starts from a default-built cache, so a section missing now leaves no stale index.
  cd = TConstantSkinData{};
  const int gi = GetSkinIndex(kGlobalInfo);
  cd.IndexGlobalInfo = Index16(gi);
  if (gi >= 0) {
    // Glyphs are searched through GLOBALINFO and its parent chain.
    auto glyph = [&](const char* name) { return Index16(GetMaskIndex(gi, kGlobalInfo, name)); };
    cd.CheckBoxChecked = glyph("BOXCHECKED");
    cd.CheckBoxUnChecked = glyph("BOXUNCHECKED");
    cd.CheckBoxGrayed = glyph("BOXGRAYED");
    cd.RadioButtonChecked = glyph("RADIOCHECKED");
    cd.RadioButtonUnChecked = glyph("RADIOUNCHECKED");
    cd.RadioButtonGrayed = glyph("RADIOGRAYED");
    cd.SmallCheckBoxChecked = glyph("SMALLCHECKED");
    cd.SmallCheckBoxUnChecked = glyph("SMALLUNCHECKED");
    cd.SmallCheckBoxGrayed = glyph("SMALLGRAYED");
  }
  const int combo = GetSkinIndex("COMBOBTN");
  cd.ComboBtn.SkinIndex = Index16(combo);
  // The combo border comes only from COMBOBTN itself, and its patterns only from textures.
  cd.ComboBtn.BorderIndex = Index16(GetMaskIndexExact("COMBOBTN", "BORDERSMASK"));
  cd.ComboBtn.PatternIndex = Index16(GetTextureIndex(combo, "COMBOBTN", "PATTERN"));
  cd.ComboBtn.HotPatternIndex = Index16(GetTextureIndex(combo, "COMBOBTN", "HOTPATTERN"));
  cd.ComboBoxGlyph = Index16(GetMaskIndexExact("COMBOBOX", "GLYPHMASK"));

  auto section = [this](const char* name, TvlSectionIndexes& out, bool glyph, bool patterns) {
    const int si = GetSkinIndex(name);
    // A missing section gives -1 here and for every mask index, since FindMask rejects a negative
    // skinIndex.
    out.SkinIndex = Index16(si);
    out.BorderIndex = Index16(GetMaskIndex(si, name, "BORDERSMASK"));
    if (glyph) out.GlyphIndex = Index16(GetMaskIndex(si, name, "GLYPHMASK"));
    if (patterns) {
      // These patterns may be of any image type, unlike the texture-only combo button patterns.
      out.PatternIndex = Index16(GetMaskIndex(si, name, "PATTERN"));
      out.HotPatternIndex = Index16(GetMaskIndex(si, name, "HOTPATTERN"));
    }
  };
  const char* tabs[] = {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"};
  // Tabs keep only a border, scroll buttons and sliders take glyph and patterns, and scroll bars
  // take patterns without a glyph.
  for (int i = 0; i < 4; ++i) section(tabs[i], cd.Tabs[i], false, false);
  const char* buttons[] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
  for (int i = 0; i < 4; ++i) section(buttons[i], cd.ScrollBtns[i], true, true);
  section("SCROLLSLIDERV", cd.ScrollSliders[0], true, true);
  section("SCROLLSLIDERH", cd.ScrollSliders[1], true, true);
  const char* bars[] = {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"};
  for (int i = 0; i < 4; ++i) section(bars[i], cd.ScrollBars[i], false, true);
}
