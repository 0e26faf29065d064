#include "framework/controls/TWndMethod.h"

#include <algorithm>
#include <vector>

// One method in a chain. A removed entry stays reachable from the links that
// still point at it and passes them on to the entry that was below it.
struct TWndMethod::TEntry {
  TWndMethod Method;
  bool Alive = true;
  std::shared_ptr<TEntry> Below;
};

struct TWndMethod::TLink {
  const void* Chain = nullptr;
  std::shared_ptr<TEntry> Target;

  TEntry* Resolve() {
    while (Target && !Target->Alive) Target = Target->Below;
    return Target.get();
  }
};

struct TWndMethodChain::TState {
  std::vector<std::shared_ptr<TWndMethod::TEntry>> Entries;  // [0]: the base
};

void TWndMethod::operator()(TMessage& message) const {
  if (FLink) {
    // Keep the entry alive while it runs: a hook may take itself out.
    FLink->Resolve();
    std::shared_ptr<TEntry> keep = FLink->Target;
    if (keep) keep->Method(message);
    return;
  }
  if (FProc) FProc(message);
}

bool TWndMethod::SameMethod(const TWndMethod& other) const {
  return FData != nullptr && FData == other.FData && FCode == other.FCode;
}

bool TWndMethod::operator==(const TWndMethod& other) const {
  const TWndMethod* a = this;
  const TWndMethod* b = &other;
  // Follow links to the methods they lead to now.
  for (int guard = 0; a->FLink && guard < 64; ++guard) {
    TEntry* e = a->FLink->Resolve();
    if (e == nullptr) return !b->Assigned();
    a = &e->Method;
  }
  for (int guard = 0; b->FLink && guard < 64; ++guard) {
    TEntry* e = b->FLink->Resolve();
    if (e == nullptr) return !a->Assigned();
    b = &e->Method;
  }
  if (!a->Assigned() || !b->Assigned()) return a->Assigned() == b->Assigned();
  return a == b || a->SameMethod(*b);
}

TWndMethodChain::TWndMethodChain(TWndMethod base) : FState(std::make_shared<TState>()) {
  auto entry = std::make_shared<TWndMethod::TEntry>();
  entry->Method = std::move(base);
  FState->Entries.push_back(std::move(entry));
}

TWndMethodChain::~TWndMethodChain() {
  // Links that outlive the control lead nowhere rather than into it.
  for (auto& e : FState->Entries) {
    e->Alive = false;
    e->Below = nullptr;
  }
}

TWndMethod TWndMethodChain::Get() const {
  TWndMethod m;
  m.FLink = std::make_shared<TWndMethod::TLink>();
  m.FLink->Chain = FState.get();
  m.FLink->Target = FState->Entries.back();
  return m;
}

void TWndMethodChain::Set(const TWndMethod& method) {
  auto& entries = FState->Entries;
  if (method.FLink && method.FLink->Chain == FState.get()) {
    TWndMethod::TEntry* target = method.FLink->Resolve();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.get() == target; });
    if (it == entries.end() || it + 1 == entries.end()) return;  // nothing was installed over it
    auto above = *(it + 1);
    above->Alive = false;
    above->Below = *it;
    entries.erase(it + 1);
    return;
  }
  if (method.SameMethod(entries.front()->Method)) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
      entries[i]->Alive = false;
      entries[i]->Below = entries.front();
    }
    entries.resize(1);
    return;
  }
  if (!method.Assigned()) return;
  auto entry = std::make_shared<TWndMethod::TEntry>();
  entry->Method = method;
  entry->Below = entries.back();
  entries.push_back(std::move(entry));
}

void TWndMethodChain::Call(TMessage& message) const {
  std::shared_ptr<TWndMethod::TEntry> top = FState->Entries.back();
  top->Method(message);
}

int TWndMethodChain::HookCount() const { return static_cast<int>(FState->Entries.size()) - 1; }
