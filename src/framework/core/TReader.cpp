/*
 * Builds a component tree from a parsed layout. ReadRootComponent names the root, and ReadData
 * sets properties and creates children through ReadComponent, recursing down the tree. Method and
 * component references are kept as fixups and resolved once every component exists; only then does
 * Loaded run. ReadProperty also acts as the filer for DefineProperties: FPendingName,
 * FPendingValue and FHandled carry the sought unpublished property to DefineProperty and
 * DefineBinaryProperty.
 */
#include "framework/core/TReader.h"

#include <limits>

#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"
#include "framework/core/TCollection.h"
#include "framework/core/TMemoryStream.h"

namespace {

// An error that already names its component and property: passed on as it is
// by the properties it is nested in.
class EPropertyReadError : public EReadError {
 public:
  using EReadError::EReadError;
};

std::string Located(const std::string& message, int line) { return message + " on line " + std::to_string(line); }

bool IsNil(const TLayoutValue& v) { return v.Kind == TLayoutValue::lvIdent && SameText(v.Text, "nil"); }

[[noreturn]] void InvalidValue(const TLayoutValue& v) {
  throw EReadError(std::string(SInvalidPropertyValue) + " " + v.Describe());
}

std::string DisplayName(TComponent* c) { return c->Name().empty() ? c->ClassName() : c->Name(); }

}  // namespace

void TReader::ReadRootComponent(TComponent* root, const TLayoutObject& layout) {
  FRoot = root;
  FLoaded.clear();
  FFixups.clear();
  // The root carries both flags for the whole read, like each component that CreateLoading makes.
  root->SetComponentState(root->ComponentState() + TComponentState{csLoading, csReading});
  FLoaded.push_back(root);
  try {
    if (root->Name().empty() && !layout.Name.empty()) {
      try {
        root->SetName(layout.Name);
      } catch (const Exception& e) {
        throw EReadError(Located(e.Message(), layout.Line), layout.Line);
      }
    }
    ReadData(root, layout);
    // csReading is removed from every component before fixups are resolved, and csLoading only
    // after that component's Loaded. Loaded therefore runs once all references are set.
    for (TComponent* c : FLoaded) c->SetComponentState(c->ComponentState() - csReading);
    ResolveFixups();
    for (TComponent* c : FLoaded) {
      c->Loaded();
      c->SetComponentState(c->ComponentState() - csLoading);
    }
  } catch (...) {
    // On failure, every component read so far loses both flags, and the lists are emptied so that
    // no fixup outlives this read.
    for (TComponent* c : FLoaded) c->SetComponentState(c->ComponentState() - TComponentState{csLoading, csReading});
    FLoaded.clear();
    FFixups.clear();
    throw;
  }
  FLoaded.clear();
}

TComponent* TReader::CreateLoading(TClass cls, TComponent* owner) {
  // The component is created already carrying both flags. The state is reset on both paths, so
  // later ordinary creations do not get them.
  TComponent::SetNextCreationState({csLoading, csReading});
  TComponent* component;
  try {
    component = cls->CreateComponent(owner);
  } catch (...) {
    TComponent::SetNextCreationState({});
    throw;
  }
  TComponent::SetNextCreationState({});
  return component;
}

void TReader::ReadData(TComponent* component, const TLayoutObject& layout) {
  // Own properties are read first, then children. FParent is set to this component while the
  // children are read and restored afterward, also when one throws.
  ReadProperties(component, layout.Properties, component, "");
  TComponent* saved = FParent;
  FParent = component;
  try {
    for (const TLayoutObject& child : layout.Children) ReadComponent(child, component);
  } catch (...) {
    FParent = saved;
    throw;
  }
  FParent = saved;
}

void TReader::ReadComponent(const TLayoutObject& layout, TComponent* parent) {
  TClass cls = GetClass(layout.ClassName);
  if (cls == nullptr) throw EClassNotFound(Located(Format(SClassNotFound, {layout.ClassName}), layout.Line));
  if (!cls->CanCreateComponent())
    throw EReadError(Located("Class " + layout.ClassName + " is not a component class", layout.Line), layout.Line);
  TComponent* owner = parent->GetChildOwner();
  if (owner == nullptr) owner = FRoot;
  TComponent* component = CreateLoading(cls, owner);
  // Listed before SetName, so a naming failure still has its flags cleared by ReadRootComponent.
  FLoaded.push_back(component);
  try {
    component->SetName(layout.Name);
  } catch (const Exception& e) {
    throw EReadError(Located(e.Message(), layout.Line), layout.Line);
  }
  component->SetParentComponent(parent);
  ReadData(component, layout);
}

void TReader::ReadProperties(TPersistent* instance, const std::vector<TLayoutProperty>& props, TComponent* component,
                             const std::string& prefix) {
  for (const TLayoutProperty& prop : props) ReadProperty(instance, prop, component, prefix);
}

void TReader::PropertyError(TComponent* component, const std::string& path, const std::string& reason,
                            int line) const {
  throw EPropertyReadError(Format(SPropertyException, {DisplayName(component), path, reason}), line);
}

void TReader::ReadProperty(TPersistent* instance, const TLayoutProperty& prop, TComponent* component,
                           const std::string& prefix) {
  // Example: prefix "Columns[0]." and name "Width" give "Columns[0].Width", the path used in error
  // messages.
  std::string path = prefix + prop.Name;
  try {
    // "Font.Style": walk the nested objects to the last name.
    TPersistent* target = instance;
    std::size_t start = 0;
    while (true) {
      std::size_t dot = prop.Name.find('.', start);
      if (dot == std::string::npos) break;
      std::string part = prop.Name.substr(start, dot - start);
      const TPropInfo* p = target->ClassType()->FindProperty(part);
      if (p == nullptr) throw EReadError(Format(SUnknownProperty, {part}));
      // Each part before the last must be a published object property that is not a component
      // reference. Its object becomes the target, so "Font.Style" looks up Style on the Font
      // object.
      auto* nested = p->Kind == tkClass && !p->IsComponentReference()
                         ? dynamic_cast<TPersistent*>(p->GetObject(*target))
                         : nullptr;
      if (nested == nullptr) throw EReadError("Property " + part + " holds no object");
      target = nested;
      start = dot + 1;
    }
    std::string name = prop.Name.substr(start);
    if (const TPropInfo* p = target->ClassType()->FindProperty(name)) {
      ReadPropValue(target, *p, prop.Value, component, path, prop.Line);
      return;
    }
    // Not published: perhaps something the object defines itself.
    const std::string* savedName = FPendingName;
    const TLayoutValue* savedValue = FPendingValue;
    FPendingName = &name;
    FPendingValue = &prop.Value;
    FHandled = false;
    try {
      target->DefineProperties(*this);
    } catch (...) {
      FPendingName = savedName;
      FPendingValue = savedValue;
      throw;
    }
    bool handled = FHandled;
    FPendingName = savedName;
    FPendingValue = savedValue;
    if (!handled) throw EReadError(Format(SUnknownProperty, {name}));
  } catch (const EPropertyReadError&) {
    throw;
  } catch (const Exception& e) {
    PropertyError(component, path, e.Message(), prop.Line);
  } catch (const std::exception& e) {
    PropertyError(component, path, e.what(), prop.Line);
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& p, const TLayoutValue& v, TComponent* component,
                            const std::string& path, int line) {
  bool nestedObject = p.Kind == tkClass && !p.IsComponentReference();
  // Nested objects are changed in place through their getter, so they need no setter.
  if (!nestedObject && !p.IsWritable()) throw EReadError("Property " + p.Name + " is read-only");
  switch (p.Kind) {
    case tkInteger: {
      std::int32_t value;
      if (v.Kind == TLayoutValue::lvInteger) {
        // Up to 32 bits: a colour may be written as an unsigned hex number.
        if (v.Int < std::numeric_limits<std::int32_t>::min() || v.Int > std::numeric_limits<std::uint32_t>::max())
          InvalidValue(v);
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v.Int));
      } else if (v.Kind != TLayoutValue::lvIdent || p.IntegerIdents.empty() ||
                 !IdentToIntConst(p.IntegerIdents, v.Text, value)) {
        InvalidValue(v);
      }
      p.SetOrd(*instance, value);
      return;
    }
    case tkInt64:
      if (v.Kind != TLayoutValue::lvInteger) InvalidValue(v);
      p.SetOrd(*instance, v.Int);
      return;
    case tkChar:
      if (v.Kind == TLayoutValue::lvString && v.Text.size() == 1)
        p.SetOrd(*instance, static_cast<unsigned char>(v.Text[0]));
      else if (v.Kind == TLayoutValue::lvInteger && v.Int >= 0 && v.Int <= 255)
        p.SetOrd(*instance, v.Int);
      else
        InvalidValue(v);
      return;
    case tkEnumeration: {
      // A negative result, which non-identifiers also get, rejects the value.
      int value = v.Kind == TLayoutValue::lvIdent ? p.EnumType->ValueOf(v.Text) : -1;
      if (value < 0) InvalidValue(v);
      p.SetOrd(*instance, value);
      return;
    }
    case tkSet: {
      if (v.Kind != TLayoutValue::lvSet) InvalidValue(v);
      std::uint64_t bits = 0;
      for (const std::string& item : v.SetItems) {
        int value = p.EnumType->ValueOf(item);
        // Ordinals must fit a 64-bit mask; items with ordinals 0 and 2 give the bits 5.
        if (value < 0 || value >= 64) throw EReadError(std::string(SInvalidPropertyValue) + " " + item);
        bits |= std::uint64_t{1} << value;
      }
      p.SetOrd(*instance, static_cast<std::int64_t>(bits));
      return;
    }
    case tkFloat:
      if (v.Kind == TLayoutValue::lvFloat)
        p.SetFloat(*instance, v.Float);
      else if (v.Kind == TLayoutValue::lvInteger)
        p.SetFloat(*instance, static_cast<double>(v.Int));
      else
        InvalidValue(v);
      return;
    case tkString:
      if (v.Kind != TLayoutValue::lvString) InvalidValue(v);
      p.SetString(*instance, v.Text);
      return;
    case tkMethod:
      if (v.Kind != TLayoutValue::lvIdent) InvalidValue(v);
      // nil clears the handler now. A name is deferred, because the method is looked up on the
      // root's class after reading; FItemStack records the collection items the fixup lies in.
      if (IsNil(v))
        p.SetMethod(*instance, FRoot, nullptr);
      else
        FFixups.push_back({instance, &p, v.Text, component, path, line, FItemStack});
      return;
    case tkClass:
      if (p.IsComponentReference()) {
        if (v.Kind != TLayoutValue::lvIdent) InvalidValue(v);
        // Deferred like methods, since the named component may be created later in the layout.
        if (IsNil(v))
          p.SetObject(*instance, nullptr);
        else
          FFixups.push_back({instance, &p, v.Text, component, path, line, FItemStack});
        return;
      }
      // Only a collection property given an item list is read this way; any other object value is
      // invalid.
      if (auto* collection = dynamic_cast<TCollection*>(p.GetObject(*instance));
          collection != nullptr && v.Kind == TLayoutValue::lvCollection) {
        ReadCollection(collection, v, component, path);
        return;
      }
      InvalidValue(v);
  }
}

void TReader::ReadCollection(TCollection* collection, const TLayoutValue& v, TComponent* component,
                             const std::string& path) {
  // References waiting in items about to go must not outlive them (a layout
  // may give the same collection twice).
  std::erase_if(FFixups, [&](const TFixup& f) {
    for (TCollectionItem* item : f.Items)
      for (int i = 0; i < collection->Count(); ++i)
        if (collection->Items(i) == item) return true;
    return false;
  });
  collection->BeginUpdate();
  try {
    collection->Clear();
    for (std::size_t i = 0; i < v.Items.size(); ++i) {
      TCollectionItem* item = collection->Add();
      // While an item's properties are read, it sits on top of FItemStack, so fixups made there
      // carry it. It is popped on both paths.
      FItemStack.push_back(item);
      try {
        ReadProperties(item, v.Items[i], component, path + "[" + std::to_string(i) + "].");
      } catch (...) {
        FItemStack.pop_back();
        throw;
      }
      FItemStack.pop_back();
    }
  } catch (...) {
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
}

TComponent* TReader::FindReferencedComponent(const std::string& name) const {
  std::size_t dot = name.find('.');
  if (dot != std::string::npos) {
    // "Owner.Name": the root or a component read here, then one it owns.
    TComponent* owner = FindReferencedComponent(name.substr(0, dot));
    return owner ? owner->FindComponent(name.substr(dot + 1)) : nullptr;
  }
  // Search order: the root's own name, then components read here in creation order, then
  // components the root owns. Names compare without case.
  if (SameText(FRoot->Name(), name)) return FRoot;
  for (TComponent* c : FLoaded)
    if (SameText(c->Name(), name)) return c;
  return FRoot->FindComponent(name);
}

void TReader::ResolveFixups() {
  for (const TFixup& f : FFixups) {
    try {
      if (f.Prop->Kind == tkMethod) {
        // Handlers are looked up on the root's class and bound with the root as their object.
        const TMethodInfo* method = FRoot->ClassType()->FindMethod(f.Name);
        if (method == nullptr) throw EReadError("Method " + f.Name + " does not exist");
        f.Prop->SetMethod(*f.Instance, FRoot, method);
      } else {
        TComponent* target = FindReferencedComponent(f.Name);
        if (target == nullptr) throw EReadError("Component " + f.Name + " does not exist");
        f.Prop->SetObject(*f.Instance, target);
      }
    } catch (const Exception& e) {
      // The first failing fixup ends resolution; the handler in ReadRootComponent then discards
      // the rest.
      PropertyError(f.Component, f.Path, e.Message(), f.Line);
    }
  }
  FFixups.clear();
}

void TReader::DefineProperty(const std::string& name, const TReadProc& read, const TWriteProc&, bool) {
  // Only the first definition whose name matches the pending one, ignoring case, is taken. A
  // definition without a read handler still counts as handled.
  if (FHandled || FPendingName == nullptr || !SameText(name, *FPendingName)) return;
  FHandled = true;
  if (read) read(*FPendingValue);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc&, bool) {
  if (FHandled || FPendingName == nullptr || !SameText(name, *FPendingName)) return;
  FHandled = true;
  // A matching definition requires a binary value; its bytes are handed over in a fresh memory
  // stream at position 0.
  if (FPendingValue->Kind != TLayoutValue::lvBinary) InvalidValue(*FPendingValue);
  TMemoryStream stream;
  stream.WriteBytes(FPendingValue->Text);
  stream.SetPosition(0);
  if (read) read(stream);
}
