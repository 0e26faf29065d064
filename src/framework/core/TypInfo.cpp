/*
 * Holds the runtime type information the framework reads and writes properties through. This
 * covers enumeration names, a table of converters for named integer constants, and property and
 * class descriptions. Class descriptions are found by walking parent links, and the flattened
 * property list is cached. A registry looks classes up by name without regard to case. The by-name
 * functions check a property's kind and setter, then move values as ordinals, reals, strings,
 * methods or objects, converting to and from text in GetPropValue and SetPropValue.
 */
#include "framework/core/TypInfo.h"

#include <map>
#include <memory>

#include "framework/core/ClassBuilder.h"
#include "framework/core/Exception.h"
#include "framework/core/SysUtils.h"

// ---- Enumerations --------------------------------------------------------

int TEnumInfo::ValueOf(std::string_view name) const {
  // Linear search ignoring case; the first matching name wins, and -1 means no match.
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (SameText(Names[i], name)) return static_cast<int>(i);
  return -1;
}

std::string TEnumInfo::NameOf(std::int64_t value) const {
  // A negative value is rejected before the unsigned cast, so both ends of the range yield an
  // empty string rather than an index error.
  if (value < 0 || static_cast<std::uint64_t>(value) >= Names.size()) return {};
  return Names[static_cast<std::size_t>(value)];
}

// ---- Named integer constants ---------------------------------------------

namespace {

// The pair of converters registered for one type name; either may be empty.
struct TIntegerConsts {
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};

std::map<std::string, TIntegerConsts>& IntegerConsts() {
  // The map is created on the first call, so registrations made from other files' static
  // initializers find it ready.
  static std::map<std::string, TIntegerConsts> map;
  return map;
}

}  // namespace

void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent) {
  // Registering a type name again replaces the earlier pair. Type names are matched with case.
  IntegerConsts()[typeName] = {identToInt, intToIdent};
}

bool IdentToIntConst(const std::string& typeName, const std::string& ident, std::int32_t& value) {
  auto it = IntegerConsts().find(typeName);
  // Fails when the type is unregistered, has no converter in this direction, or the converter
  // rejects the identifier.
  return it != IntegerConsts().end() && it->second.IdentToInt && it->second.IdentToInt(ident, value);
}

bool IntConstToIdent(const std::string& typeName, std::int32_t value, std::string& ident) {
  auto it = IntegerConsts().find(typeName);
  return it != IntegerConsts().end() && it->second.IntToIdent && it->second.IntToIdent(value, ident);
}

// ---- Properties ----------------------------------------------------------

TClass TPropInfo::PropClass() const { return ClassFn ? ClassFn() : nullptr; }

// Each kind has its own setter; all ordinal kinds share SetOrd.
bool TPropInfo::IsWritable() const {
  switch (Kind) {
    case tkFloat: return static_cast<bool>(SetFloat);
    case tkString: return static_cast<bool>(SetString);
    case tkClass: return static_cast<bool>(SetObject);
    case tkMethod: return static_cast<bool>(SetMethod);
    default: return static_cast<bool>(SetOrd);
  }
}

bool TPropInfo::IsComponentReference() const {
  TClass cls = PropClass();
  // A property whose class is unknown (no ClassFn, or it returns null) is not a reference.
  return Kind == tkClass && cls != nullptr && cls->InheritsFrom(TComponent::StaticClass());
}

// Applies the stored predicate first, then the default rules: ordinals equal to a declared
// default, zero reals, and empty strings or method names do not count. A class-typed property
// counts when it points to an object.
bool TPropInfo::IsStoredFor(TObject& instance) const {
  if (IsStored && !IsStored(instance)) return false;
  switch (Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkEnumeration:
    case tkSet: return !HasDefault || GetOrd(instance) != DefaultOrd;
    case tkFloat: return GetFloat(instance) != 0;
    case tkString: return !GetString(instance).empty();
    case tkMethod: return !GetMethodName(instance).empty();
    case tkClass:
      if (IsComponentReference()) return GetObject(instance) != nullptr;
      return GetObject(instance) != nullptr;
  }
  return true;
}

// ---- Classes -------------------------------------------------------------

TClassInfo::TClassInfo(std::string name, TClass parent) : FName(std::move(name)), FParent(parent) {}

bool TClassInfo::InheritsFrom(TClass ancestor) const {
  // The walk starts at this class, so every class inherits from itself.
  for (TClass c = this; c != nullptr; c = c->FParent)
    if (c == ancestor) return true;
  return false;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
  // Classes without a registered factory throw instead of returning null.
  if (!FCreateComponent) throw EConvertError("Class " + FName + " is not a component class that can be created");
  return FCreateComponent(owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const {
  if (!FCreateItem) throw EConvertError("Class " + FName + " is not a collection item class that can be created");
  return FCreateItem(collection);
}

TPersistent* TClassInfo::CreatePersistent() const {
  if (!FCreatePersistent) throw EConvertError("Class " + FName + " cannot be created without an owner");
  return FCreatePersistent();
}

// The class's own properties are searched before its parents', so a descendant's redeclaration
// hides the ancestor's; names ignore case.
const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (TClass c = this; c != nullptr; c = c->FParent)
    for (const TPropInfo& p : c->FProps)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// The chain is built root-first, and a redeclared name replaces the ancestor's entry in its place.
// E.g. base {Left, Top} and child {Left, Width} give [child's Left, Top, Width].
const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  if (!FAllPropsValid) {
    std::vector<TClass> chain;
    // Inserting at the front reverses the upward walk, giving ancestors first.
    for (TClass c = this; c != nullptr; c = c->FParent) chain.insert(chain.begin(), c);
    FAllProps.clear();
    for (TClass c : chain) {
      for (const TPropInfo& p : c->FProps) {
        bool replaced = false;
        for (const TPropInfo*& existing : FAllProps) {
          if (SameText(existing->Name, p.Name)) {
            existing = &p;
            replaced = true;
            break;
          }
        }
        if (!replaced) FAllProps.push_back(&p);
      }
    }
    FAllPropsValid = true;
  }
  return FAllProps;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (TClass c = this; c != nullptr; c = c->FParent)
    for (const TMethodInfo& m : c->FMethods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  for (TClass c = this; c != nullptr; c = c->FParent)
    for (const TFieldInfo& f : c->FFields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

TPropInfo& TClassInfo::AddProperty(const std::string& name) {
  // The cached list on this class is marked stale, since emplace_back may move the entries it
  // points to.
  FAllPropsValid = false;
  // The returned reference lasts only until the next AddProperty on this class, because a vector
  // may reallocate when it grows.
  FProps.emplace_back();
  FProps.back().Name = name;
  return FProps.back();
}

TMethodInfo& TClassInfo::AddMethod(const std::string& name) {
  FMethods.emplace_back();
  FMethods.back().Name = name;
  return FMethods.back();
}

TFieldInfo& TClassInfo::AddField(const std::string& name) {
  FFields.emplace_back();
  FFields.back().Name = name;
  return FFields.back();
}

// ---- The class registry --------------------------------------------------

namespace {

// Orders names ignoring case, so registry lookups and duplicate checks ignore case too.
struct TNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

std::map<std::string, TClass, TNameLess>& Registry() {
  static std::map<std::string, TClass, TNameLess> registry;
  return registry;
}

}  // namespace

TClassInfo* NewClassInfo(const char* name, TClass parent) {
  // Class descriptions live as long as the program, like the classes.
  static std::deque<std::unique_ptr<TClassInfo>> all;
  // unique_ptr keeps each description at a fixed address however the deque grows, so the returned
  // pointer stays valid.
  all.push_back(std::make_unique<TClassInfo>(name, parent));
  return all.back().get();
}

bool RegisterClassOnStartup(TClass cls) {
  RegisterClass(cls);
  return true;
}

void RegisterClass(TClass cls) {
  // emplace does not overwrite, so the first class registered under a name keeps it. A null class
  // is ignored.
  if (cls != nullptr) Registry().emplace(cls->Name(), cls);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  auto it = Registry().find(cls->Name());
  // The entry is erased only when it is this very class, so unregistering a different class that
  // shares the name leaves the registered one in place.
  if (it != Registry().end() && it->second == cls) Registry().erase(it);
}

TClass GetClass(std::string_view name) {
  auto it = Registry().find(std::string(name));
  return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name) {
  TClass cls = GetClass(name);
  // Unlike GetClass, which returns null, a missing name throws here.
  if (cls == nullptr) throw EClassNotFound(SClassNotFound, {std::string(name)});
  return cls;
}

// ---- Properties by name --------------------------------------------------

std::string SetToString(const TEnumInfo& elementType, std::uint64_t bits, bool brackets) {
  // Bit i adds the i-th name; bits past the names or past 63 are dropped. E.g. names {A,B,C} and
  // bits 5 (binary 101) give "A,C", then "[A,C]" with brackets.
  std::string out;
  for (std::size_t i = 0; i < elementType.Names.size() && i < 64; ++i) {
    if (bits & (std::uint64_t{1} << i)) {
      if (!out.empty()) out += ',';
      out += elementType.Names[i];
    }
  }
  return brackets ? "[" + out + "]" : out;
}

std::uint64_t StringToSet(const TEnumInfo& elementType, std::string_view text) {
  std::string s = Trim(text);
  // Brackets are stripped only as a matching pair; "[A" keeps its bracket and fails the lookup.
  if (!s.empty() && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  std::uint64_t bits = 0;
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    // Each comma-separated item is trimmed and looked up ignoring case. E.g. "[ b , a ]" with
    // names {A,B,C} gives bits 3.
    std::string item = Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!item.empty()) {
      int v = elementType.ValueOf(item);
      if (v < 0 || v >= 64) throw EPropertyError(SInvalidPropertyValue);
      bits |= std::uint64_t{1} << v;
    } else if (comma != std::string::npos) {
      throw EPropertyError(SInvalidPropertyValue);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return bits;
}

const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name) {
  // A null instance gives null, so RequireProp reports the property as unknown.
  return instance ? instance->ClassType()->FindProperty(name) : nullptr;
}

bool IsPublishedProp(const TObject* instance, std::string_view name) { return GetPropInfo(instance, name) != nullptr; }

namespace {

const TPropInfo& RequireProp(TObject* instance, std::string_view name) {
  const TPropInfo* p = GetPropInfo(instance, name);
  if (p == nullptr) throw EPropertyError(SUnknownProperty, {std::string(name)});
  return *p;
}

[[noreturn]] void InvalidValue() { throw EPropertyError(SInvalidPropertyValue); }

void RequireWritable(const TPropInfo& p) {
  if (!p.IsWritable()) throw EPropertyError("Property " + p.Name + " is read-only");
}

}  // namespace

std::int64_t GetOrdProp(TObject* instance, std::string_view name) {
  const TPropInfo& p = RequireProp(instance, name);
  // Any property with an ordinal getter qualifies, whatever its kind.
  if (!p.GetOrd) InvalidValue();
  return p.GetOrd(*instance);
}

void SetOrdProp(TObject* instance, std::string_view name, std::int64_t value) {
  const TPropInfo& p = RequireProp(instance, name);
  if (!p.GetOrd) InvalidValue();
  RequireWritable(p);
  p.SetOrd(*instance, value);
}

std::string GetStrProp(TObject* instance, std::string_view name) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkString) InvalidValue();
  return p.GetString(*instance);
}

void SetStrProp(TObject* instance, std::string_view name, const std::string& value) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkString) InvalidValue();
  RequireWritable(p);
  p.SetString(*instance, value);
}

double GetFloatProp(TObject* instance, std::string_view name) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkFloat) InvalidValue();
  return p.GetFloat(*instance);
}

void SetFloatProp(TObject* instance, std::string_view name, double value) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkFloat) InvalidValue();
  RequireWritable(p);
  p.SetFloat(*instance, value);
}

TObject* GetObjectProp(TObject* instance, std::string_view name) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkClass) InvalidValue();
  return p.GetObject(*instance);
}

void SetMethodProp(TObject* instance, std::string_view name, TObject* root, std::string_view methodName) {
  const TPropInfo& p = RequireProp(instance, name);
  if (p.Kind != tkMethod) InvalidValue();
  RequireWritable(p);
  // An empty method name clears the handler by passing a null method.
  if (methodName.empty()) {
    p.SetMethod(*instance, root, nullptr);
    return;
  }
  // The method is looked up in the root's class; with no root, every non-empty name fails.
  const TMethodInfo* m = root ? root->ClassType()->FindMethod(methodName) : nullptr;
  if (m == nullptr) throw EPropertyError("Method " + std::string(methodName) + " does not exist");
  p.SetMethod(*instance, root, m);
}

std::string GetPropValue(TObject* instance, std::string_view name) {
  const TPropInfo& p = RequireProp(instance, name);
  switch (p.Kind) {
    case tkInteger: {
      auto v = static_cast<std::int32_t>(p.GetOrd(*instance));
      std::string ident;
      // Integers use a registered identifier when there is one, else decimal text; an enumeration
      // outside its names reads as empty.
      if (!p.IntegerIdents.empty() && IntConstToIdent(p.IntegerIdents, v, ident)) return ident;
      return IntToStr(v);
    }
    case tkInt64: return IntToStr(p.GetOrd(*instance));
    case tkChar: return std::string(1, static_cast<char>(p.GetOrd(*instance)));
    case tkEnumeration: return p.EnumType->NameOf(p.GetOrd(*instance));
    case tkSet: return SetToString(*p.EnumType, static_cast<std::uint64_t>(p.GetOrd(*instance)), true);
    case tkFloat: return FloatToStr(p.GetFloat(*instance));
    case tkString: return p.GetString(*instance);
    case tkMethod: return p.GetMethodName(*instance);
    case tkClass: {
      TObject* obj = p.GetObject(*instance);
      // A component reads as its Name, another object as its class name, and null as an empty
      // string.
      if (auto* comp = dynamic_cast<TComponent*>(obj)) return comp->Name();
      return obj ? obj->ClassName() : std::string();
    }
  }
  return {};
}

void SetPropValue(TObject* instance, std::string_view name, const std::string& value) {
  const TPropInfo& p = RequireProp(instance, name);
  // Writability is checked before the kind, for every kind.
  RequireWritable(p);
  switch (p.Kind) {
    case tkInteger: {
      std::int32_t v;
      // Decimal text is tried first, then the registered identifiers.
      if (!TryStrToInt(value, v) && !(!p.IntegerIdents.empty() && IdentToIntConst(p.IntegerIdents, value, v)))
        InvalidValue();
      p.SetOrd(*instance, v);
      return;
    }
    case tkInt64: {
      std::int64_t v;
      if (!TryStrToInt64(value, v)) InvalidValue();
      p.SetOrd(*instance, v);
      return;
    }
    case tkChar:
      if (value.size() != 1) InvalidValue();
      // The byte goes through unsigned char, so bytes from 0x80 up are stored as 128 to 255 rather
      // than as negatives.
      p.SetOrd(*instance, static_cast<unsigned char>(value[0]));
      return;
    case tkEnumeration: {
      int v = p.EnumType->ValueOf(value);
      if (v < 0) InvalidValue();
      p.SetOrd(*instance, v);
      return;
    }
    case tkSet: p.SetOrd(*instance, static_cast<std::int64_t>(StringToSet(*p.EnumType, value))); return;
    case tkFloat: {
      double v;
      if (!TryStrToFloat(value, v)) InvalidValue();
      p.SetFloat(*instance, v);
      return;
    }
    case tkString: p.SetString(*instance, value); return;
    case tkMethod: {
      auto* comp = dynamic_cast<TComponent*>(instance);
      TComponent* root = comp;
      while (root && root->Owner()) root = root->Owner();
      SetMethodProp(instance, name, root, value);
      return;
    }
    case tkClass: {
      // Only component references can be set from text; an empty value clears the reference.
      if (!p.IsComponentReference()) InvalidValue();
      TComponent* found = nullptr;
      if (!value.empty()) {
        auto* comp = dynamic_cast<TComponent*>(instance);
        TComponent* root = comp;
        while (root && root->Owner()) root = root->Owner();
        // The value matches the root's own name first, then a component the root finds by that
        // name.
        if (root) found = SameText(root->Name(), value) ? root : root->FindComponent(value);
        if (found == nullptr) InvalidValue();
      }
      p.SetObject(*instance, found);
      return;
    }
  }
}

void AssignPublishedProperties(TPersistent* dest, TPersistent* source) {
  if (dest == nullptr || source == nullptr) return;
  // The two classes must be related in one direction or the other, otherwise EConvertError is
  // thrown.
  if (!dest->ClassType()->InheritsFrom(source->ClassType()) && !source->ClassType()->InheritsFrom(dest->ClassType()))
    throw EConvertError(SAssignError, {source->ClassName(), dest->ClassName()});
  // The less derived of the two classes is used, so each listed property exists on both objects.
  TClass common = dest->ClassType()->InheritsFrom(source->ClassType()) ? source->ClassType() : dest->ClassType();
  for (const TPropInfo* p : common->Properties()) {
    if (p->IsStored && !p->IsStored(*source)) continue;  // not part of the state (a component's Name)
    switch (p->Kind) {
      case tkFloat:
        if (p->SetFloat) p->SetFloat(*dest, p->GetFloat(*source));
        break;
      case tkString:
        if (p->SetString) p->SetString(*dest, p->GetString(*source));
        break;
      case tkMethod:
        break;  // handlers belong to their form; a copy would call the source's
      case tkClass: {
        TObject* value = p->GetObject(*source);
        if (p->IsComponentReference()) {
          // References are copied as the same pointer, while an owned object has the source's
          // value assigned into the destination's existing object, and only when both objects
          // exist.
          if (p->SetObject) p->SetObject(*dest, value);
        } else if (auto* target = dynamic_cast<TPersistent*>(p->GetObject(*dest)); target && value) {
          target->Assign(dynamic_cast<TPersistent*>(value));
        }
        break;
      }
      default:
        if (p->SetOrd) p->SetOrd(*dest, p->GetOrd(*source));
    }
  }
}
