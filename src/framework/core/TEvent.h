#pragma once
// Events: a handler (a bound method or any callable) plus, when it was bound
// from a stored layout or by name, the name of the published method, which is
// what the layout writer stores.
#include <functional>
#include <string>
#include <utility>

class TObject;

template <class... Args> class TEvent {
 public:
  using THandler = std::function<void(Args...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, TEvent>>>
  TEvent(F&& handler) : FHandler(std::forward<F>(handler)) {}
  TEvent(THandler handler, std::string methodName) : FHandler(std::move(handler)), FName(std::move(methodName)) {}

  // `obj->*method` as the handler: the usual way code assigns an event.
  template <class C, class R, class... P> static TEvent Bind(C* obj, R (C::*method)(P...)) {
    return TEvent([obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); });
  }

  explicit operator bool() const { return static_cast<bool>(FHandler); }
  bool Assigned() const { return static_cast<bool>(FHandler); }
  const std::string& MethodName() const { return FName; }
  const THandler& Handler() const { return FHandler; }

  void operator()(Args... args) const {
    if (FHandler) FHandler(std::forward<Args>(args)...);
  }

 private:
  THandler FHandler;
  std::string FName;
};

using TNotifyEvent = TEvent<TObject*>;
