#pragma once
// TvlAnimEffects: the skin manager's animation settings. Only the button
// events matter to the skin data; the others are kept as stored settings for
// the form, dialog, page and skin-change animations.
#include <cstdint>
#include <memory>

#include "framework/core/TPersistent.h"
#include "framework/core/TSet.h"

class TsSkinManager;

enum TvlBtnEvent { beMouseEnter, beMouseLeave, beMouseDown, beMouseUp };
UG_ENUM_INFO(TvlBtnEvent, "beMouseEnter", "beMouseLeave", "beMouseDown", "beMouseUp");
using TvlBtnEvents = TSet<TvlBtnEvent>;
inline constexpr TvlBtnEvents kAllBtnEvents{beMouseEnter, beMouseLeave, beMouseDown, beMouseUp};

// The button events of the default manager, process-wide (initially all four).
TvlBtnEvents& GlobalButtonEvents();

class TvlBtnEffects : public TPersistent {
  UG_CLASS(TvlBtnEffects, TPersistent)

  explicit TvlBtnEffects(TsSkinManager* manager) : FManager(manager) {}
  // The default manager's events are the process-wide set; any other
  // manager's are its own.
  TvlBtnEvents Events() const;
  void SetEvents(TvlBtnEvents value);
  TPersistent* GetOwner() override;

 private:
  TsSkinManager* FManager;
  TvlBtnEvents FEvents = kAllBtnEvents;
};

// One animation switch with its duration in milliseconds.
class TvlAnimation : public TPersistent {
  UG_CLASS(TvlAnimation, TPersistent)

  TvlAnimation(TsSkinManager* manager, std::int32_t time) : Time(time), FManager(manager) {}
  bool Active = true;
  std::int32_t Time;
  TPersistent* GetOwner() override;

 private:
  TsSkinManager* FManager;
};

class TvlDialogShow : public TvlAnimation {
  UG_CLASS(TvlDialogShow, TvlAnimation)
  explicit TvlDialogShow(TsSkinManager* manager) : TvlAnimation(manager, 100) {}
};
class TvlFormShow : public TvlAnimation {
  UG_CLASS(TvlFormShow, TvlAnimation)
  explicit TvlFormShow(TsSkinManager* manager) : TvlAnimation(manager, 0) {}
};
class TvlPageChange : public TvlAnimation {
  UG_CLASS(TvlPageChange, TvlAnimation)
  explicit TvlPageChange(TsSkinManager* manager) : TvlAnimation(manager, 0) {}
};
class TvlSkinChanging : public TvlAnimation {
  UG_CLASS(TvlSkinChanging, TvlAnimation)
  explicit TvlSkinChanging(TsSkinManager* manager) : TvlAnimation(manager, 100) {}
};

class TvlAnimEffects : public TPersistent {
  UG_CLASS(TvlAnimEffects, TPersistent)

  explicit TvlAnimEffects(TsSkinManager* manager);
  ~TvlAnimEffects() override;
  TPersistent* GetOwner() override;

  TsSkinManager* Manager() const { return FManager; }
  TvlBtnEffects* Buttons() const { return FButtons.get(); }
  TvlDialogShow* DialogShow() const { return FDialogShow.get(); }
  TvlFormShow* FormShow() const { return FFormShow.get(); }
  TvlPageChange* PageChange() const { return FPageChange.get(); }
  TvlSkinChanging* SkinChanging() const { return FSkinChanging.get(); }

 private:
  TsSkinManager* FManager;
  std::unique_ptr<TvlBtnEffects> FButtons;
  std::unique_ptr<TvlDialogShow> FDialogShow;
  std::unique_ptr<TvlFormShow> FFormShow;
  std::unique_ptr<TvlPageChange> FPageChange;
  std::unique_ptr<TvlSkinChanging> FSkinChanging;
};
