#pragma once
// TWndMethod: a method reference that takes a message, the type of a
// control's WindowProc.
//
// Code that wants to see a control's messages first (the skin engine's
// wrappers) saves the control's WindowProc, puts its own method in its place
// and calls the saved one for what it does not swallow; to let go it puts the
// saved one back:
//
//   FOldProc = control->WindowProc();
//   control->SetWindowProc(TWndMethod(this, &TWrapper::NewWndProc));
//   ...
//   control->SetWindowProc(FOldProc);
//
// Hooks come and go in any order. The saved value is therefore not the raw
// method below but a link into the control's chain of hooks: putting a link
// back removes the hook that was installed over it, and a link whose target
// has been removed follows on to what lies below, so a hook that stays never
// calls into one that has gone.
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "framework/controls/ControlMessages.h"

class TWndMethodChain;

class TWndMethod {
 public:
  using TProc = std::function<void(TMessage&)>;

  TWndMethod() = default;
  TWndMethod(std::nullptr_t) {}
  // obj->*method. Two such references are equal when object and method are.
  template <class C, class M>
  TWndMethod(C* obj, void (M::*method)(TMessage&))
      : FProc([obj, method](TMessage& m) { (obj->*method)(m); }), FData(obj), FCode(CodeOf(method)) {}
  // Any callable; `identity` tells references apart (nullptr: equal to none).
  explicit TWndMethod(TProc proc, const void* identity = nullptr) : FProc(std::move(proc)), FData(identity) {}

  // Calls the method; an empty reference does nothing.
  void operator()(TMessage& message) const;
  explicit operator bool() const { return static_cast<bool>(FProc) || static_cast<bool>(FLink); }
  bool Assigned() const { return static_cast<bool>(*this); }
  // The same method of the same object; a link compares as what it leads to now.
  bool operator==(const TWndMethod& other) const;

 private:
  friend class TWndMethodChain;
  struct TEntry;
  struct TLink;

  template <class P> static std::string CodeOf(P p) {
    std::string bytes(sizeof(P), '\0');
    std::memcpy(bytes.data(), &p, sizeof(P));
    return bytes;
  }
  bool SameMethod(const TWndMethod& other) const;

  TProc FProc;
  const void* FData = nullptr;
  std::string FCode;
  std::shared_ptr<TLink> FLink;
};

// The chain behind one control's WindowProc: the control's own WndProc at
// the bottom and the hooks over it.
class TWndMethodChain {
 public:
  explicit TWndMethodChain(TWndMethod base);
  ~TWndMethodChain();
  TWndMethodChain(const TWndMethodChain&) = delete;
  TWndMethodChain& operator=(const TWndMethodChain&) = delete;

  // A link to the method on top.
  TWndMethod Get() const;
  // A link handed out by Get removes the hook installed over its target; the
  // base method drops every hook; anything else goes on top.
  void Set(const TWndMethod& method);
  // Sends the message to the top of the chain.
  void Call(TMessage& message) const;
  // The number of hooks over the base.
  int HookCount() const;

 private:
  struct TState;
  std::shared_ptr<TState> FState;
};
