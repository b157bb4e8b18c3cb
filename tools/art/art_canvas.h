// Shared helpers of the artwork generators: a cairo drawing surface, its conversion to the game's
// bitmap, the picture and mask files the loader reads, text through pango, and seeded noise.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "render/bmp_file.h"
#include "render/u_ConvJPGBMP.h"

namespace art {

// A colour with channels 0..1.
struct Rgb {
  double R = 0, G = 0, B = 0;
};

Rgb Hex(std::uint32_t rrggbb);
// a + (b - a) x t, channel by channel.
Rgb Mix(const Rgb& a, const Rgb& b, double t);
// Towards white (amount > 0) or black (amount < 0).
Rgb Shade(const Rgb& c, double amount);

void SetColour(cairo_t* cr, const Rgb& c, double alpha = 1.0);

// A cairo ARGB32 surface, transparent when made, with its context.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  cairo_t* Cr() const { return FCr; }
  cairo_surface_t* Surface() const { return FSurface; }

  // The pixels with straight (not premultiplied) alpha.
  TBitmap32 ToBitmap() const;
  // Writes the surface as PNG, for looking at the artwork.
  void WritePng(const std::filesystem::path& path) const;

 private:
  int FWidth, FHeight;
  cairo_surface_t* FSurface;
  cairo_t* FCr;
};

// The bitmap as the C++ definition of an array `name` of 0xAARRGGBB pixels, rows from the top:
// how pictures are compiled into the program.
void WritePixelArray(std::ostream& out, const char* name, const TBitmap32& bitmap);

// Draws bitmap onto cr with its top-left corner at (x, y), blended by its alpha.
void PaintBitmap(cairo_t* cr, const TBitmap32& bitmap, double x, double y);

// The bitmap's alpha as an opaque grey picture: the loader reads white as opaque.
TBitmap32 AlphaAsGrey(const TBitmap32& bitmap);
// That grey mask as a 24-bit BMP.
std::vector<std::uint8_t> MaskBytes(const TBitmap32& bitmap);
// Each pixel over an opaque colour, so that JPEG and 24-bit files hold no undefined colour.
TBitmap32 Flattened(const TBitmap32& bitmap, TColor32 background);

// A generated source tree: files/<path> under root, the shape the data build reads.
class SourceTree {
 public:
  // Empties root/files so that nothing stale survives.
  explicit SourceTree(std::filesystem::path root);
  // Writes files/<path> (path with forward slashes, as in "TileSets/Jade.Q7G").
  void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
  void WriteText(const std::string& path, const std::string& utf8) const;

 private:
  std::filesystem::path FFiles;
};

// Text through pango, laid out on one line.
struct TextStyle {
  std::string Family = "DejaVu Sans";
  double Size = 12;  // pixels
  bool Bold = false;
};
// The ink extents of text: width and height in pixels.
struct TextInk {
  double X = 0, Y = 0, W = 0, H = 0;
};
TextInk MeasureText(cairo_t* cr, const std::string& utf8, const TextStyle& style);
// Adds the outline of text to cr's path with the centre of its ink at (cx, cy).
void TextPathCentred(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                     double cy);
// Fills text in the current source with the centre of its ink at (cx, cy).
void ShowTextCentred(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                     double cy);
// Whether fontconfig finds a font of the family that holds every character of utf8.
bool FontHasText(const std::string& family, const std::string& utf8);

// Seeded value noise in 0..1, smooth between integer lattice points.
double ValueNoise(double x, double y, std::uint32_t seed);
// Octaves of value noise (each half the size and weight of the one before), in 0..1.
double FractalNoise(double x, double y, std::uint32_t seed, int octaves);
// Adds grain to every pixel of the canvas (its alpha kept): colour x (1 + amount x (n - 0.5)),
// n being fractal noise at the given scale.
void AddGrain(Canvas& canvas, double amount, double scale, std::uint32_t seed);
// Three box blurs of the given radius over every channel: close to a Gaussian blur.
void Blur(Canvas& canvas, int radius);
// A closed path of the rectangle with corners rounded to radius r, as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A linear gradient from a at (x0, y0) to b at (x1, y1) as cr's source.
void SetLinearGradient(cairo_t* cr, double x0, double y0, const Rgb& a, double x1, double y1,
                       const Rgb& b);

}  // namespace art
