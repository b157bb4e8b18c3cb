// The artwork helpers: cairo surfaces to bitmaps, JPEG and BMP files for the loader, pango text
// and seeded noise.
#include "tools/art/art_canvas.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "platform/memory_stream.h"
#include "render/bmp_file.h"

namespace art {

namespace {

// Premultiplied cairo pixel to straight alpha.
TColor32 Unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  // A fully transparent pixel has no colour to recover, and the division below needs an alpha
  // above 0.
  if (a == 0) return 0;
  // Adding half of the divisor rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) /
  // 128 = 128. The limit of 255 catches a channel larger than its alpha, which would otherwise
  // wrap in the cast.
  auto channel = [&](int shift) {
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a));
  };
  return Color32(channel(16), channel(8), channel(0), static_cast<std::uint8_t>(a));
}

// Cairo's ARGB32 format expects colour already scaled by alpha. Low alpha leaves few steps for the
// colour, so a trip through this and Unpremultiply need not return the same value.
std::uint32_t Premultiply(TColor32 c) {
  const std::uint32_t a = AlphaOf(c);
  return (a << 24) | (MulDiv255(RedOf(c), a) << 16) | (MulDiv255(GreenOf(c), a) << 8) |
         MulDiv255(BlueOf(c), a);
}

// A PangoLayout is reference counted. This gives back the one reference that
// pango_cairo_create_layout handed out.
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// A one-line layout of text with unhinted outlines, so that the same text draws the same at any
// position.
LayoutPtr MakeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // The font options were changed in the context and not through the layout, so the layout has to
  // be told to drop what it computed from the old ones.
  pango_layout_context_changed(layout.get());
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, style.Family.c_str());
  // An absolute size is in device units and not in points, so the font resolution does not scale
  // it. Pango counts in fractions of a unit, hence PANGO_SCALE.
  pango_font_description_set_absolute_size(font, style.Size * PANGO_SCALE);
  pango_font_description_set_weight(font, style.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  // The length of -1 means the text runs to its first NUL.
  pango_layout_set_text(layout.get(), utf8.c_str(), -1);
  return layout;
}

// The ink box covers just the marks drawn, measured from the layout's origin, so X and Y are
// usually not 0. The logical box, which includes the line's spacing, is fetched but not used.
TextInk InkOf(PangoLayout* layout) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  const double scale = PANGO_SCALE;
  return {ink.x / scale, ink.y / scale, ink.width / scale, ink.height / scale};
}

// Centres the visible shapes and not the line box. With ink starting at 3 and 10 wide, a centre of
// 50 puts the origin at 42, and the ink then covers 45 to 55.
void MoveToCentre(cairo_t* cr, PangoLayout* layout, double cx, double cy) {
  const TextInk ink = InkOf(layout);
  cairo_move_to(cr, cx - ink.X - ink.W / 2, cy - ink.Y - ink.H / 2);
}

// Unsigned arithmetic wraps by definition, and negative coordinates convert modulo 2 to the power
// 32, so the same coordinates and seed always give the same value. Changing a constant here
// changes all noise drawn with it.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                    static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  // The divisor is 2 to the power 32, so the result runs from 0 up to but not including 1.
  return Hash(x, y, seed) / 4294967296.0;
}

// Eases from 0 to 1 with a slope of 0 at both ends, so neighbouring noise cells meet without a
// crease. For example, 0.25 becomes 0.15625.
double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

Rgb Hex(std::uint32_t rrggbb) {
  return {((rrggbb >> 16) & 0xFF) / 255.0, ((rrggbb >> 8) & 0xFF) / 255.0, (rrggbb & 0xFF) / 255.0};
}

// t is not limited: 0 gives a, 1 gives b, and values outside that range go past them.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

Rgb Shade(const Rgb& c, double amount) {
  return amount >= 0 ? Mix(c, {1, 1, 1}, amount) : Mix(c, {0, 0, 0}, -amount);
}

void SetColour(cairo_t* cr, const Rgb& c, double alpha) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

Canvas::Canvas(int width, int height)
    : FWidth(width),
      FHeight(height),
      FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      FCr(cairo_create(FSurface)) {
  // For a surface that could not be made, cairo_create returns a context in an error state and not
  // null, so this one check covers both calls.
  if (cairo_status(FCr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot make a drawing surface");
}

Canvas::~Canvas() {
  cairo_destroy(FCr);
  cairo_surface_destroy(FSurface);
}

TBitmap32 Canvas::ToBitmap() const {
  // Cairo may hold back drawing, so it has to be flushed before the pixel memory is read directly.
  cairo_surface_flush(FSurface);
  TBitmap32 bitmap(FWidth, FHeight);
  const unsigned char* data = cairo_image_surface_get_data(FSurface);
  // Rows may be padded, so each one is found through the stride in bytes and not through the
  // width.
  const int stride = cairo_image_surface_get_stride(FSurface);
  for (int y = 0; y < FHeight; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    TColor32* out = bitmap.PixelPtr(0, y);
    for (int x = 0; x < FWidth; ++x) out[x] = Unpremultiply(row[x]);
  }
  return bitmap;
}

void Canvas::WritePng(const std::filesystem::path& path) const {
  cairo_surface_flush(FSurface);
  if (cairo_surface_write_to_png(FSurface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write '" + path.string() + "'");
}

void WritePixelArray(std::ostream& out, const char* name, const TBitmap32& bitmap) {
  out << "const std::uint32_t " << name << "[] = {\n";
  const int count = bitmap.Width() * bitmap.Height();
  for (int i = 0; i < count; ++i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "0x%08Xu,", bitmap.Bits()[i]);
    out << (i % 8 == 0 ? "    " : " ") << cell << (i % 8 == 7 ? "\n" : "");
  }
  // A full last line has already ended itself. Otherwise the line end is added here: 10 pixels
  // give a line of 8 and a line of 2.
  out << (count % 8 == 0 ? "" : "\n") << "};\n";
}

void PaintBitmap(cairo_t* cr, const TBitmap32& bitmap, double x, double y) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.Width(), bitmap.Height());
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int row = 0; row < bitmap.Height(); ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    const TColor32* in = bitmap.PixelPtr(0, row);
    for (int col = 0; col < bitmap.Width(); ++col) out[col] = Premultiply(in[col]);
  }
  // The pixels were written behind cairo's back, so it must be told before the surface is used as
  // a source.
  cairo_surface_mark_dirty(image);
  // Saving and restoring puts the caller's own source back, so later drawing does not go on using
  // this image.
  cairo_save(cr);
  cairo_set_source_surface(cr, image, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

// Opaque pixels become white, transparent ones black, and the colour of the input plays no part.
TBitmap32 AlphaAsGrey(const TBitmap32& bitmap) {
  TBitmap32 mask(bitmap.Width(), bitmap.Height());
  const std::size_t count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t a = AlphaOf(bitmap.Bits()[i]);
    mask.Bits()[i] = Color32(a, a, a);
  }
  return mask;
}

std::vector<std::uint8_t> MaskBytes(const TBitmap32& bitmap) {
  return BmpBytes(AlphaAsGrey(bitmap), 24);
}

TBitmap32 Flattened(const TBitmap32& bitmap, TColor32 background) {
  TBitmap32 flat(bitmap.Width(), bitmap.Height());
  // The background's alpha is overridden with 255, so callers may pass a plain RGB value.
  flat.Clear(background | 0xFF000000u);
  // The draw mode belongs to the source bitmap, so it is set on a copy and the caller's bitmap
  // keeps its own.
  TBitmap32 source = bitmap;
  source.DrawMode = dmBlend;
  flat.Draw(0, 0, source);
  return flat;
}

SourceTree::SourceTree(std::filesystem::path root) : FFiles(std::move(root) / "files") {
  // The whole files folder under root is deleted first, so nothing from an earlier run stays in
  // the tree. Root must therefore not be a place whose files folder holds anything to keep.
  std::filesystem::remove_all(FFiles);
  std::filesystem::create_directories(FFiles);
}

void SourceTree::Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
  // The path has to be relative, since joining an absolute one would replace FFiles. Missing
  // parent folders are made on the way.
  const std::filesystem::path target = FFiles / path;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out write errors that the destructor would swallow. A file that failed to
  // open is caught too, as the stream is then already in a failed state.
  if (!out.flush()) throw std::runtime_error("cannot write '" + target.string() + "'");
}

void SourceTree::WriteText(const std::string& path, const std::string& utf8) const {
  Write(path, std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
}

TextInk MeasureText(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
  // The temporary layout lives until the end of the full expression, so its pointer is still valid
  // while InkOf reads it.
  return InkOf(MakeLayout(cr, utf8, style).get());
}

void TextPathCentred(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                     double cy) {
  // The outlines are added to the current path and left there, so the caller can fill, stroke or
  // clip with them. An earlier path is not cleared.
  LayoutPtr layout = MakeLayout(cr, utf8, style);
  MoveToCentre(cr, layout.get(), cx, cy);
  pango_cairo_layout_path(cr, layout.get());
}

void ShowTextCentred(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                     double cy) {
  // Without this, a path left over from earlier drawing would be filled together with the letters.
  cairo_new_path(cr);
  TextPathCentred(cr, utf8, style, cx, cy);
  cairo_fill(cr);
}

bool FontHasText(const std::string& family, const std::string& utf8) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Fontconfig answers with the closest font even when the family is not installed. A match
  // therefore proves nothing until its family name is compared with the one asked for, which is
  // done exactly, letter case included.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  // Both pointers lead into match and are not copies, so match may be released only after the
  // loop.
  FcChar8* found = nullptr;
  FcCharSet* chars = nullptr;
  bool ok = FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
            family == reinterpret_cast<const char*>(found);
  // Stops at the first character the font lacks. An empty text passes if the family itself was
  // found.
  for (const char* p = utf8.c_str(); ok && *p;) {
    FcChar32 ch = 0;
    const int length =
        FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(p), &ch, static_cast<int>(std::strlen(p)));
    // A malformed UTF-8 sequence gives no positive length and counts as a missing character.
    ok = length > 0 && FcCharSetHasChar(chars, ch);
    p += std::max(length, 1);
  }
  FcPatternDestroy(match);
  return ok;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
  // Floor is needed because a plain cast rounds towards 0, which would put -0.5 and 0.5 in the
  // same cell. Floor gives cell -1 with an offset of 0.5. The coordinates must fit in 32 bits.
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  // Blends the four corners of the cell, first along x and then along y, so the result stays
  // within the range of Lattice. At whole coordinates both weights are 0 and the corner's own
  // value comes out.
  const double top =
      Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
  const double bottom =
      Lattice(ix, iy + 1, seed) + (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so the finer ones are not shrunken copies of the first.
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i)) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    weight /= 2;
  }
  // Dividing by the sum of the weights, 1.75 for three octaves, keeps the result in the range of a
  // single ValueNoise. With no octaves this would be 0 / 0, so at least one is needed.
  return sum / total;
}

void AddGrain(Canvas& canvas, double amount, double scale, std::uint32_t seed) {
  cairo_surface_flush(canvas.Surface());
  unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
  const int stride = cairo_image_surface_get_stride(canvas.Surface());
  for (int y = 0; y < canvas.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < canvas.Width(); ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t a = p >> 24;
      // Subtracting 0.5 lets the noise both darken and lighten: an amount of 0.2 gives factors
      // between 0.9 and 1.1. A larger scale makes coarser grain, as scale pixels span one cell of
      // the first octave.
      const double factor = 1 + amount * (FractalNoise(x / scale, y / scale, seed, 3) - 0.5);
      auto channel = [&](int shift) {
        // Premultiplied channels may not exceed alpha, so the upper limit is a and not 255, and
        // transparent pixels stay empty. The lower limit matters when amount is above 2, where the
        // factor can turn negative.
        const double v = std::min<double>(a, std::lround(((p >> shift) & 0xFF) * factor));
        return static_cast<std::uint32_t>(std::max(0.0, v)) << shift;
      };
      row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(canvas.Surface());
}

namespace {

// One box blur along rows (step 1) or columns (step width) of premultiplied pixels.
void BoxBlur(std::uint32_t* pixels, int lines, int length, int along, int across, int radius) {
  // The line is copied first because results overwrite pixels that later windows still need. Along
  // is the step between pixels of a line and across the step between lines, both counted in
  // pixels.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(l) * across;
    for (int i = 0; i < length; ++i)
      line[static_cast<std::size_t>(i)] = first[static_cast<std::ptrdiff_t>(i) * along];
    for (int i = 0; i < length; ++i) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int k = -radius; k <= radius; ++k) {
        // Beyond either end the edge pixel is repeated, so borders do not fade out.
        const std::uint32_t p = line[static_cast<std::size_t>(std::clamp(i + k, 0, length - 1))];
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
      }
      // The window size, 3 for a radius of 1. Adding half of it rounds to nearest: 10, 10 and 12
      // give (32 + 1) / 3 = 11. All four channels are averaged alike, so no colour rises above its
      // alpha if none did before.
      const std::uint32_t n = static_cast<std::uint32_t>(2 * radius + 1);
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= ((sum[c] + n / 2) / n) << (8 * c);
      first[static_cast<std::ptrdiff_t>(i) * along] = out;
    }
  }
}

}  // namespace

void Blur(Canvas& canvas, int radius) {
  cairo_surface_flush(canvas.Surface());
  auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(canvas.Surface()));
  // Cairo gives the stride in bytes, while BoxBlur steps over 4-byte pixels.
  const int stride = cairo_image_surface_get_stride(canvas.Surface()) / 4;
  // Three box blurs in a row come close to a Gaussian blur. Together they carry colour up to three
  // times the radius in each direction.
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlur(pixels, canvas.Height(), canvas.Width(), 1, stride, radius);
    // The same routine runs down the columns once width and height and the two steps change
    // places.
    BoxBlur(pixels, canvas.Width(), canvas.Height(), stride, 1, radius);
  }
  cairo_surface_mark_dirty(canvas.Surface());
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starting a new sub-path keeps cairo from drawing a line from an earlier point to the first
  // arc. The straight sides come from cairo joining each arc to the next. A radius above half the
  // shorter side would make the corners cross.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

void SetLinearGradient(cairo_t* cr, double x0, double y0, const Rgb& a, double x1, double y1,
                       const Rgb& b) {
  // Before the first point and beyond the second, the end colours simply continue, which is
  // cairo's default for gradients.
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(pattern, 0, a.R, a.G, a.B);
  cairo_pattern_add_color_stop_rgb(pattern, 1, b.R, b.G, b.B);
  cairo_set_source(cr, pattern);
  // The context took its own reference in cairo_set_source, so this one can be given back at once.
  cairo_pattern_destroy(pattern);
}

}  // namespace art
