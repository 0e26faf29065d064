#include "platform/gdi/Region.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/core/WinFlags.h"

namespace win {

namespace {

struct Span {
  LONG left, right;
  bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

// One horizontal band of a canonical region: rows [top, bottom) share the
// spans held by rectangles [begin, end) of the region.
struct Band {
  LONG top, bottom;
  std::size_t begin, end;
};

std::vector<Band> ToBands(const std::vector<RECT>& rects) {
  std::vector<Band> bands;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (bands.empty() || bands.back().top != rects[i].top) bands.push_back(Band{rects[i].top, rects[i].bottom, i, i});
    bands.back().end = i + 1;
  }
  return bands;
}

// Appends a band, merging it into the previous one when it continues it with the
// same spans; this is what keeps equal pixel sets in one representation.
void AppendBand(std::vector<RECT>& out, std::size_t& lastBandStart, LONG top, LONG bottom,
                const std::vector<Span>& spans) {
  if (spans.empty()) return;
  if (lastBandStart < out.size()) {
    std::size_t count = out.size() - lastBandStart;
    if (out[lastBandStart].bottom == top && count == spans.size()) {
      bool same = true;
      for (std::size_t i = 0; i < count && same; ++i)
        same = out[lastBandStart + i].left == spans[i].left && out[lastBandStart + i].right == spans[i].right;
      if (same) {
        for (std::size_t i = 0; i < count; ++i) out[lastBandStart + i].bottom = bottom;
        return;
      }
    }
  }
  lastBandStart = out.size();
  for (const Span& s : spans) out.push_back(RECT{s.left, top, s.right, bottom});
}

// The edges of a band's spans in order: left, right, left, right, ... Having
// passed an odd number of them means being inside a span.
class Edges {
 public:
  Edges(const std::vector<RECT>& rects, const Band* band)
      : rects_(rects), at_(band ? band->begin * 2 : 0), end_(band ? band->end * 2 : 0) {}
  bool Done() const { return at_ == end_; }
  LONG Next() const { return at_ % 2 ? rects_[at_ / 2].right : rects_[at_ / 2].left; }
  void Pass(LONG x) {
    while (!Done() && Next() == x) ++at_;
  }
  bool Inside() const { return at_ % 2 == 1; }

 private:
  const std::vector<RECT>& rects_;
  std::size_t at_, end_;
};

// Combines two bands' sorted, disjoint spans with a boolean rule on membership,
// walking both edge lists at once: regions of thousands of bands are combined
// many times over when a frame is eroded, so nothing is sorted or allocated per band.
template <class Rule>
void CombineSpans(Edges a, Edges b, Rule rule, std::vector<Span>& out) {
  out.clear();
  while (!a.Done() || !b.Done()) {
    const LONG x0 = a.Done() ? b.Next() : b.Done() ? a.Next() : std::min(a.Next(), b.Next());
    a.Pass(x0);
    b.Pass(x0);
    if (a.Done() && b.Done()) break;
    const LONG x1 = a.Done() ? b.Next() : b.Done() ? a.Next() : std::min(a.Next(), b.Next());
    if (!rule(a.Inside(), b.Inside())) continue;
    if (!out.empty() && out.back().right == x0)
      out.back().right = x1;
    else
      out.push_back(Span{x0, x1});
  }
}

template <class Rule>
std::vector<RECT> Combine(const std::vector<RECT>& a, const std::vector<RECT>& b, Rule rule) {
  const std::vector<Band> ba = ToBands(a), bb = ToBands(b);
  // Each region's band edges are already in order: merge them.
  std::vector<LONG> ya, yb, ys;
  ya.reserve(ba.size() * 2);
  yb.reserve(bb.size() * 2);
  for (const Band& band : ba) ya.push_back(band.top), ya.push_back(band.bottom);
  for (const Band& band : bb) yb.push_back(band.top), yb.push_back(band.bottom);
  ys.reserve(ya.size() + yb.size());
  std::merge(ya.begin(), ya.end(), yb.begin(), yb.end(), std::back_inserter(ys));
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  std::vector<RECT> out;
  std::size_t lastBand = 0;
  std::size_t ia = 0, ib = 0;
  std::vector<Span> spans;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    LONG y0 = ys[i], y1 = ys[i + 1];
    while (ia < ba.size() && ba[ia].bottom <= y0) ++ia;
    while (ib < bb.size() && bb[ib].bottom <= y0) ++ib;
    const Band* sa = (ia < ba.size() && ba[ia].top <= y0) ? &ba[ia] : nullptr;
    const Band* sb = (ib < bb.size() && bb[ib].top <= y0) ? &bb[ib] : nullptr;
    CombineSpans(Edges(a, sa), Edges(b, sb), rule, spans);
    AppendBand(out, lastBand, y0, y1, spans);
  }
  return out;
}

}  // namespace

Region::Region(const RECT& r) {
  if (!IsRectEmptyValue(r)) rects_.push_back(r);
}

Region Region::FromRects(const std::vector<RECT>& input) {
  std::vector<RECT> rects;
  rects.reserve(input.size());
  for (const RECT& r : input)
    if (!IsRectEmptyValue(r)) rects.push_back(r);
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });

  std::vector<LONG> ys;
  ys.reserve(rects.size() * 2);
  for (const RECT& r : rects) ys.push_back(r.top), ys.push_back(r.bottom);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  Region region;
  std::size_t lastBand = 0;
  std::size_t next = 0;
  std::vector<const RECT*> active;
  std::vector<Span> spans;
  for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
    LONG y0 = ys[i], y1 = ys[i + 1];
    active.erase(std::remove_if(active.begin(), active.end(), [&](const RECT* r) { return r->bottom <= y0; }),
                 active.end());
    while (next < rects.size() && rects[next].top <= y0) active.push_back(&rects[next++]);
    spans.clear();
    for (const RECT* r : active) spans.push_back(Span{r->left, r->right});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
      if (!merged.empty() && s.left <= merged.back().right)
        merged.back().right = std::max(merged.back().right, s.right);
      else
        merged.push_back(s);
    }
    AppendBand(region.rects_, lastBand, y0, y1, merged);
  }
  return region;
}

RECT Region::Bounds() const {
  if (rects_.empty()) return RECT{};
  RECT b{rects_.front().left, rects_.front().top, rects_.front().right, rects_.back().bottom};
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.right = std::max(b.right, r.right);
  }
  return b;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const {
  // Rectangles are sorted by top and bands do not overlap, so the first
  // rectangle whose bottom lies below y starts the only band that can hold it.
  auto it = std::upper_bound(rects_.begin(), rects_.end(), y, [](int v, const RECT& r) { return v < r.bottom; });
  for (; it != rects_.end() && it->top <= y; ++it)
    if (x >= it->left && x < it->right) return true;
  return false;
}

bool Region::Intersects(const RECT& r) const {
  if (IsRectEmptyValue(r)) return false;
  for (const RECT& q : rects_) {
    if (q.top >= r.bottom) break;
    if (q.bottom > r.top && q.left < r.right && q.right > r.left) return true;
  }
  return false;
}

Region Region::Union(const Region& other) const {
  Region out;
  out.rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a || b; });
  return out;
}

Region Region::Intersect(const Region& other) const {
  Region out;
  out.rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a && b; });
  return out;
}

Region Region::Subtract(const Region& other) const {
  Region out;
  out.rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a && !b; });
  return out;
}

Region Region::Xor(const Region& other) const {
  Region out;
  out.rects_ = Combine(rects_, other.rects_, [](bool a, bool b) { return a != b; });
  return out;
}

void Region::Offset(int dx, int dy) {
  if (rects_.empty()) return;
  const RECT b = Bounds();
  auto outside = [](LONG low, LONG high, int d) {
    return static_cast<long long>(low) + d < INT32_MIN || static_cast<long long>(high) + d > INT32_MAX;
  };
  const bool saturates = outside(b.left, b.right, dx) || outside(b.top, b.bottom, dy);
  for (RECT& r : rects_) r = OffsetRectValue(r, dx, dy);
  // Rectangles pushed against an end of the range become empty or alike; left
  // in place they would break the banding that every operation relies on.
  if (saturates) *this = FromRects(rects_);
}

bool Region::operator==(const Region& other) const { return rects_ == other.rects_; }

bool IsRectEmptyValue(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return IsRectEmptyValue(r) ? RECT{} : r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
  if (IsRectEmptyValue(a)) return IsRectEmptyValue(b) ? RECT{} : b;
  if (IsRectEmptyValue(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Saturates instead of wrapping, so a far offset can never turn a rectangle
// inside out.
RECT OffsetRectValue(RECT r, int dx, int dy) {
  auto add = [](LONG v, int d) {
    long long s = static_cast<long long>(v) + d;
    return static_cast<LONG>(std::clamp<long long>(s, INT32_MIN, INT32_MAX));
  };
  return RECT{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
}

}  // namespace win
