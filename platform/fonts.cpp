// Fonts through fontconfig and SDL2_ttf: one open face per file, height and style, kept for the
// run; text converted from Windows-1252 for rendering only.
#include "platform/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/cp1252.h"
#include "platform/errors.h"

int TFont::Size() const { return static_cast<int>(std::lround(Height * 72.0 / 96.0)); }

void TFont::SetSize(int points) { Height = static_cast<int>(std::lround(points * 96.0 / 72.0)); }

namespace {

struct TFaceChoice {
  std::string File;
  // fontconfig found no face of the weight asked for, so SDL2_ttf emboldens.
  bool SynthesiseBold = false;
};

// fontconfig's configuration, kept for the life of the process: FcFini at exit can trip
// fontconfig's own assertion on caches that another library (SDL2_ttf, pango) still holds.
struct TFontconfigSession {
  TFontconfigSession() {
    if (!FcInit()) throw EPlatformError("fontconfig could not be initialised");
  }
};

TFaceChoice MatchFace(std::string_view family, bool bold, bool italic) {
  static const TFontconfigSession session;
  const std::string name(family.empty() ? "sans-serif" : family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // An unknown family falls back to the sans faces rather than whatever fontconfig ranks first.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  TFaceChoice choice;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    choice.File = reinterpret_cast<const char*>(file);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    choice.SynthesiseBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  }
  if (match) FcPatternDestroy(match);
  if (choice.File.empty()) throw EPlatformError("no font found for \"" + name + "\"");
  return choice;
}

struct TFontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

// Hostile rich text or menu scripts ask for any family and size: the open fonts and matched faces
// stay few, and a giant size cannot make FreeType draw giant glyphs.
constexpr std::size_t kMaxOpenFonts = 64, kMaxMatchedFaces = 32, kMaxFontFiles = 16;
constexpr int kMaxFontPixels = 400;

class TFontCache {
 public:
  ~TFontCache() {
    FFonts.clear();
    if (FStarted) TTF_Quit();
  }

  TTF_Font* Open(const TFont& font) {
    const int pixels = std::clamp(font.Height, 1, kMaxFontPixels);
    const auto key = std::make_tuple(font.Name, pixels, font.Bold, font.Italic, font.Underline);
    if (auto it = FFonts.find(key); it != FFonts.end()) return it->second.get();
    Start();
    // Callers use an open font at once and keep no pointer, so the cache may start afresh.
    if (FFonts.size() >= kMaxOpenFonts) FFonts.clear();
    const TFaceChoice face = Face(font.Name, font.Bold, font.Italic);
    const std::vector<char>& bytes = FileBytes(face.File);
    TTF_Font* opened =
        TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixels);
    if (!opened)
      throw EPlatformError("font file " + face.File + " could not be opened: " + TTF_GetError());
    TTF_SetFontStyle(opened, (face.SynthesiseBold ? TTF_STYLE_BOLD : 0) |
                                 (font.Underline ? TTF_STYLE_UNDERLINE : 0));
    FFonts.emplace(key, std::unique_ptr<TTF_Font, TFontCloser>(opened));
    return opened;
  }

 private:
  void Start() {
    if (FStarted) return;
    if (TTF_Init() != 0) throw EPlatformError(std::string("SDL_ttf: ") + TTF_GetError());
    FStarted = true;
  }

  const TFaceChoice& Face(const std::string& family, bool bold, bool italic) {
    const auto key = std::make_tuple(family, bold, italic);
    auto it = FFaces.find(key);
    if (it != FFaces.end()) return it->second;
    if (FFaces.size() >= kMaxMatchedFaces) FFaces.clear();
    it = FFaces.emplace(key, MatchFace(family, bold, italic)).first;
    return it->second;
  }

  // Each size of a face is opened from the file's bytes in memory: hostile text that asks for
  // many sizes costs no file reading for each.
  const std::vector<char>& FileBytes(const std::string& file) {
    auto it = FFiles.find(file);
    if (it != FFiles.end()) return it->second;
    // The open fonts read the bytes to their end: they go first.
    if (FFiles.size() >= kMaxFontFiles) {
      FFonts.clear();
      FFiles.clear();
    }
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    if (!in || !in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
      throw EPlatformError("font file " + file + " could not be read");
    return FFiles.emplace(file, std::move(bytes)).first->second;
  }

  bool FStarted = false;
  std::map<std::tuple<std::string, bool, bool>, TFaceChoice> FFaces;
  std::map<std::string, std::vector<char>> FFiles;  // before FFonts, which read them to the end
  std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<TTF_Font, TFontCloser>>
      FFonts;
};

TTF_Font* OpenFont(const TFont& font) {
  static TFontCache cache;
  return cache.Open(font);
}

// A rendered line: its coverage, one byte a pixel.
struct TTextImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Coverage;
};

// A text in a font, as the caches of rendered lines and of widths know it.
using TTextKey = std::tuple<std::string, int, bool, bool, bool, std::string>;
TTextKey TextKey(const TFont& font, std::string_view text) {
  return {font.Name, font.Height, font.Bold, font.Italic, font.Underline, std::string(text)};
}

// The controls draw the same captions frame after frame; rendering each once keeps a repaint
// cheap. The cache is emptied when it grows past a bound.
const TTextImage& RenderedText(const TFont& font, std::string_view text) {
  static std::map<TTextKey, TTextImage> cache;
  constexpr std::size_t kMaxLines = 4096;
  TTextKey key = TextKey(font, text);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kMaxLines) cache.clear();
  TTextImage image;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(OpenFont(font), Cp1252ToUtf8(text).c_str(),
                                                SDL_Color{255, 255, 255, 255});
  if (surface) {
    // Blended text comes as 32-bit ARGB whose alpha is the coverage.
    image.Width = surface->w;
    image.Height = surface->h;
    image.Coverage.resize(static_cast<std::size_t>(surface->w) *
                          static_cast<std::size_t>(surface->h));
    for (int py = 0; py < surface->h; ++py) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(surface->pixels) + py * surface->pitch);
      for (int px = 0; px < surface->w; ++px)
        image.Coverage[static_cast<std::size_t>(py) * static_cast<std::size_t>(surface->w) +
                       static_cast<std::size_t>(px)] = static_cast<std::uint8_t>(row[px] >> 24);
    }
    SDL_FreeSurface(surface);
  }
  return cache.emplace(std::move(key), std::move(image)).first->second;
}

}  // namespace

std::string FontFileFor(std::string_view family, bool bold, bool italic) {
  return MatchFace(family, bold, italic).File;
}

// Layouts measure the same words again and again (the manual at each new width, every menu
// page), and shaping a text is what measuring costs; each is measured once, the cache emptied
// past a bound as the rendered lines are.
int TextWidth(const TFont& font, std::string_view text) {
  if (text.empty()) return 0;
  static std::map<TTextKey, int> cache;
  constexpr std::size_t kMaxWidths = 16384;
  TTextKey key = TextKey(font, text);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kMaxWidths) cache.clear();
  int w = 0, h = 0;
  TTF_SizeUTF8(OpenFont(font), Cp1252ToUtf8(text).c_str(), &w, &h);
  cache.emplace(std::move(key), w);
  return w;
}

int LineHeight(const TFont& font) { return TTF_FontLineSkip(OpenFont(font)); }

int FontAscent(const TFont& font) { return TTF_FontAscent(OpenFont(font)); }

TColor32 BlendOver(TColor32 src, TColor32 dst) {
  const std::uint32_t sa = AlphaOf(src);
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const std::uint32_t da = MulDiv255(AlphaOf(dst), 255 - sa);
  const std::uint32_t outA = sa + da;
  const auto mix = [&](std::uint8_t s, std::uint8_t d) {
    return static_cast<std::uint8_t>((s * sa + d * da + outA / 2) / outA);
  };
  return Color32(mix(RedOf(src), RedOf(dst)), mix(GreenOf(src), GreenOf(dst)),
                 mix(BlueOf(src), BlueOf(dst)), static_cast<std::uint8_t>(outA));
}

void DrawText(TBitmap32& target, int x, int y, const TFont& font, std::string_view text,
              const TRect& clip) {
  if (text.empty() || AlphaOf(font.Color) == 0) return;
  const TRect area = IntersectRect(clip, target.BoundsRect());
  if (area.Empty()) return;
  const TTextImage& image = RenderedText(font, text);
  const TRect dest = IntersectRect(area, {x, y, x + image.Width, y + image.Height});
  const TColor32 ink = font.Color & 0x00FFFFFFu;
  for (int py = dest.Top; py < dest.Bottom; ++py) {
    const std::uint8_t* row =
        image.Coverage.data() + static_cast<std::size_t>(py - y) * image.Width;
    for (int px = dest.Left; px < dest.Right; ++px) {
      const std::uint32_t coverage = MulDiv255(row[px - x], AlphaOf(font.Color));
      if (coverage == 0) continue;
      target.SetPixel(px, py, BlendOver(ink | (coverage << 24), target.Pixel(px, py)));
    }
  }
}
