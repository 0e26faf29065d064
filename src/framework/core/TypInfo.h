#pragma once
// Run-time type information of the framework: class descriptions with their
// published properties, methods and fields, enumerations with their value
// names, named integer constants (colours), and the class registry by name.
//
// A class takes part by putting UG_CLASS(Self, Parent) in its body and
// UG_IMPLEMENT_CLASS(Self) plus a Publish function in its .cpp (see
// ClassBuilder.h). Everything a stored layout reads and writes goes through
// the descriptions here; nothing else in the framework names a property.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TClassInfo;
using TClass = const TClassInfo*;

// ---- Enumerations --------------------------------------------------------

// The value names of an enumeration whose values run 0, 1, 2, ...
struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;

  // The value of a name, ignoring case; -1 when there is none.
  int ValueOf(std::string_view name) const;
  // The name of a value; empty when out of range.
  std::string NameOf(std::int64_t value) const;
};

// Specialised by UG_ENUM_INFO for every enumeration that a published property uses.
template <class E> struct TEnumTraits;

#define UG_ENUM_INFO(E, ...)                               \
  template <> struct TEnumTraits<E> {                      \
    static const TEnumInfo& Info() {                       \
      static const TEnumInfo info{#E, {__VA_ARGS__}};      \
      return info;                                         \
    }                                                      \
  }

template <> struct TEnumTraits<bool> {
  static const TEnumInfo& Info() {
    static const TEnumInfo info{"Boolean", {"False", "True"}};
    return info;
  }
};

// ---- Named integer constants ---------------------------------------------
//
// An integer property may be written by name (Color = clBtnFace). The names
// belong to a type name ("TColor") whose owner registers the conversions.

using TIdentToInt = bool (*)(const std::string& ident, std::int32_t& value);
using TIntToIdent = bool (*)(std::int32_t value, std::string& ident);
void RegisterIntegerConsts(const std::string& typeName, TIdentToInt identToInt, TIntToIdent intToIdent);
bool IdentToIntConst(const std::string& typeName, const std::string& ident, std::int32_t& value);
bool IntConstToIdent(const std::string& typeName, std::int32_t value, std::string& ident);
inline constexpr const char* kColorIdents = "TColor";

// ---- Published properties ------------------------------------------------

enum TTypeKind { tkInteger, tkInt64, tkChar, tkEnumeration, tkSet, tkFloat, tkString, tkClass, tkMethod };

struct TMethodInfo;

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = tkInteger;
  const TEnumInfo* EnumType = nullptr;  // enumeration: its names; set: the names of its elements
  std::string IntegerIdents;            // integer: the type whose constant names it may take
  TClass (*ClassFn)() = nullptr;        // class: the declared class (resolved lazily)

  // Accessors; a kind uses one pair. An empty setter means read-only.
  std::function<std::int64_t(TObject&)> GetOrd;  // integer, int64, char, enumeration, set (bits)
  std::function<void(TObject&, std::int64_t)> SetOrd;
  std::function<double(TObject&)> GetFloat;
  std::function<void(TObject&, double)> SetFloat;
  std::function<std::string(TObject&)> GetString;
  std::function<void(TObject&, const std::string&)> SetString;
  std::function<TObject*(TObject&)> GetObject;
  std::function<void(TObject&, TObject*)> SetObject;
  // method: the name of the bound published method ("" when unassigned or
  // bound by code), and binding to a method of `root` (nullptr clears).
  std::function<bool(TObject&)> MethodAssigned;
  std::function<std::string(TObject&)> GetMethodName;
  std::function<void(TObject&, TObject* root, const TMethodInfo* method)> SetMethod;

  // Defaults: an ordinal is not written when equal to DefaultOrd (and only
  // when HasDefault); a string when empty, a float when 0.
  bool HasDefault = false;
  std::int64_t DefaultOrd = 0;
  std::function<bool(TObject&)> IsStored;  // empty: stored

  TClass PropClass() const;
  bool IsWritable() const;
  // A class property holding a reference to a component (as opposed to a
  // nested object that the owner of the property owns).
  bool IsComponentReference() const;
  // Whether the writer stores the property of `instance`.
  bool IsStoredFor(TObject& instance) const;
};

// A published method, the target of an event stored by name.
struct TMethodInfo {
  std::string Name;
  std::type_index Signature = typeid(void);  // typeid of the matching TEvent<...>
  std::function<std::any(TObject& instance)> Bind;  // a std::function<void(Args...)> calling it on instance
};

// A published field: a pointer member that the layout reader sets to the
// component of the same name.
struct TFieldInfo {
  std::string Name;
  TClass (*ClassFn)() = nullptr;
  std::function<TObject*(TObject&)> Get;
  std::function<void(TObject&, TObject*)> Set;
};

// ---- Classes -------------------------------------------------------------

class TClassInfo {
 public:
  TClassInfo(std::string name, TClass parent);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  const std::string& Name() const { return FName; }
  TClass Parent() const { return FParent; }
  bool InheritsFrom(TClass ancestor) const;

  // Creating instances by class: a component with its owner, a collection
  // item in its collection, or a plain persistent object. Each raises
  // EConvertError when the class cannot be created that way.
  bool CanCreateComponent() const { return static_cast<bool>(FCreateComponent); }
  bool CanCreateItem() const { return static_cast<bool>(FCreateItem); }
  bool CanCreatePersistent() const { return static_cast<bool>(FCreatePersistent); }
  TComponent* CreateComponent(TComponent* owner) const;
  TCollectionItem* CreateItem(TCollection* collection) const;
  TPersistent* CreatePersistent() const;

  // Published items, ancestors' included. Names compare ignoring case.
  const TPropInfo* FindProperty(std::string_view name) const;
  // Every published property, ancestors' first, in declaration order; a
  // redeclared property keeps its ancestor's place.
  const std::vector<const TPropInfo*>& Properties() const;
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TFieldInfo* FindField(std::string_view name) const;

  // Filled by TClassBuilder.
  TPropInfo& AddProperty(const std::string& name);
  TMethodInfo& AddMethod(const std::string& name);
  TFieldInfo& AddField(const std::string& name);
  std::function<TComponent*(TComponent*)> FCreateComponent;
  std::function<TCollectionItem*(TCollection*)> FCreateItem;
  std::function<TPersistent*()> FCreatePersistent;

 private:
  std::string FName;
  TClass FParent;
  std::deque<TPropInfo> FProps;
  std::deque<TMethodInfo> FMethods;
  std::deque<TFieldInfo> FFields;
  mutable std::vector<const TPropInfo*> FAllProps;
  mutable bool FAllPropsValid = false;
};

// ---- The class registry --------------------------------------------------
//
// Classes are registered by name (every class with UG_IMPLEMENT_CLASS
// registers itself at start-up; RegisterClass is for others). Names compare
// ignoring case; a second class of an already registered name is ignored.

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
TClass GetClass(std::string_view name);   // nullptr when not registered
TClass FindClass(std::string_view name);  // EClassNotFound "Class %s not found"

// ---- Properties by name --------------------------------------------------
//
// Text access to a published property, as a script or a test would use it.
// An unknown name raises EPropertyError "Property %s does not exist"; a text
// that does not fit the property "Invalid property value". Values look as in
// a stored layout: numbers, enumeration names, "[a,b]" sets, texts as they
// are, component names, method names.

const TPropInfo* GetPropInfo(const TObject* instance, std::string_view name);
bool IsPublishedProp(const TObject* instance, std::string_view name);
std::string GetPropValue(TObject* instance, std::string_view name);
void SetPropValue(TObject* instance, std::string_view name, const std::string& value);
std::int64_t GetOrdProp(TObject* instance, std::string_view name);
void SetOrdProp(TObject* instance, std::string_view name, std::int64_t value);
std::string GetStrProp(TObject* instance, std::string_view name);
void SetStrProp(TObject* instance, std::string_view name, const std::string& value);
double GetFloatProp(TObject* instance, std::string_view name);
void SetFloatProp(TObject* instance, std::string_view name, double value);
TObject* GetObjectProp(TObject* instance, std::string_view name);
// Binds an event to the published method `methodName` of `root`.
void SetMethodProp(TObject* instance, std::string_view name, TObject* root, std::string_view methodName);

std::string SetToString(const TEnumInfo& elementType, std::uint64_t bits, bool brackets);
// Raises EPropertyError for an unknown element.
std::uint64_t StringToSet(const TEnumInfo& elementType, std::string_view text);

// Copies every published, writable property of `source` to `dest` (the same
// class or a descendant) that a layout would store: ordinal, float, string and
// component reference values are copied, nested objects are assigned with
// Assign; events and properties not stored (a component's Name) are not.
void AssignPublishedProperties(TPersistent* dest, TPersistent* source);
