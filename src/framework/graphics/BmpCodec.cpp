/*
 * Decodes BMP files held in memory into 24- or 32-bit rows supplied by a caller, and encodes such
 * rows as uncompressed bottom-up BMP files. ReadLayout checks the file and info headers, bit masks
 * and palette against the buffer and returns a Layout. DecodeBmp checks the image size and the
 * length of the pixel data, asks the caller's target for rows, and passes the Layout to DecodeRle
 * or DecodeUncompressed. Every failure goes through Fail as a BmpError. Channel turns a masked
 * field of a 16- or 32-bit pixel into an 8-bit value.
 */
#include "framework/graphics/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Compression codes as the info header stores them; with code 6 the reader takes four masks (red,
// green, blue, alpha) instead of three.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;
constexpr std::size_t kFileHeaderSize = 14;

// Little-endian readers; each caller checks first that the bytes lie inside the buffer.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes little-endian as two 16-bit halves, low half first.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

[[noreturn]] void Fail(const std::string& reason) { throw BmpError(reason); }

// One colour channel of a bit-field pixel, scaled to 8 bits. Channels narrower
// than 8 bits repeat their bits downwards, so that full scale maps to 255.
class Channel {
 public:
  Channel() = default;
  // A zero mask leaves bits_ at 0, so the channel always reads 0. For the contiguity test, mask
  // 0x7C00 shifts down to m = 0x1F, and 0x1F & 0x20 is 0, so it passes; 0x0500 shifts down to 5,
  // and 5 & 6 is 4, so it fails. A full 0xFFFFFFFF passes because m + 1 wraps to 0.
  Channel(std::uint32_t mask, const char* name) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    const std::uint32_t m = mask >> shift_;
    if ((m & (m + 1)) != 0) Fail(std::string("the ") + name + " bit mask is not contiguous");
    bits_ = std::popcount(m);
    if (bits_ < 8) {
      for (std::uint32_t v = 0; v <= m; ++v) {
        std::uint32_t r = 0;
        // Repeats the value's bits from the top byte downwards. For 5 bits, v = 31 gives 31<<3 |
        // 31>>2 = 248 | 7 = 255, and v = 16 gives 128 | 4 = 132. Since bits_ < 8 here, m is at
        // most 127 and fits lut_.
        for (int sh = 8 - bits_; sh > -bits_; sh -= bits_) r |= sh >= 0 ? v << sh : v >> -sh;
        lut_[v] = static_cast<std::uint8_t>(r);
      }
    }
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (bits_ == 0) return 0;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    // A channel of 8 or more bits keeps its top 8 bits: a 10-bit value of 1023 shifted right by 2
    // gives 255.
    return bits_ >= 8 ? static_cast<std::uint8_t>(v >> (bits_ - 8)) : lut_[v];
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0, bits_ = 0;
  std::uint8_t lut_[256] = {};
};

// Only the first count entries are valid; CheckIndex rejects any index at or past count.
struct Palette {
  std::uint8_t bgr[256][3] = {};
  unsigned count = 0;
};

// height is stored positive once topDown is known, and pixelOffset is counted from the start of
// the buffer.
struct Layout {
  std::int64_t width = 0, height = 0;
  int bpp = 0;
  std::uint32_t compression = kBiRgb;
  bool topDown = false;
  std::uint32_t masks[4] = {};  // red, green, blue, alpha
  bool hasMasks = false;
  Palette palette;
  std::size_t pixelOffset = 0;
};

void CheckIndex(unsigned index, const Palette& pal) {
  if (index >= pal.count)
    Fail("palette index " + std::to_string(index) + " is past the palette of " + std::to_string(pal.count) +
         " colours");
}

// Rows of indexed pixels: 1, 4 or 8 bits, most significant bits first.
void DecodeIndexedRow(const std::uint8_t* src, int width, int bpp, const Palette& pal, std::uint8_t* dst,
                      int outBytes) {
  // Pixels are packed from the high bits down. For bpp 4 and x = 3, perByte is 2 and shift is 8 -
  // 4*2 = 0, so the index is the low nibble of src[1]; for bpp 1 and x = 0 the shift is 7.
  const int perByte = 8 / bpp;
  const unsigned mask = (1u << bpp) - 1;
  for (int x = 0; x < width; ++x) {
    const int shift = 8 - bpp * (x % perByte + 1);
    const unsigned index = (src[x / perByte] >> shift) & mask;
    CheckIndex(index, pal);
    // outBytes is 3 for these depths, so each pixel takes the palette's three B, G, R bytes.
    std::memcpy(dst + x * outBytes, pal.bgr[index], 3);
  }
}

void DecodeUncompressed(const std::uint8_t* data, const Layout& l, std::uint8_t* row0, std::ptrdiff_t step,
                        int outBytes) {
  const int width = static_cast<int>(l.width), height = static_cast<int>(l.height);
  // Rows are padded to whole 32-bit words. Width 5 at 24 bits gives (120 + 31) / 32 = 4 words,
  // which is 16 bytes: 15 of pixels and 1 of padding.
  const std::size_t srcStride = static_cast<std::size_t>(((l.width * l.bpp + 31) / 32) * 4);
  Channel r, g, b, a;
  // 16-bit pixels always go through the channels, with the 5-5-5 masks from ReadLayout when the
  // file has none; 32-bit pixels use them only with explicit masks.
  if (l.bpp == 16 || (l.bpp == 32 && l.hasMasks)) {
    const std::uint32_t* m = l.masks;
    r = Channel(m[0], "red");
    g = Channel(m[1], "green");
    b = Channel(m[2], "blue");
    a = Channel(m[3], "alpha");
  }
  for (int stored = 0; stored < height; ++stored) {
    const std::uint8_t* src = data + l.pixelOffset + srcStride * static_cast<std::size_t>(stored);
    // Rows stored bottom-up put the first stored row at the bottom (y = height - 1).
    const int y = l.topDown ? stored : height - 1 - stored;
    std::uint8_t* dst = row0 + step * y;
    switch (l.bpp) {
      case 1:
      case 4:
      case 8:
        DecodeIndexedRow(src, width, l.bpp, l.palette, dst, outBytes);
        break;
      case 16:
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = U16(src + 2 * x);
          dst[3 * x] = b(p);
          dst[3 * x + 1] = g(p);
          dst[3 * x + 2] = r(p);
        }
        break;
      case 24:
        // The file stores B, G, R, the same order as the output, so a 24-bit row is copied as it
        // is.
        std::memcpy(dst, src, static_cast<std::size_t>(width) * 3);
        break;
      case 32:
        if (!l.hasMasks) {
          // Without masks the fourth byte is copied along, so it survives a round trip.
          std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        } else {
          for (int x = 0; x < width; ++x) {
            const std::uint32_t p = U32(src + 4 * x);
            dst[4 * x] = b(p);
            dst[4 * x + 1] = g(p);
            dst[4 * x + 2] = r(p);
            dst[4 * x + 3] = a(p);
          }
        }
        break;
    }
  }
}

// Run-length encoded 8- and 4-bit images (always stored bottom-up). Pixels that
// the runs skip over keep the first palette colour. Returns the end of the data.
std::size_t DecodeRle(const std::uint8_t* data, std::size_t size, const Layout& l, std::uint8_t* row0,
                      std::ptrdiff_t step) {
  const int width = static_cast<int>(l.width), height = static_cast<int>(l.height);
  const bool rle8 = l.compression == kBiRle8;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* dst = row0 + step * y;
    // Pre-fills every pixel with palette entry 0, so pixels that delta or end-of-line codes skip
    // keep that colour.
    for (int x = 0; x < width; ++x) std::memcpy(dst + 3 * x, l.palette.bgr[0], 3);
  }
  auto put = [&](std::int64_t x, std::int64_t fileRow, unsigned index) {
    CheckIndex(index, l.palette);
    // The index is checked before the edge cut, so a bad index fails even in a clipped run.
    if (x >= width) return;  // runs past the right edge are cut, as the platform does
    // fileRow 0 is the bottom row of the image.
    std::memcpy(row0 + step * (height - 1 - fileRow) + 3 * x, l.palette.bgr[index], 3);
  };
  std::size_t p = l.pixelOffset;
  std::int64_t x = 0, y = 0;
  while (y < height) {
    if (p + 2 > size) Fail("run-length data is truncated");
    const unsigned n = data[p], c = data[p + 1];
    p += 2;
    if (n > 0) {
      // An RLE4 run alternates the high and the low nibble of c: n = 3 with c = 0x12 gives indexes
      // 1, 2, 1.
      for (unsigned i = 0; i < n; ++i, ++x) put(x, y, rle8 ? c : (i & 1 ? c & 0xF : c >> 4));
      continue;
    }
    if (c == 0) {  // end of line
      x = 0;
      ++y;
    } else if (c == 1) {  // end of bitmap
      break;
    } else if (c == 2) {  // move right and up
      if (p + 2 > size) Fail("run-length data is truncated");
      x += data[p];
      y += data[p + 1];
      p += 2;
    } else {  // c literal pixels, padded to a whole number of 16-bit words
      const std::size_t bytes = rle8 ? c : (c + 1) / 2;
      if (p + bytes > size) Fail("run-length data is truncated");
      for (unsigned i = 0; i < c; ++i, ++x) {
        const std::uint8_t v = data[p + (rle8 ? i : i / 2)];
        put(x, y, rle8 ? v : (i & 1 ? v & 0xF : v >> 4));
      }
      // Keeps p on a 16-bit boundary: c = 5 in RLE4 uses 3 bytes plus 1 padding byte.
      p += bytes + (bytes & 1);
    }
  }
  // The padding byte may lie past the end of the buffer, so the end is clamped to size.
  return std::min(p, size);
}

// Checks that every header, mask and palette entry lies inside size before reading it, and returns
// where the pixels start.
Layout ReadLayout(const std::uint8_t* data, std::size_t size) {
  Layout l;
  if (size < kFileHeaderSize) Fail("the file header is truncated");
  if (data[0] != 'B' || data[1] != 'M') Fail("the file does not start with \"BM\"");
  const std::uint32_t offBits = U32(data + 10);
  if (size < kFileHeaderSize + 4) Fail("the bitmap header is truncated");
  const std::uint32_t headerSize = U32(data + kFileHeaderSize);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
      headerSize != 108 && headerSize != 124)
    Fail("unsupported bitmap header size " + std::to_string(headerSize));
  if (size < kFileHeaderSize + headerSize) Fail("the bitmap header is truncated");
  const std::uint8_t* h = data + kFileHeaderSize;
  int planes;
  std::uint32_t colorsUsed = 0;
  // Core headers hold unsigned 16-bit sizes and no compression field, so a core bitmap is never
  // top-down and stays uncompressed.
  if (core) {
    l.width = U16(h + 4);
    l.height = U16(h + 6);
    planes = U16(h + 8);
    l.bpp = U16(h + 10);
  } else {
    l.width = I32(h + 4);
    l.height = I32(h + 8);
    planes = U16(h + 12);
    l.bpp = U16(h + 14);
    l.compression = U32(h + 16);
    colorsUsed = U32(h + 32);
  }
  if (planes != 1) Fail("the bitmap has " + std::to_string(planes) + " planes instead of 1");
  if (l.width < 0) Fail("negative width " + std::to_string(l.width));
  // A negative height marks rows stored top-down; the height kept is its absolute value.
  l.topDown = l.height < 0;
  if (l.topDown) l.height = -l.height;
  if (l.bpp != 1 && l.bpp != 4 && l.bpp != 8 && l.bpp != 16 && l.bpp != 24 && l.bpp != 32)
    Fail("unsupported bit count " + std::to_string(l.bpp));

  std::size_t pos = kFileHeaderSize + headerSize;
  switch (l.compression) {
    case kBiRgb:
      if (l.bpp == 16) {
        // Uncompressed 16-bit pixels use 5 bits each for red, green and blue.
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
      }
      break;
    case kBiRle8:
    case kBiRle4:
      if (l.bpp != (l.compression == kBiRle8 ? 8 : 4))
        Fail("run-length compression does not fit " + std::to_string(l.bpp) + " bits per pixel");
      if (l.topDown) Fail("run-length compressed bitmaps cannot be stored top-down");
      break;
    case kBiBitfields:
    case kBiAlphaBitfields: {
      // With a 64-byte header these compression codes are rejected.
      if (headerSize == 64) Fail("unsupported compression " + std::to_string(l.compression));
      if (l.bpp != 16 && l.bpp != 32) Fail("bit fields need 16 or 32 bits per pixel");
      const std::uint32_t count = l.compression == kBiAlphaBitfields ? 4 : 3;
      const std::uint8_t* m;
      // The masks sit inside the header when it is long enough: 52 bytes for three, 56 for four.
      // Otherwise they follow a 40-byte header; with code 3 they occupy bytes 54 to 65, and pos
      // becomes 66.
      if (headerSize >= 52 + 4 * (count - 3)) {
        m = h + 40;
      } else {
        if (pos + 4 * count > size) Fail("the bit masks are truncated");
        m = data + pos;
        pos += 4 * count;
      }
      for (std::uint32_t i = 0; i < count; ++i) l.masks[i] = U32(m + 4 * i);
      // A header of 56 bytes or more also carries an alpha mask for code 3.
      if (count == 3 && headerSize >= 56) l.masks[3] = U32(h + 52);
      l.hasMasks = true;
      break;
    }
    default:
      Fail("unsupported compression " + std::to_string(l.compression));
  }

  // Ensures offBits - pos below cannot go negative.
  if (offBits != 0 && offBits < pos) Fail("the pixel data offset " + std::to_string(offBits) + " lies in the header");
  if (l.bpp <= 8) {
    const std::size_t entry = core ? 3 : 4;
    const std::uint32_t full = 1u << l.bpp;
    if (colorsUsed > full)
      Fail("the palette has " + std::to_string(colorsUsed) + " colours, more than " + std::to_string(l.bpp) +
           " bits can index");
    std::size_t count = colorsUsed ? colorsUsed : full;
    // Some writers put the pixels right after a shortened palette.
    if (offBits != 0) count = std::min<std::size_t>(count, (offBits - pos) / entry);
    if (pos + count * entry > size) Fail("the palette is truncated");
    if (count == 0) Fail("the palette is empty");
    for (std::size_t i = 0; i < count; ++i) std::memcpy(l.palette.bgr[i], data + pos + i * entry, 3);
    l.palette.count = static_cast<unsigned>(count);
    pos += count * entry;
  }
  // An offset of 0 means the pixels follow the palette directly.
  l.pixelOffset = offBits != 0 ? offBits : pos;
  if (l.pixelOffset > size) Fail("the pixel data is missing");
  return l;
}

}  // namespace

BmpHeaderInfo DecodeBmp(const std::uint8_t* data, std::size_t size, const BmpRowTarget& target,
                        std::size_t& consumed) {
  // Each dimension is at most 65535 after the check below, so width * height fits in int64.
  const Layout l = ReadLayout(data, size);
  BmpHeaderInfo info;
  info.fileBitsPerPixel = l.bpp;
  info.outBitsPerPixel = l.bpp == 32 ? 32 : 24;
  info.topDown = l.topDown;
  if (l.width > kBmpMaxDimension || l.height > kBmpMaxDimension || l.width * l.height > kBmpMaxPixels)
    Fail("the image size " + std::to_string(l.width) + " x " + std::to_string(l.height) + " is too large");
  info.width = static_cast<int>(l.width);
  info.height = static_cast<int>(l.height);

  std::size_t end = l.pixelOffset;
  const bool rle = l.compression == kBiRle8 || l.compression == kBiRle4;
  if (!rle) {
    const std::size_t need =
        static_cast<std::size_t>(((l.width * l.bpp + 31) / 32) * 4) * static_cast<std::size_t>(l.height);
    // ReadLayout guarantees that pixelOffset <= size, so the subtraction cannot wrap.
    if (need > size - l.pixelOffset)
      Fail("the pixel data is truncated (" + std::to_string(size - l.pixelOffset) + " of " + std::to_string(need) +
           " bytes)");
    end = l.pixelOffset + need;
  }
  // The target is not called for an empty image; end then stays at the offset computed above.
  if (info.width > 0 && info.height > 0) {
    std::ptrdiff_t step = 0;
    std::uint8_t* row0 = target(info, step);
    if (row0 == nullptr) Fail("no memory for the image");
    if (rle)
      end = DecodeRle(data, size, l, row0, step);
    else
      DecodeUncompressed(data, l, row0, step, info.outBitsPerPixel / 8);
  }
  const std::uint32_t fileSize = U32(data + 2);
  // The size field from the file header wins when it reaches past the pixel data and still fits in
  // the buffer; otherwise consumption ends where the pixel data ends.
  consumed = fileSize > end && fileSize <= size ? fileSize : end;
  return info;
}

// Any bitsPerPixel other than 32 writes 24 bits. The zero-filled vector supplies the row padding
// and every header field left unset.
std::vector<std::uint8_t> EncodeBmp(int width, int height, int bitsPerPixel,
                                    const std::function<const std::uint8_t*(int y)>& row) {
  const int bytes = bitsPerPixel == 32 ? 4 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
  // Rounds a row up to 4 bytes: width 5 at 3 bytes per pixel gives 15, which becomes 16.
  const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
  const std::size_t headers = kFileHeaderSize + 40;
  const std::size_t image = stride * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> out(headers + image, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(headers));
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<std::uint32_t>(width));
  Put32(out, 22, static_cast<std::uint32_t>(height));
  Put16(out, 26, 1);
  Put16(out, 28, static_cast<std::uint32_t>(bytes * 8));
  Put32(out, 30, kBiRgb);
  Put32(out, 34, static_cast<std::uint32_t>(image));
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + headers + stride * static_cast<std::size_t>(height - 1 - y), row(y), rowBytes);
  return out;
}
