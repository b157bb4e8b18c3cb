// Xlib's own headers stay in this file.
#include "platform/server_areas.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)

#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace {

// As many looks as the scene output keeps; each is at most a small area's worth of pixels.
constexpr std::size_t kHeldPictures = 32;

// Xlib reports a failed request through a handler; the default one ends the program.
bool RequestFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
  RequestFailed = true;
  return 0;
}

int BitsPerPixelOfDepth(Display* display, int depth) {
  int count = 0, bits = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  for (int k = 0; k < count; ++k)
    if (formats[k].depth == depth) bits = formats[k].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

bool HoldsScenePixels(Display* display, const XWindowAttributes& window) {
  const Visual& visual = *window.visual;
  return visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF &&
         BitsPerPixelOfDepth(display, window.depth) == 32;
}

}  // namespace

struct TServerAreas::TX {
  struct THeld {
    std::uint64_t Serial = 0;
    Pixmap Picture = 0;
    std::uint64_t LastUse = 0;
  };
  Display* XDisplay = nullptr;
  Window XWindow = 0;
  GC Context = nullptr;
  Visual* XVisual = nullptr;
  int Depth = 0;
  std::vector<THeld> Held;
  std::uint64_t Uses = 0;

  ~TX() {
    for (const THeld& held : Held) XFreePixmap(XDisplay, held.Picture);
    XFreeGC(XDisplay, Context);
  }

  // The area's pixels in a new picture of the server, or 0 when the server refused it.
  Pixmap Send(const TScaledAreas::TKeptArea& area) {
    const auto width = static_cast<unsigned>(area.Area.Width());
    const auto height = static_cast<unsigned>(area.Area.Height());
    XImage* image =
        XCreateImage(XDisplay, XVisual, static_cast<unsigned>(Depth), ZPixmap, 0,
                     const_cast<char*>(reinterpret_cast<const char*>(area.Pixels)), width,
                     height, 32, static_cast<int>(width * 4));
    if (!image) return 0;
    // The pixels are in this machine's order; Xlib swaps them for a server of the other order.
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    // Once per look, the one wait: a refused picture must be known before it is copied.
    RequestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(NoteFailure);
    Pixmap picture = XCreatePixmap(XDisplay, XWindow, width, height, static_cast<unsigned>(Depth));
    XPutImage(XDisplay, picture, Context, image, 0, 0, 0, 0, width, height);
    XSync(XDisplay, False);
    if (RequestFailed) {
      XFreePixmap(XDisplay, picture);
      XSync(XDisplay, False);
      picture = 0;
    }
    XSetErrorHandler(previous);
    image->data = nullptr;  // the pixels stay the kept area's
    XDestroyImage(image);
    return picture;
  }

  THeld& Slot() {
    if (Held.size() < kHeldPictures) return Held.emplace_back();
    THeld& oldest = *std::min_element(Held.begin(), Held.end(), [](const THeld& a, const THeld& b) {
      return a.LastUse < b.LastUse;
    });
    XFreePixmap(XDisplay, oldest.Picture);
    return oldest;
  }
};

TServerAreas::TServerAreas(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) ||
      !HoldsScenePixels(display, attributes))
    return;
  // A copy inside the server would otherwise answer with an event each time.
  XGCValues values{};
  values.graphics_exposures = False;
  GC context = XCreateGC(display, info.info.x11.window, GCGraphicsExposures, &values);
  if (!context) return;
  FX = std::make_unique<TX>();
  FX->XDisplay = display;
  FX->XWindow = info.info.x11.window;
  FX->Context = context;
  FX->XVisual = attributes.visual;
  FX->Depth = attributes.depth;
}

TServerAreas::~TServerAreas() = default;

bool TServerAreas::Show(const TScaledAreas::TKeptArea& area) {
  if (!FX) return false;
  const auto found = std::find_if(FX->Held.begin(), FX->Held.end(),
                                  [&](const TX::THeld& h) { return h.Serial == area.Serial; });
  TX::THeld* held = found == FX->Held.end() ? nullptr : &*found;
  if (!held) {
    const Pixmap picture = FX->Send(area);
    if (!picture) {
      FX.reset();
      return false;
    }
    held = &FX->Slot();
    *held = {area.Serial, picture, 0};
  }
  held->LastUse = ++FX->Uses;
  XCopyArea(FX->XDisplay, held->Picture, FX->XWindow, FX->Context, 0, 0,
            static_cast<unsigned>(area.Area.Width()), static_cast<unsigned>(area.Area.Height()),
            area.Area.Left, area.Area.Top);
  return true;
}

void TServerAreas::Flush() {
  if (FX) XFlush(FX->XDisplay);
}

#else

struct TServerAreas::TX {};

TServerAreas::TServerAreas(SDL_Window*) {}
TServerAreas::~TServerAreas() = default;
bool TServerAreas::Show(const TScaledAreas::TKeptArea&) { return false; }
void TServerAreas::Flush() {}

#endif
