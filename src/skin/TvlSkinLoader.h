#pragma once
// TvlSkinLoader: builds a manager's tables from an options file in three
// passes, each over all sections in file order and all keys of a section in
// file order: masks (image references), patterns (JPEG images), general data
// (the per-section values, with PARENTCLASS inheritance).
//
// Conversion errors (a column or field that is not an integer) leave the
// loader as EConvertError; the manager then discards the half-built tables.
class TsSkinManager;
class TsStoredSkin;
class TvlSkinOptions;
class TvlSkinImageSource;
struct TsGeneralData;
#include <string>
#include <vector>

class TvlSkinLoader {
 public:
  TvlSkinLoader(TsSkinManager& manager, const TvlSkinOptions& options, const TvlSkinImageSource& images)
      : FManager(manager), FOptions(options), FImages(images) {}

  // The three passes in order.
  void Run();
  // The master image, then one mask per image reference.
  void LoadAllMasks();
  // JPEG references: large ones become patterns, small ones texture masks.
  void LoadAllPatterns();
  // GLOBALINFO's skin-wide values, then one entry per section.
  void LoadAllGeneralData();

  // The entry of one section as the general-data pass reads it.
  TsGeneralData ReadGeneralData(const std::string& section) const;

 private:
  TsSkinManager& FManager;
  const TvlSkinOptions& FOptions;
  const TvlSkinImageSource& FImages;
  mutable std::vector<int> FKeyIds;
};

// The manager's CommonSections, merged after the three passes: their images
// become masks and patterns, and their sections entries of their own unless
// the skin has a section of the same name.
void MergeCommonSections(TsSkinManager& manager, const TvlSkinOptions& common, const TvlSkinImageSource& images);

// The tables of a stored skin that holds no container: its collections and
// its skin-wide properties.
void LoadStoredSkin(TsSkinManager& manager, TsStoredSkin& skin);
