// Resampling of a source rectangle for StretchBlt, StretchDIBits and icon
// scaling: nearest neighbour, or a box filter that weights every covered source
// pixel by the area it covers.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/GdiInternal.h"

namespace win::gdi {

// Builds, for destination pixels from..to-1 on one axis, the source pixels each reads and their
// weights. Pixel i's taps are index/weight[first[i - from] .. first[i - from + 1]), so first ends
// with to - from + 1 entries, and an empty range means no source pixel inside the surface. Example
// (srcLen 3, dstLen 2): box pixel 0 covers [0, 3) and gets source 0 with weight 2 and source 1
// with weight 1. Nearest neighbour takes (0 + 3) / 2 / 2 = source 0.
Resampler::Taps Resampler::BuildTaps(int srcStart, int srcLen, bool flip, int dstLen, int srcLimit, bool box, int from,
                                     int to) {
  Taps taps;
  taps.first.reserve(static_cast<std::size_t>(to - from) + 1);
  for (int i = from; i < to; ++i) {
    taps.first.push_back(static_cast<int>(taps.index.size()));
    // Work in units of 1 / dstLen source pixels: destination pixel i covers
    // [i * srcLen, (i + 1) * srcLen) and source pixel k covers [k * dstLen, (k + 1) * dstLen).
    std::int64_t lo = static_cast<std::int64_t>(i) * srcLen, hi = lo + srcLen;
    auto sourceIndex = [&](std::int64_t k) {
      return flip ? static_cast<std::int64_t>(srcStart) + srcLen - 1 - k : static_cast<std::int64_t>(srcStart) + k;
    };
    if (!box) {
      std::int64_t s = sourceIndex((lo + hi) / 2 / dstLen);  // the centre's source pixel
      // A centre outside the surface leaves the pixel without a tap.
      if (s >= 0 && s < srcLimit) {
        taps.index.push_back(static_cast<int>(s));
        taps.weight.push_back(1);
      }
      continue;
    }
    // k0..k1 are the source pixels overlapping [lo, hi), with k1 rounded up so a partly covered
    // last pixel counts.
    std::int64_t k0 = lo / dstLen, k1 = (hi + dstLen - 1) / dstLen;
    // Only source pixels inside the surface count.
    std::int64_t kLo = flip ? std::int64_t{srcStart} + srcLen - srcLimit : -std::int64_t{srcStart};
    std::int64_t kHi = flip ? std::int64_t{srcStart} + srcLen : std::int64_t{srcLimit} - srcStart;
    // kLo..kHi solve 0 <= sourceIndex(k) < srcLimit for k in either direction.
    for (std::int64_t k = std::max(k0, kLo); k < std::min(k1, kHi); ++k) {
      // The overlap in 1/dstLen units; a destination pixel's weights add up to srcLen unless the
      // surface edge cuts them.
      std::int64_t w = std::min(hi, (k + 1) * dstLen) - std::max(lo, k * dstLen);
      if (w <= 0) continue;
      taps.index.push_back(static_cast<int>(sourceIndex(k)));
      taps.weight.push_back(w);
    }
  }
  taps.first.push_back(static_cast<int>(taps.index.size()));
  return taps;
}

Resampler::Resampler(const Surface& source, int xSrc, int ySrc, int wSrc, int hSrc, int wDst, int hDst, bool box,
                     bool premultiplied, RECT window)
    : src_(source), premultiplied_(premultiplied) {
  // The picture is mirrored when exactly one extent is negative. A negative source extent moves
  // the origin to its other end, e.g. x 10, width -4 becomes x 6, width 4.
  bool flipX = (wSrc < 0) != (wDst < 0), flipY = (hSrc < 0) != (hDst < 0);
  if (wSrc < 0) xSrc += wSrc, wSrc = -wSrc;
  if (hSrc < 0) ySrc += hSrc, hSrc = -hSrc;
  wDst = std::abs(wDst);
  hDst = std::abs(hDst);
  // Taps are built only for the window, so Row subtracts xFrom_ and yFrom_ from destination
  // coordinates.
  if (IsRectEmptyValue(window)) window = RECT{0, 0, wDst, hDst};
  window = IntersectRects(window, RECT{0, 0, wDst, hDst});
  xFrom_ = window.left;
  yFrom_ = window.top;
  xs_ = BuildTaps(xSrc, wSrc, flipX, wDst, source.Width(), box, window.left, window.right);
  ys_ = BuildTaps(ySrc, hSrc, flipY, hDst, source.Height(), box, window.top, window.bottom);
}

// Fills out[0..n) with destination pixels (x0 + i, y) and clears valid[i] where no source pixel
// lies under one. The coordinates must lie inside the constructor's window.
void Resampler::Row(int y, int x0, int n, Pixel* out, std::uint8_t* valid) const {
  y -= yFrom_;
  x0 -= xFrom_;
  int yf = ys_.first[y], yl = ys_.first[y + 1];
  if (yf == yl) {
    std::fill(valid, valid + n, 0);
    return;
  }
  // A single row tap of weight 1, which nearest neighbour always gives, reads one source row
  // directly. Premultiplied sources need the alpha-weighted path below.
  if (yl - yf == 1 && ys_.weight[yf] == 1 && !premultiplied_) {
    // Nearest neighbour (or a 1:1 row): plain gathering.
    const std::uint8_t* row = src_.Row(ys_.index[yf]);
    int bpp = src_.BytesPerPixel();
    for (int i = 0; i < n; ++i) {
      int xf = xs_.first[x0 + i], xl = xs_.first[x0 + i + 1];
      if (xf == xl) {
        valid[i] = 0;
        continue;
      }
      if (xl - xf == 1) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(xs_.index[xf]) * bpp;
        out[i] = static_cast<Pixel>(p[0]) | (static_cast<Pixel>(p[1]) << 8) | (static_cast<Pixel>(p[2]) << 16) |
                 (bpp == 4 ? static_cast<Pixel>(p[3]) << 24 : 0);
        valid[i] = 1;
        continue;
      }
      std::int64_t sum[4] = {0, 0, 0, 0}, total = 0;
      for (int k = xf; k < xl; ++k) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(xs_.index[k]) * bpp;
        std::int64_t w = xs_.weight[k];
        for (int c = 0; c < 3; ++c) sum[c] += p[c] * w;
        if (bpp == 4) sum[3] += p[3] * w;
        total += w;
      }
      // Adding total / 2 rounds to nearest: a sum of 510 over weight 4 gives 128.
      out[i] = MakePixel(static_cast<int>((sum[2] + total / 2) / total), static_cast<int>((sum[1] + total / 2) / total),
                         static_cast<int>((sum[0] + total / 2) / total), static_cast<int>((sum[3] + total / 2) / total));
      valid[i] = 1;
    }
    return;
  }
  int bpp = src_.BytesPerPixel();
  for (int i = 0; i < n; ++i) {
    int xf = xs_.first[x0 + i], xl = xs_.first[x0 + i + 1];
    if (xf == xl) {
      valid[i] = 0;
      continue;
    }
    std::int64_t sum[4] = {0, 0, 0, 0}, total = 0, alphaTotal = 0;
    for (int j = yf; j < yl; ++j) {
      const std::uint8_t* row = src_.Row(ys_.index[j]);
      std::int64_t wy = ys_.weight[j];
      for (int k = xf; k < xl; ++k) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(xs_.index[k]) * bpp;
        std::int64_t w = wy * xs_.weight[k];
        std::int64_t a = bpp == 4 ? p[3] : 0;
        // Weighting colour by alpha keeps transparent pixels from adding colour. An opaque red
        // pixel and a transparent one average to red at alpha 128, not dark red.
        std::int64_t cw = premultiplied_ ? w * a : w;  // colour weight
        for (int c = 0; c < 3; ++c) sum[c] += p[c] * cw;
        sum[3] += a * w;
        total += w;
        alphaTotal += cw;
      }
    }
    std::int64_t ct = premultiplied_ ? alphaTotal : total;
    int channel[3] = {0, 0, 0};
    // If every covered pixel has alpha 0, ct is 0 and the colour stays black instead of dividing
    // by zero.
    if (ct > 0)
      for (int c = 0; c < 3; ++c) channel[c] = static_cast<int>((sum[c] + ct / 2) / ct);
    out[i] = MakePixel(channel[2], channel[1], channel[0], static_cast<int>((sum[3] + total / 2) / total));
    valid[i] = 1;
  }
}

}  // namespace win::gdi
