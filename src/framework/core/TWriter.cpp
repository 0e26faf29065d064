/*
 * Turns a root component and everything beneath it into a TLayoutObject tree. WriteRootComponent
 * stores the root in FRoot, which both decides how references are named and is passed to
 * GetChildren. WriteComponent then recurses through the children, carrying the path of components
 * currently open. For each component, WriteProperties walks the published properties: nested
 * objects are flattened into dotted names and collections into item lists. WriteProperty turns one
 * value into a TLayoutValue or reports that it should be left out. While DefineProperties runs,
 * FOut and FPrefix aim DefineProperty and DefineBinaryProperty at the list being filled.
 */
#include "framework/core/TWriter.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Exception.h"
#include "framework/core/TCollection.h"
#include "framework/core/TMemoryStream.h"

TLayoutObject TWriter::WriteRootComponent(TComponent* root) {
  FRoot = root;
  std::vector<TComponent*> path;
  return WriteComponent(root, path);
}

TLayoutObject TWriter::WriteComponent(TComponent* component, std::vector<TComponent*>& path) {
  // A component listing one that encloses it would nest forever.
  if (std::find(path.begin(), path.end(), component) != path.end())
    throw EWriteError("Component " + component->Name() + " contains itself");
  // The path holds only the chain from the root down to this component and is popped on both
  // exits, so a component reached again through another parent is not taken for a cycle.
  path.push_back(component);
  TLayoutObject obj;
  obj.Name = component->Name();
  obj.ClassName = component->ClassName();
  TComponentState saved = component->ComponentState();
  // csWriting is cleared by subtracting it from the current state rather than restoring `saved`,
  // so other state changes the component makes while being written survive.
  component->SetComponentState(saved + csWriting);
  try {
    WriteProperties(component, "", obj.Properties);
    // Children are appended in the order GetChildren reports them, and each one is written
    // completely before the next.
    component->GetChildren([&](TComponent* child) { obj.Children.push_back(WriteComponent(child, path)); }, FRoot);
  } catch (...) {
    component->SetComponentState(component->ComponentState() - csWriting);
    path.pop_back();
    throw;
  }
  component->SetComponentState(component->ComponentState() - csWriting);
  path.pop_back();
  return obj;
}

void TWriter::WriteProperties(TPersistent* instance, const std::string& prefix, std::vector<TLayoutProperty>& out) {
  for (const TPropInfo* p : instance->ClassType()->Properties()) {
    if (p->IsStored && !p->IsStored(*instance)) continue;
    // An object that is not a component reference is an owned value written inline; a reference to
    // a component goes through WriteProperty instead.
    if (p->Kind == tkClass && !p->IsComponentReference()) {
      TObject* obj = p->GetObject(*instance);
      if (auto* collection = dynamic_cast<TCollection*>(obj)) {
        TLayoutValue v;
        v.Kind = TLayoutValue::lvCollection;
        for (int i = 0; i < collection->Count(); ++i) {
          v.Items.emplace_back();
          // Each collection item gets its own property list, and its names start with an empty
          // prefix rather than the owner's.
          WriteProperties(collection->Items(i), "", v.Items.back());
        }
        // The collection is pushed even with no items, so an empty collection still appears.
        out.push_back({prefix + p->Name, std::move(v), 0});
      } else if (auto* nested = dynamic_cast<TPersistent*>(obj)) {
        // A nested object's properties join this list under a dotted name, e.g. a Font property's
        // Size becomes "Font.Size". A null object, or one that is not a TPersistent, adds nothing.
        WriteProperties(nested, prefix + p->Name + ".", out);
      }
      continue;
    }
    TLayoutValue value;
    if (WriteProperty(instance, *p, value)) out.push_back({prefix + p->Name, std::move(value), 0});
  }
  // DefineProperties calls back into DefineProperty, which writes into FOut under FPrefix. Both
  // are saved and restored, on exception too, so a nested object's call cannot leave them aimed at
  // its own list.
  std::vector<TLayoutProperty>* savedOut = FOut;
  std::string savedPrefix = FPrefix;
  FOut = &out;
  FPrefix = prefix;
  try {
    instance->DefineProperties(*this);
  } catch (...) {
    FOut = savedOut;
    FPrefix = savedPrefix;
    throw;
  }
  FOut = savedOut;
  FPrefix = savedPrefix;
}

bool TWriter::WriteProperty(TPersistent* instance, const TPropInfo& p, TLayoutValue& value) {
  switch (p.Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkEnumeration:
    case tkSet: {
      std::int64_t v = p.GetOrd(*instance);
      // Only ordinals that declare a default can be omitted; without HasDefault the value is
      // always written.
      if (p.HasDefault && v == p.DefaultOrd) return false;
      if (p.Kind == tkEnumeration) {
        value = TLayoutValue::Ident(p.EnumType->NameOf(v));
      } else if (p.Kind == tkSet) {
        std::vector<std::string> items;
        // Bit i selects the i-th name, and only the first 64 names count. E.g. names {A,B,C} with
        // v = 6 (binary 110) give [B,C].
        for (std::size_t i = 0; i < p.EnumType->Names.size() && i < 64; ++i)
          if (static_cast<std::uint64_t>(v) & (std::uint64_t{1} << i)) items.push_back(p.EnumType->Names[i]);
        value = TLayoutValue::Set(std::move(items));
      } else if (p.Kind == tkChar) {
        value = TLayoutValue::String(std::string(1, static_cast<char>(v)));
      } else {
        std::string ident;
        // A tkInteger value is cut to 32 bits both for the identifier lookup and for the written
        // number, while tkInt64 keeps all 64.
        if (p.Kind == tkInteger && !p.IntegerIdents.empty() &&
            IntConstToIdent(p.IntegerIdents, static_cast<std::int32_t>(v), ident))
          value = TLayoutValue::Ident(ident);
        else
          value = TLayoutValue::Integer(p.Kind == tkInteger ? static_cast<std::int32_t>(v) : v);
      }
      return true;
    }
    case tkFloat: {
      double v = p.GetFloat(*instance);
      // Zero is treated as the default and omitted; negative zero compares equal, so it is omitted
      // too. NaN and infinities throw.
      if (v == 0) return false;
      if (!std::isfinite(v)) throw EWriteError("Property " + p.Name + " holds a number a layout cannot store");
      value = TLayoutValue::FloatValue(v);
      return true;
    }
    case tkString: {
      std::string v = p.GetString(*instance);
      if (v.empty()) return false;
      value = TLayoutValue::String(std::move(v));
      return true;
    }
    case tkMethod: {
      std::string name = p.GetMethodName(*instance);
      if (name.empty()) return false;
      value = TLayoutValue::Ident(name);
      return true;
    }
    case tkClass: {
      auto* target = dynamic_cast<TComponent*>(p.GetObject(*instance));
      // A null reference, or one to an unnamed component, yields an empty name and is omitted.
      std::string name = target ? ReferenceName(target) : std::string();
      if (name.empty()) return false;
      value = TLayoutValue::Ident(name);
      return true;
    }
  }
  return false;
}

std::string TWriter::ReferenceName(TComponent* component) const {
  if (component->Name().empty()) return {};
  // A name is qualified only when the owner is neither the root nor unnamed. E.g. Table1 owned by
  // a named DataModule1 that is not the root gives "DataModule1.Table1".
  if (component == FRoot || component->Owner() == FRoot) return component->Name();
  TComponent* owner = component->Owner();
  if (owner != nullptr && !owner->Name().empty()) return owner->Name() + "." + component->Name();
  return component->Name();
}

void TWriter::DefineProperty(const std::string& name, const TReadProc&, const TWriteProc& write, bool hasData) {
  // FOut is set only while WriteProperties runs DefineProperties, so a call at any other time
  // writes nothing.
  if (!hasData || !write || FOut == nullptr) return;
  FOut->push_back({FPrefix + name, write(), 0});
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& write,
                                   bool hasData) {
  if (!hasData || !write || FOut == nullptr) return;
  TMemoryStream stream;
  write(stream);
  FOut->push_back({FPrefix + name, TLayoutValue::Binary(stream.DataString()), 0});
}
