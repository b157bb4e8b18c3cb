// The system probes over SDL: desktop mode, preferred locales, audio devices, colour cursors.
#include "platform/system_probes.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/checked.h"
#include "platform/cp1252.h"

namespace {

// Asks SDL about the machine and turns the answers into plain values, with a fallback such as 0 or
// an empty string where SDL fails. The desktop questions go through DesktopMode, which looks at
// display 0. LocaleLanguageNumber feeds PreferredLanguage into LanguageNumberOfLocale, and
// SoundDeviceAvailable builds on AudioDeviceCount.
bool DesktopMode(SDL_DisplayMode& mode) { return SDL_GetDesktopDisplayMode(0, &mode) == 0; }

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of blanks alone has to leave here, since substr with npos as its start would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::uint16_t GetColourDepth() {
  SDL_DisplayMode mode;
  if (!DesktopMode(mode)) return 0;
  // SDL counts the colour bits (24 for a padded 32-bit pixel); the system counts the pixel.
  const int bits = std::max<int>(SDL_BITSPERPIXEL(mode.format), SDL_BYTESPERPIXEL(mode.format) * 8);
  return Checked<std::uint8_t>(bits, "colour depth");
}

TPoint DesktopSize() {
  SDL_DisplayMode mode;
  if (!DesktopMode(mode)) return {0, 0};
  return {mode.w, mode.h};
}

bool DisplayModeAvailable(int width, int height) {
  const TPoint desktop = DesktopSize();
  return desktop.X >= width && desktop.Y >= height;
}

std::string PreferredLanguage() {
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(),
                                                                 &SDL_free);
  // SDL ends the list with an entry whose language is null, so an empty list shows up as a null
  // first entry.
  if (!locales || !locales->language) return {};
  std::string language = locales->language;
  for (char& c : language)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return language;
}

std::string LanguageNumberOfLocale(std::string_view language) {
  return AsciiEqualNoCase(TrimBlanks(language), "de") ? "1" : "0";
}

std::string LocaleLanguageNumber() { return LanguageNumberOfLocale(PreferredLanguage()); }

int AudioDeviceCount() {
  // Notes whether audio was down before the call, so that the quit below undoes just the start
  // made here and leaves a running audio subsystem to its owner.
  const bool started = SDL_WasInit(SDL_INIT_AUDIO) == 0;
  if (started && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  const int count = SDL_GetNumAudioDevices(0);
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return count;
}

// A count of -1 also passes as available, because the devices are then merely unknown.
bool SoundDeviceAvailable() { return AudioDeviceCount() != 0; }

std::int8_t GetWindowsVersionCode() {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> probe(
      SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  if (!probe) return -1;
  SDL_Cursor* cursor = SDL_CreateColorCursor(probe.get(), 0, 0);
  if (!cursor) return -1;
  SDL_FreeCursor(cursor);
  return 6;
}
