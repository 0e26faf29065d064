#pragma once
// TReader: applies a parsed layout to a root component.
//
// Reading creates the root's nested objects by class name through the class
// registry, in layout order, owned by the root (or by what GetChildOwner of
// the enclosing object names) and handed to the enclosing object with
// SetParentComponent. Every component read carries csLoading and csReading
// from before its constructor runs. Properties are assigned in layout order;
// a root's published field of a component's name is pointed at it.
// Component references and event handlers (methods published by the root's
// class) are resolved once everything is read; then Loaded runs on every
// component read, in creation order, and csLoading is cleared.
//
// Errors: an unknown class raises EClassNotFound "Class %s not found on line
// N"; a property error raises EReadError "Error reading %s.%s: %s" with the
// component, the property path and the reason ("Property X does not exist",
// "Invalid property value <value>", ...), its Line telling where.
#include <string>
#include <vector>

#include "framework/core/TComponent.h"
#include "framework/core/TFiler.h"

class TCollection;
class TCollectionItem;

class TReader : public TFiler {
 public:
  void ReadRootComponent(TComponent* root, const TLayoutObject& layout);
  // Creates a component of `cls` that starts in csLoading and csReading.
  static TComponent* CreateLoading(TClass cls, TComponent* owner);

  void DefineProperty(const std::string& name, const TReadProc& read, const TWriteProc& write,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc& write,
                            bool hasData) override;

  // The component whose block is being read (the parent of nested objects).
  TComponent* Parent() const { return FParent; }

 private:
  struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    std::string Name;  // the component or method named
    TComponent* Component;
    std::string Path;
    int Line;
    std::vector<TCollectionItem*> Items;  // the collection items the instance lies in
  };

  void ReadData(TComponent* component, const TLayoutObject& layout);
  void ReadComponent(const TLayoutObject& layout, TComponent* parent);
  void ReadProperties(TPersistent* instance, const std::vector<TLayoutProperty>& props, TComponent* component,
                      const std::string& prefix);
  void ReadProperty(TPersistent* instance, const TLayoutProperty& prop, TComponent* component,
                    const std::string& prefix);
  void ReadPropValue(TPersistent* instance, const TPropInfo& prop, const TLayoutValue& value,
                     TComponent* component, const std::string& path, int line);
  void ReadCollection(TCollection* collection, const TLayoutValue& value, TComponent* component,
                      const std::string& path);
  void ResolveFixups();
  TComponent* FindReferencedComponent(const std::string& name) const;
  [[noreturn]] void PropertyError(TComponent* component, const std::string& path, const std::string& reason,
                                  int line) const;

  TComponent* FParent = nullptr;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  std::vector<TCollectionItem*> FItemStack;
  // The defined property DefineProperties is asked about.
  const std::string* FPendingName = nullptr;
  const TLayoutValue* FPendingValue = nullptr;
  bool FHandled = false;
};
