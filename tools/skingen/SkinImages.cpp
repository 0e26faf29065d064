/*
 * Renders every piece's state images into the two skin bitmaps and assembles a contact sheet.
 * RenderImage starts from a see-through canvas, and RenderPiece draws each of the file's pieces
 * into a Sprite and writes it at its table rectangle, adding a grey mask row for mask type 1.
 * ContactSheet renders both bitmaps, scales and outlines them, then rebuilds sample windows and
 * controls from them. It does so through Compose, which slices pieces border by border and blends
 * them through the mask row.
 */
#include "SkinImages.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Palette.h"

namespace {

// Image24 rows store blue, green, red.
void Put(uint8_t* p, Rgb c) { p[0] = c.b, p[1] = c.g, p[2] = c.r; }

// A linear scan of the table; a section and key that are not in it throw, so a renamed piece stops
// the run.
const Piece& Find(const std::string& section, const std::string& key) {
  for (const Piece& p : SkinPieces())
    if (p.section == section && p.key == key) return p;
  throw std::runtime_error("no piece " + section + "." + key);
}

// ---- A small model of how the engine slices pieces, good enough to judge the look by. ----

struct Canvas {
  Image24& img;
  const Image24& master;
  const Image24& huge;
  const Image24& source(const Piece& p) const { return p.file == SkinFile::Master ? master : huge; }
};

// Maps a destination offset along one axis to the source offset: the two borders stay, the
// middle repeats.
int SliceAxis(int d, int length, int source, int lo, int hi) {
  // Example: length 75, source 24, borders 8: d 5 maps to 5, d 70 to 19 (the right border's
  // matching column), and d 30 to 8 + 22 % 8 = 14.
  if (d < lo) return d;
  if (d >= length - hi) return source - (length - d);
  const int mid = source - lo - hi;
  // A source with no middle repeats its first column past the left border.
  return mid > 0 ? lo + (d - lo) % mid : lo;
}

void Compose(Canvas& c, const Piece& p, int state, int x0, int y0, int w, int h, bool sliced,
             bool fillCentre) {
  const Image24& src = c.source(p);
  // States past the last one reuse the last; sx0 is the left column of that state image in the
  // bitmap.
  const int iw = p.w, ih = p.h, sx0 = p.rect.left + iw * std::min(state, p.count - 1);
  // External images take their default border widths: a third of a state image.
  const int wl = p.wl ? p.wl : iw / 3, wr = p.wr ? p.wr : iw / 3;
  const int wt = p.wt ? p.wt : ih / 3, wb = p.wb ? p.wb : ih / 3;
  for (int y = 0; y < h; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= c.img.height()) continue;
    const int sy = sliced ? SliceAxis(y, h, ih, wt, wb) : y;
    // Unsliced drawing that is wider or taller than the piece stops at the piece's edge.
    if (sy >= ih) continue;
    const uint8_t* s = src.row(p.rect.top + sy);
    const uint8_t* m = p.maskType ? src.row(p.rect.top + ih + sy) : nullptr;
    uint8_t* d = c.img.row(dy);
    for (int x = 0; x < w; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= c.img.width()) continue;
      const int sx = sliced ? SliceAxis(x, w, iw, wl, wr) : x;
      if (sx >= iw) continue;
      // Bit 4 of stretch, or any external image, lets the centre be drawn when the caller asks for
      // it; otherwise the centre is skipped and whatever lies under it stays.
      const int stretch = p.kind == '!' ? 4 : p.stretch;  // external images always fill
      if (sliced && !(fillCentre && (stretch & 4)) && sx >= wl && sx < iw - wr && sy >= wt &&
          sy < ih - wb)
        continue;
      const uint8_t* sp = s + (sx0 + sx) * 3;
      // Blue 255, green 0, red 255 is the see-through colour in byte order.
      if (sp[0] == 255 && sp[1] == 0 && sp[2] == 255) continue;
      uint8_t* dp = d + dx * 3;
      for (int k = 0; k < 3; ++k) {
        const int mk = m ? m[(sx0 + sx) * 3 + k] : 0;
        // A mask grey of 0 copies the source exactly ((sp * 256) >> 8); higher greys keep more of
        // what is already there.
        dp[k] = uint8_t((dp[k] * mk + sp[k] * (256 - mk)) >> 8);
      }
    }
  }
}

void Fill(Image24& img, int x0, int y0, int w, int h, Rgb c) {
  // Clipped to the image, so callers may pass rectangles that reach outside it.
  for (int y = std::max(y0, 0); y < std::min(y0 + h, img.height()); ++y) {
    uint8_t* p = img.row(y);
    for (int x = std::max(x0, 0); x < std::min(x0 + w, img.width()); ++x) Put(p + x * 3, c);
  }
}

// A two-stop vertical gradient, as the title bar's gradient data paints it.
void Gradient(Image24& img, int x0, int y0, int w, int h, Rgb top, Rgb bottom) {
  // The first row is top and the last is bottom; a one-row gradient is all top.
  for (int y = 0; y < h; ++y) Fill(img, x0, y0 + y, w, 1, Mix(top, bottom, h > 1 ? y / (h - 1.0) : 0));
}

// A texture stretched over a rectangle (the mode the skin's gradients use).
void Stretch(Canvas& c, const Piece& p, int x0, int y0, int w, int h) {
  const Image24& src = c.source(p);
  for (int y = 0; y < h; ++y) {
    // Nearest-neighbour scaling by integer division: a 16-row texture drawn over 8 rows takes
    // every other source row.
    const uint8_t* s = src.row(p.rect.top + y * p.h / h);
    uint8_t* d = c.img.row(y0 + y);
    for (int x = 0; x < w; ++x) std::copy_n(s + (p.rect.left + x * p.w / w) * 3, 3, d + (x0 + x) * 3);
  }
}

void Glyph(Canvas& c, const char* section, const char* key, int state, int x, int y) {
  const Piece& p = Find(section, key);
  Compose(c, p, state, x, y, p.w, p.h, false, false);
}

void Mask(Canvas& c, const char* section, const char* key, int state, int x, int y, int w, int h,
          bool centre = true) {
  Compose(c, Find(section, key), state, x, y, w, h, true, centre);
}

void SampleWindow(Canvas& c, int x, int y, int w, int h, bool active) {
  // State 1 of the frame pieces is the active look.
  const int s = active ? 1 : 0, title = 23;
  Fill(c.img, x, y, w, h, pal::body);
  Mask(c, "FORM", "BORDERSMASK", s, x, y, w, h, false);
  if (active)
    Gradient(c.img, x, y, w, title, Mix(pal::body, pal::light, 0.18), pal::body);
  else
    Gradient(c.img, x, y, w, title, Mix(pal::body, pal::well, 0.2), Mix(pal::body, pal::well, 0.45));
  Mask(c, "FORMTITLE", "BORDERSMASK", s, x, y, w, title, false);
  const int buttons = 3 * 18 + 3;
  // The title bar piece spans the three 18-pixel buttons plus 3 pixels, with 16 more pixels, at
  // the right end.
  Mask(c, "FORM", "TITLEBAR", s, x + w - (16 + buttons), y, 16 + buttons, title);
  const char* icons[] = {"BICONCLOSE", "BICONMAX", "BICONMIN"};
  for (int i = 0; i < 3; ++i) {
    const Piece& g = Find("GLOBALINFO", icons[i]);
    // Buttons go right to left, 19 pixels apart: in a 240-wide window, close lands at x + 217,
    // maximise at x + 198 and minimise at x + 179.
    const int bx = x + w - 4 - 1 - (i + 1) * 19 + 1;
    // Inactive frames draw their title buttons faded.
    if (active) {
      Compose(c, g, i == 0 ? 1 : 0, bx, y + 2, 18, 18, false, false);
    } else {
      // A copy taken before drawing lets the glyph be blended back at three fifths, over two
      // fifths of what was under it.
      Image24 under = c.img;
      Compose(c, g, 0, bx, y + 2, 18, 18, false, false);
      for (int yy = y + 2; yy < y + 20; ++yy)
        for (int xx = bx; xx < bx + 18; ++xx)
          for (int k = 0; k < 3; ++k)
            c.img.row(yy)[xx * 3 + k] = uint8_t((c.img.row(yy)[xx * 3 + k] * 3 + under.row(yy)[xx * 3 + k] * 2) / 5);
    }
  }
  for (const char* k : {"IMGTOPLEFT", "IMGTOPRIGHT", "IMGBTMLEFT", "IMGBTMRIGHT"}) {
    const Piece& p = Find("FORM", k);
    const std::string name = k;
    // The corner's name picks its edge: RIGHT aligns it to the right side, BTM to the bottom.
    const int px = name.find("RIGHT") != std::string::npos ? x + w - p.w : x;
    const int py = name.find("BTM") != std::string::npos ? y + h - p.h : y;
    Compose(c, p, s, px, py, p.w, p.h, false, false);
  }
}

void SampleControls(Canvas& c, int x, int y) {
  for (int s = 0; s < 3; ++s) {
    // Each state gets its own column, 84 pixels apart.
    Mask(c, "BUTTON", "BORDERSMASK", s, x + s * 84, y, 75, 25);
    Mask(c, "BUTTON_BIG", "BORDERSMASK", s, x + s * 84, y + 32, 75, 34);
  }
  Mask(c, "BUTTON_HUGE", "BORDERSMASK", 1, x + 252, y, 90, 66);
  for (int s = 0; s < 2; ++s) {
    Fill(c.img, x + s * 130, y + 74, 121, 21, pal::edit);
    Mask(c, "EDIT", "BORDERSMASK", s, x + s * 130, y + 74, 121, 21, false);
  }
  const char* boxes[] = {"BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED",
                         "RADIOGRAYED", "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"};
  // Columns: boxes, radios, small boxes; rows: checked, unchecked, grayed; states across.
  for (int i = 0; i < 9; ++i)
    for (int s = 0; s < 3; ++s)
      Glyph(c, "GLOBALINFO", boxes[i], s, x + 262 + (i / 3) * 50 + s * 15, y + 74 + (i % 3) * 15);
  // A horizontal scroll bar: arrows, the track split at the thumb, the thumb.
  const int bx = x, by = y + 104, bw = 200, th = 16;
  const Piece& track = Find("SCROLLBAR1H", "PATTERN");
  Stretch(c, track, bx + 16, by, bw - 32, th);
  for (int s = 0; s < 2; ++s) {
    const int ax = s ? bx + bw - 16 : bx;
    // Both arrows share the left button's pattern and borders; only the glyph differs, and the
    // right arrow uses state 1.
    Stretch(c, Find("SCROLLBTNLEFT", "PATTERN"), ax, by, 16, th);
    Mask(c, "SCROLLBTNLEFT", "BORDERSMASK", s, ax, by, 16, th, false);
    Glyph(c, s ? "SCROLLBTNRIGHT" : "SCROLLBTNLEFT", "GLYPHMASK", s, ax + 3, by + 3);
  }
  Stretch(c, Find("SCROLLSLIDERH", "PATTERN"), bx + 60, by, 50, th);
  Mask(c, "SCROLLSLIDERH", "BORDERSMASK", 0, bx + 60, by, 50, th, false);
  Glyph(c, "SCROLLSLIDERH", "GLYPHMASK", 0, bx + 60 + 21, by + 4);
  // Tabs over a page.
  const int tx = x + 220, ty = y + 124;
  Mask(c, "PAGECONTROL", "BORDERSMASK", 0, tx, ty + 20, 150, 40, false);
  for (int i = 0; i < 3; ++i)
    Mask(c, "TABTOP", "BORDERSMASK", i == 1 ? 2 : i == 2 ? 1 : 0, tx + 2 + i * 50, ty + (i == 1 ? 0 : 3),
         50, i == 1 ? 22 : 18);
  Glyph(c, "GLOBALINFO", "GRIPIMAGE", 0, tx + 150 - 15, ty + 60 - 15);
  // Track bar and progress.
  Mask(c, "TRACKBAR", "SLIDERCHANNEL", 0, x, y + 132, 200, 7);
  Glyph(c, "TRACKBAR", "SLIDERMASK", 0, x + 60, y + 126);
  Glyph(c, "TRACKBAR", "SLIDERMASK", 1, x + 120, y + 126);
  Mask(c, "GAUGE", "BORDERSMASK", 0, x, y + 152, 200, 14, false);
  Stretch(c, Find("PROGRESSH", "PATTERN"), x + 2, y + 154, 120, 10);
}

void Outline(Image24& img, int x0, int y0, int w, int h, Rgb c) {
  Fill(img, x0, y0, w, 1, c);
  Fill(img, x0, y0 + h - 1, w, 1, c);
  Fill(img, x0, y0, 1, h, c);
  Fill(img, x0 + w - 1, y0, 1, h, c);
}

void Scaled(Image24& dst, const Image24& src, int x0, int y0, int k) {
  // Nearest-neighbour enlargement in which each source pixel becomes a k x k block; nothing is
  // clipped, so dst must hold the whole result.
  for (int y = 0; y < src.height() * k; ++y) {
    const uint8_t* s = src.row(y / k);
    uint8_t* d = dst.row(y0 + y);
    for (int x = 0; x < src.width() * k; ++x) std::copy_n(s + (x / k) * 3, 3, d + (x0 + x) * 3);
  }
}

}  // namespace

void RenderPiece(const Piece& p, Image24& img) {
  for (int state = 0; state < p.count; ++state) {
    Sprite s(p.w, p.h);
    p.draw(s, state);
    const int x0 = p.rect.left + state * p.w;
    for (int y = 0; y < p.h; ++y) {
      const Rgba* src = s.row(y);
      uint8_t* dst = img.row(p.rect.top + y) + x0 * 3;
      // The mask row sits directly below the state images, one image height down.
      uint8_t* mask = p.maskType ? img.row(p.rect.top + p.h + y) + x0 * 3 : nullptr;
      for (int x = 0; x < p.w; ++x, dst += 3) {
        const Rgba& c = src[x];
        // Without a mask row a pixel is either the piece's or see-through.
        const bool shows = p.maskType ? c.a > 0 : c.a >= 128;
        Put(dst, shows ? Rgb{c.r, c.g, c.b} : kSeeThrough);
        if (mask) {
          const uint8_t g = uint8_t(255 - c.a);
          Put(mask + x * 3, {g, g, g});
        }
      }
    }
  }
}

Image24 RenderImage(SkinFile f) {
  const Size size = ImageSize(f);
  // Starting from the see-through colour leaves the space between pieces see-through.
  Image24 img(size.w, size.h, kSeeThrough);
  for (const Piece& p : SkinPieces())
    if (p.file == f) RenderPiece(p, img);
  return img;
}

Image24 ContactSheet() {
  const Image24 master = RenderImage(SkinFile::Master), huge = RenderImage(SkinFile::ButtonHuge);
  const int k = 2, pad = 8;
  const int top = master.height() * k + 2 * pad;
  // Both bitmaps at scale 2 sit side by side with 8-pixel padding, and the sheet is at least 720
  // pixels wide.
  const int w = std::max(master.width() * k + huge.width() * k + 3 * pad, 720);
  const int h = top + 260;
  Image24 sheet(w, h, {40, 40, 40});
  Scaled(sheet, master, pad, pad, k);
  const int hx = master.width() * k + 2 * pad;
  Scaled(sheet, huge, hx, pad, k);
  const Rgb mark{0, 230, 230};
  for (const Piece& p : SkinPieces()) {
    const int ox = p.file == SkinFile::Master ? pad : hx;
    // Each outline sits one pixel outside the scaled rectangle, so it covers none of the piece's
    // pixels.
    Outline(sheet, ox + p.rect.left * k - 1, pad + p.rect.top * k - 1, p.rect.width() * k + 2,
            p.rect.height() * k + 2, mark);
  }
  // Sample controls on the window body, as the engine would put the pieces together.
  Fill(sheet, 0, top, w, h - top, pal::body);
  // The canvas refers to the sheet and both renders, all of which live until the function returns.
  Canvas c{sheet, master, huge};
  SampleWindow(c, pad, top + pad, 240, 90, true);
  SampleWindow(c, pad, top + pad + 100, 240, 90, false);
  SampleControls(c, pad + 260, top + pad);
  return sheet;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream is checked after writing, so a failed open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteSkinImages(const std::string& dir) {
  for (SkinFile f : {SkinFile::Master, SkinFile::ButtonHuge})
    WriteFile(dir + "/" + FileName(f), RenderImage(f).toBmp());
}
