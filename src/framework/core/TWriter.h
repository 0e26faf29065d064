#pragma once
// TWriter: builds the layout tree of a root component: the root, its
// published properties and what DefineProperties adds, then its children as
// GetChildren lists them, nested the same way.
//
// A property is left out when it equals its default (ordinals with a
// default, empty strings, zero reals), when its stored predicate says so,
// when it is an unassigned event or one bound by code rather than by name,
// or a reference to nothing. Collections are always written ("<>" when
// empty), raw-bytes properties whenever their owner says it has data.
#include <string>
#include <vector>

#include "framework/core/TComponent.h"
#include "framework/core/TFiler.h"

class TWriter : public TFiler {
 public:
  TLayoutObject WriteRootComponent(TComponent* root);

  void DefineProperty(const std::string& name, const TReadProc& read, const TWriteProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

 private:
  TLayoutObject WriteComponent(TComponent* component, std::vector<TComponent*>& path);
  void WriteProperties(TPersistent* instance, const std::string& prefix, std::vector<TLayoutProperty>& out);
  bool WriteProperty(TPersistent* instance, const TPropInfo& prop, TLayoutValue& value);
  std::string ReferenceName(TComponent* component) const;

  std::vector<TLayoutProperty>* FOut = nullptr;
  std::string FPrefix;
};
