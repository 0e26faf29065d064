#pragma once
// TObject: the root of the framework's classes. Every framework class knows
// its class description (ClassType), which carries its name, its ancestor and
// its published properties.
#include <string>

#include "framework/core/TypInfo.h"

template <class C> class TClassBuilder;

// In a class body: declares the class description of Self, whose parent is
// Parent (also reachable as `inherited`). Leaves the access at public.
#define UG_CLASS(Self, Parent)                                   \
 public:                                                         \
  using inherited = Parent;                                      \
  static TClass StaticClass();                                   \
  TClass ClassType() const override { return Self::StaticClass(); } \
                                                                 \
 private:                                                        \
  friend class TClassBuilder<Self>;                              \
  static void Publish(TClassBuilder<Self>& c);                   \
                                                                 \
 public:

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  std::string ClassName() const;
  bool ClassNameIs(std::string_view name) const;
  bool InheritsFrom(TClass ancestor) const;
};
