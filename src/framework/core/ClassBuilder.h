#pragma once
// Declaring a class's published properties, methods and fields.
//
//   // TsLabel.h
//   class TsLabel : public TLabel {
//     UG_CLASS(TsLabel, TLabel)
//     ...
//   };
//   // TsLabel.cpp
//   UG_IMPLEMENT_CLASS(TsLabel)
//   void TsLabel::Publish(TClassBuilder<TsLabel>& c) {
//     c.Property("UseSkinColor", &TsLabel::UseSkinColor, &TsLabel::SetUseSkinColor).Default(true);
//     c.Property("Color", &TsLabel::Color, &TsLabel::SetColor).Idents(kColorIdents).Default(clBtnFace);
//     c.Property("Font", &TsLabel::Font);                         // nested object, read-only pointer
//     c.Property("OnClick", &TsLabel::FOnClick);                  // a data member, read and written directly
//     c.Method("FormCreate", &TForm1::FormCreate);                // a published method (event target)
//     c.Field("sEdit1", &TForm1::sEdit1);                         // a published field (set by the reader)
//   }
//
// The property's kind follows from the getter's type: bool and enumerations
// (with UG_ENUM_INFO) are enumerations, TSet<E> a set, char a char, other
// integers integer or int64, float/double real, std::string a string,
// pointers to framework classes class properties (a TComponent pointer is a
// reference to a component, any other a nested object), TEvent<...> events.
// A getter is a member function, a data member or any callable taking C&; a
// setter a member function or a callable taking (C&, value).
#include <any>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/core/Exception.h"
#include "framework/core/TCollection.h"
#include "framework/core/TComponent.h"
#include "framework/core/TEvent.h"
#include "framework/core/TSet.h"

template <class T> struct TIsEvent : std::false_type {};
template <class... A> struct TIsEvent<TEvent<A...>> : std::true_type {};
template <class T> struct TIsSet : std::false_type {};
template <class E> struct TIsSet<TSet<E>> : std::true_type {
  using Element = E;
};

class TPropBuilder {
 public:
  explicit TPropBuilder(TPropInfo& prop) : FProp(prop) {}

  // The value the writer leaves out (ordinal kinds only).
  template <class V> TPropBuilder& Default(V value) {
    FProp.HasDefault = true;
    if constexpr (TIsSet<V>::value)
      FProp.DefaultOrd = static_cast<std::int64_t>(value.Bits());
    else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>)
      FProp.DefaultOrd = static_cast<std::int64_t>(value);
    else
      static_assert(sizeof(V) == 0, "only ordinal properties have a default");
    return *this;
  }
  TPropBuilder& NoDefault() {
    FProp.HasDefault = false;
    return *this;
  }
  TPropBuilder& Stored(bool stored) {
    FProp.IsStored = [stored](TObject&) { return stored; };
    return *this;
  }
  template <class C> TPropBuilder& Stored(bool (C::*predicate)() const) {
    FProp.IsStored = [predicate](TObject& o) { return (static_cast<C&>(o).*predicate)(); };
    return *this;
  }
  TPropBuilder& Stored(std::function<bool(TObject&)> predicate) {
    FProp.IsStored = std::move(predicate);
    return *this;
  }
  // The integer may be written with the constant names of `typeName`.
  TPropBuilder& Idents(const char* typeName) {
    FProp.IntegerIdents = typeName;
    return *this;
  }

 private:
  TPropInfo& FProp;
};

template <class C> class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}
  // Runs the class's Publish (a private member this builder may call).
  void PublishClass() { C::Publish(*this); }

  template <class G, class S = std::nullptr_t>
  TPropBuilder Property(const std::string& name, G getter, S setter = nullptr) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
    TPropInfo& p = FInfo.AddProperty(name);
    std::function<V(TObject&)> get = [getter](TObject& o) -> V { return std::invoke(getter, static_cast<C&>(o)); };
    std::function<void(TObject&, V)> set;
    if constexpr (std::is_member_object_pointer_v<G> && std::is_same_v<S, std::nullptr_t>) {
      // A data member is read and written, except an object the class owns
      // (a nested object's pointer), which the layout only reads through.
      if constexpr (!TIsClassPointer<V>::value || std::is_base_of_v<TComponent, std::remove_pointer_t<V>>)
        set = [getter](TObject& o, V v) { std::invoke(getter, static_cast<C&>(o)) = std::move(v); };
    } else if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      set = [setter](TObject& o, V v) { std::invoke(setter, static_cast<C&>(o), std::move(v)); };
    }
    Describe<V>(p, std::move(get), std::move(set));
    return TPropBuilder(p);
  }

  // Gives an ancestor's property new settings (a new default, say) in this class.
  TPropBuilder Redeclare(const std::string& name) {
    const TPropInfo* inheritedProp = FInfo.Parent() ? FInfo.Parent()->FindProperty(name) : nullptr;
    if (inheritedProp == nullptr) throw EPropertyError(SUnknownProperty, {name});
    TPropInfo& p = FInfo.AddProperty(inheritedProp->Name);
    p = *inheritedProp;
    return TPropBuilder(p);
  }

  template <class M, class... A> void Method(const std::string& name, void (M::*method)(A...)) {
    static_assert(std::is_base_of_v<M, C>);
    TMethodInfo& m = FInfo.AddMethod(name);
    m.Signature = typeid(TEvent<A...>);
    m.Bind = [method](TObject& instance) -> std::any {
      C* self = &static_cast<C&>(instance);
      return std::any(typename TEvent<A...>::THandler([self, method](A... a) { (self->*method)(std::forward<A>(a)...); }));
    };
  }

  template <class T, class M> void Field(const std::string& name, T* M::*field) {
    static_assert(std::is_base_of_v<M, C> && std::is_base_of_v<TObject, T>);
    TFieldInfo& f = FInfo.AddField(name);
    f.ClassFn = &T::StaticClass;
    f.Get = [field](TObject& o) -> TObject* { return static_cast<C&>(o).*field; };
    f.Set = [field, name](TObject& o, TObject* value) {
      T* typed = dynamic_cast<T*>(value);
      if (value != nullptr && typed == nullptr)
        throw EComponentError("Field " + name + " cannot hold a " + value->ClassName());
      static_cast<C&>(o).*field = typed;
    };
  }

 private:
  template <class V> struct TIsClassPointer {
    static constexpr bool value = std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>;
  };

  template <class V>
  static void Describe(TPropInfo& p, std::function<V(TObject&)> get, std::function<void(TObject&, V)> set) {
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V> || TIsSet<V>::value || std::is_integral_v<V>) {
      if constexpr (std::is_same_v<V, bool>) {
        p.Kind = tkEnumeration;
        p.EnumType = &TEnumTraits<bool>::Info();
      } else if constexpr (std::is_same_v<V, char>) {
        p.Kind = tkChar;
      } else if constexpr (std::is_enum_v<V>) {
        p.Kind = tkEnumeration;
        p.EnumType = &TEnumTraits<V>::Info();
      } else if constexpr (TIsSet<V>::value) {
        p.Kind = tkSet;
        p.EnumType = &TEnumTraits<typename TIsSet<V>::Element>::Info();
      } else {
        p.Kind = sizeof(V) <= 4 ? tkInteger : tkInt64;
      }
      p.GetOrd = [get](TObject& o) -> std::int64_t {
        if constexpr (TIsSet<V>::value)
          return static_cast<std::int64_t>(get(o).Bits());
        else if constexpr (std::is_same_v<V, char>)
          return static_cast<unsigned char>(get(o));
        else
          return static_cast<std::int64_t>(get(o));
      };
      if (set) {
        p.SetOrd = [set](TObject& o, std::int64_t v) {
          if constexpr (TIsSet<V>::value)
            set(o, V::FromBits(static_cast<std::uint64_t>(v)));
          else
            set(o, static_cast<V>(v));
        };
      }
    } else if constexpr (std::is_floating_point_v<V>) {
      p.Kind = tkFloat;
      p.GetFloat = [get](TObject& o) { return static_cast<double>(get(o)); };
      if (set) p.SetFloat = [set](TObject& o, double v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, std::string>) {
      p.Kind = tkString;
      p.GetString = get;
      if (set) p.SetString = [set](TObject& o, const std::string& v) { set(o, v); };
    } else if constexpr (TIsClassPointer<V>::value) {
      using T = std::remove_pointer_t<V>;
      p.Kind = tkClass;
      p.ClassFn = &T::StaticClass;
      p.GetObject = [get](TObject& o) -> TObject* { return get(o); };
      if (set) {
        p.SetObject = [set](TObject& o, TObject* value) {
          T* typed = dynamic_cast<T*>(value);
          if (value != nullptr && typed == nullptr) throw EPropertyError(SInvalidPropertyValue);
          set(o, typed);
        };
      }
    } else if constexpr (TIsEvent<V>::value) {
      p.Kind = tkMethod;
      p.MethodAssigned = [get](TObject& o) { return get(o).Assigned(); };
      p.GetMethodName = [get](TObject& o) {
        V e = get(o);
        return e.Assigned() ? e.MethodName() : std::string();
      };
      if (set) {
        p.SetMethod = [set, name = p.Name](TObject& o, TObject* root, const TMethodInfo* method) {
          if (method == nullptr) {
            set(o, V());
            return;
          }
          if (method->Signature != std::type_index(typeid(V)))
            throw EPropertyError("Method " + method->Name + " does not have the parameters of " + name);
          auto handler = std::any_cast<typename V::THandler>(method->Bind(*root));
          set(o, V(std::move(handler), method->Name));
        };
      }
    } else {
      static_assert(sizeof(V) == 0, "a published property of a type the layouts cannot store");
    }
  }

  TClassInfo& FInfo;
};

// The description of class C, made once: its parent, its constructors by
// owner, and what its Publish declares.
TClassInfo* NewClassInfo(const char* name, TClass parent);
bool RegisterClassOnStartup(TClass cls);

template <class C> TClass MakeClassInfo(const char* name) {
  TClassInfo* info = NewClassInfo(name, C::inherited::StaticClass());
  if constexpr (!std::is_abstract_v<C>) {
    if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*>)
      info->FCreateComponent = [](TComponent* owner) -> TComponent* { return new C(owner); };
    if constexpr (std::is_base_of_v<TCollectionItem, C> && std::is_constructible_v<C, TCollection*>)
      info->FCreateItem = [](TCollection* collection) -> TCollectionItem* { return new C(collection); };
    if constexpr (std::is_base_of_v<TPersistent, C> && std::is_default_constructible_v<C>)
      info->FCreatePersistent = []() -> TPersistent* { return new C(); };
  }
  TClassBuilder<C> builder(*info);
  builder.PublishClass();
  return info;
}

#define UG_CONCAT_INNER(a, b) a##b
#define UG_CONCAT(a, b) UG_CONCAT_INNER(a, b)

// In the class's .cpp, at namespace scope: defines StaticClass and registers
// the class by name at start-up. The .cpp also defines Self::Publish.
#define UG_IMPLEMENT_CLASS(Self)                                   \
  TClass Self::StaticClass() {                                     \
    static const TClass info = MakeClassInfo<Self>(#Self);         \
    return info;                                                   \
  }                                                                \
  [[maybe_unused]] static const bool UG_CONCAT(ugRegistered, __LINE__) = RegisterClassOnStartup(Self::StaticClass());
