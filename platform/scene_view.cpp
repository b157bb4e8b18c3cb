// The scene view over SDL: the choice of the drawing path, the GPU texture with its changed
// rectangles uploaded, and the window-pixel path that scales (or reuses) and sends only what
// changed.
#include "platform/scene_view.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/errors.h"

namespace {

// Call this right after the SDL call that failed, because a later failure would replace the text
// that SDL_GetError returns.
[[noreturn]] void ThrowSdlError(const std::string& what) {
  throw EPlatformError(what + ": " + SDL_GetError());
}

// A GPU is only worth its context where the kernel offers a render node; elsewhere (a virtual
// screen, a remote display) any GL would run in software.
bool RenderNodePresent() {
  // With the error code given, a missing /dev/dri yields an empty listing instead of an exception,
  // and the answer is false.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

// The GL behind an OpenGL renderer names itself; a rasteriser on the processor costs memory and
// threads for what the window path does more cheaply.
bool SoftwareGl() {
  using TGetString = const unsigned char* (*)(unsigned);
  // The lookup and the query need a current GL context, so this may run only after the renderer
  // has been created. A renderer that cannot be named counts as software.
  const auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return true;
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  if (!name) return true;
  const std::string_view renderer(reinterpret_cast<const char*>(name));
  for (const std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software", "software"})
    if (renderer.find(soft) != std::string_view::npos) return true;
  return false;
}

// Returns SDL's own index of the first OpenGL or OpenGL ES 2 driver, as SDL_CreateRenderer takes
// it, or -1 when neither is built in. Other drivers are passed over, since SoftwareGl can only
// question GL.
int AcceleratedDriverIndex() {
  for (int k = 0; k < SDL_GetNumRenderDrivers(); ++k) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(k, &info) != 0) continue;
    const std::string_view name = info.name;
    if (name == "opengl" || name == "opengles2") return k;
  }
  return -1;
}

SDL_Rect SdlRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// Both formats keep red, green and blue in the same bits of a 32-bit pixel and differ only in the
// top byte, so scaled pixels can be written to them unconverted.
bool SceneChannelOrder(const SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The surface around the scene's place; the scene covers the rest, so a full-screen picture
// is written once, not cleared first.
void FillBars(SDL_Surface* surface, const TRect& target, Uint32 colour) {
  // The upper and lower bars take the full width and the side bars just the target's height, so no
  // corner is painted twice. For a 1440 x 1080 picture in 1920 x 1080, two side bars of 240
  // columns remain and the empty ones are skipped.
  const SDL_Rect bars[] = {{0, 0, surface->w, target.Top},
                           {0, target.Bottom, surface->w, surface->h - target.Bottom},
                           {0, target.Top, target.Left, target.Height()},
                           {target.Right, target.Top, surface->w - target.Right, target.Height()}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, colour);
}

// A whole picture as large as full screen is scaled on a few threads: the first full-screen
// frame waits for it, and its writes are also the first touch of the window's fresh pixels.
int WholePictureBands(const TRect& target) {
  constexpr long long kPixelsPerBand = 400000;
  constexpr int kMostBands = 4;
  const long long pixels = static_cast<long long>(target.Width()) * target.Height();
  // The core count may be reported as 0 when unknown. Raising it to 1 keeps the upper limit of the
  // clamp from falling below the lower one.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A target of 1440 x 1080 has 1555200 pixels and gets 3 bands if there are as many cores; a
  // small window gets 1, which takes the unthreaded path in ScaleIntoSurface.
  return static_cast<int>(
      std::clamp<long long>(pixels / kPixelsPerBand, 1, std::min(kMostBands, cores)));
}

}  // namespace

TSceneView::TSceneView(const std::string& title, int width, int height) {
  FWindow =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!FWindow) ThrowSdlError("cannot create the window");
  if (RenderNodePresent()) OpenRenderer();
  // FRenderer is the switch between the two drawing paths: the server areas exist only when
  // OpenRenderer has left it null.
  if (!FRenderer) FServer = std::make_unique<TServerAreas>(FWindow);
}

TSceneView::~TSceneView() {
  // The order matters: the server areas were built on the window and the texture belongs to the
  // renderer, so each goes before what it depends on.
  FServer.reset();
  if (FTexture) SDL_DestroyTexture(FTexture);
  if (FRenderer) SDL_DestroyRenderer(FRenderer);
  SDL_DestroyWindow(FWindow);
}

void TSceneView::OpenRenderer() {
  const int driver = AcceleratedDriverIndex();
  if (driver < 0) return;
  FRenderer =
      SDL_CreateRenderer(FWindow, driver, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (FRenderer && !SoftwareGl())
    FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kSceneWidth, kSceneHeight);
  // A missing texture stands for all failures at once: no renderer, GL in software or no texture
  // memory. The renderer is then given up, so that FRenderer is set only together with FTexture.
  if (!FTexture) {
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    FRenderer = nullptr;
    return;
  }
  SDL_RendererInfo info;
  // Vsync was only asked for above; the flags tell whether the renderer really has it.
  FVsync =
      SDL_GetRendererInfo(FRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

TPoint TSceneView::OutputSize() const {
  // Sizes are in pixels, which on a high-density display differ from window coordinates. They stay
  // 0 if the query fails, and the placement is then empty.
  int width = 0, height = 0;
  if (FRenderer) {
    SDL_GetRendererOutputSize(FRenderer, &width, &height);
  } else {
    SDL_GetWindowSizeInPixels(FWindow, &width, &height);
  }
  return {width, height};
}

TScenePlacement TSceneView::Placement() const {
  const TPoint output = OutputSize();
  return PlaceScene(output.X, output.Y);
}

void TSceneView::UploadRect(const TBitmap32& scene, const TRect& rect) {
  const SDL_Rect area = SdlRect(rect);
  const TColor32* first =
      scene.Bits() + static_cast<std::size_t>(rect.Top) * scene.Width() + rect.Left;
  // The pitch is that of a whole scene row, so SDL steps from one row of the rectangle to the next
  // within the full bitmap.
  if (SDL_UpdateTexture(FTexture, &area, first, scene.Width() * 4) != 0)
    ThrowSdlError("cannot show the picture");
}

// This draws without presenting, so that Screenshot can read the picture back first. The scale
// mode is set each time because a resize can turn a sharp placement into a filtered one.
void TSceneView::RenderTexture() {
  const TScenePlacement placement = Placement();
  SDL_SetTextureScaleMode(FTexture, placement.Sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(FRenderer, (FBars >> 16) & 0xFF, (FBars >> 8) & 0xFF, FBars & 0xFF, 255);
  // The whole output is drawn anew even for a small change, because the back buffer's contents are
  // undefined after a present. The clear also paints the bars.
  SDL_RenderClear(FRenderer);
  const SDL_Rect target = SdlRect(placement.Target);
  SDL_RenderCopy(FRenderer, FTexture, nullptr, &target);
}

void TSceneView::ScaleIntoSurface(SDL_Surface* surface, const TBitmap32& scene, const TRect& area,
                                  int bands, const std::uint32_t* kept) {
  const TScenePlacement placement = PlaceScene(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  const auto scaleInto = [&](std::uint32_t* output, int pitch) {
    // Kept pixels are just copied, a large picture is split over threads, and the rest goes
    // through FScaled, which may keep the result for later.
    if (kept) {
      CopyPixelRows(kept, area.Width(), area.Height(), output, pitch);
    } else if (bands > 1) {
      ScaleSceneInBands(scene, placement, area, output, pitch, bands);
    } else {
      FScaled.Scale(scene, placement, area, output, pitch);
    }
  };
  if (SceneChannelOrder(surface)) {
    // The surface's pitch is in bytes, hence the offset in bytes before the cast and the division
    // by 4 for a pitch in pixels.
    scaleInto(reinterpret_cast<std::uint32_t*>(pixels + area.Top * surface->pitch) + area.Left,
              surface->pitch / 4);
  } else {
    // Any other surface format takes a detour: the area is scaled into a packed buffer and SDL
    // converts it into place.
    FConvert.resize(static_cast<std::size_t>(area.Width()) * area.Height());
    scaleInto(FConvert.data(), area.Width());
    SDL_ConvertPixels(
        area.Width(), area.Height(), SDL_PIXELFORMAT_ARGB8888, FConvert.data(), area.Width() * 4,
        surface->format->format,
        pixels + area.Top * surface->pitch + area.Left * surface->format->BytesPerPixel,
        surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void TSceneView::ShowAll(const TBitmap32& scene) {
  // The bar colour is taken only here; ShowChanged goes on with the last one, so the bars do not
  // flicker with small changes.
  FBars = EdgeColour(scene);
  if (FRenderer) {
    UploadRect(scene, scene.BoundsRect());
    RenderTexture();
    SDL_RenderPresent(FRenderer);
    return;
  }
  // The surface is fetched for each picture because SDL invalidates it when the window is resized.
  SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
  if (!surface) ThrowSdlError("cannot draw into the window");
  const TRect target = PlaceScene(surface->w, surface->h).Target;
  FillBars(surface, target,
           SDL_MapRGB(surface->format, (FBars >> 16) & 0xFF, (FBars >> 8) & 0xFF, FBars & 0xFF));
  ScaleIntoSurface(surface, scene, target, WholePictureBands(target));
  SDL_UpdateWindowSurface(FWindow);
}

std::optional<TScaledAreas::TKeptArea> TSceneView::KeepForServer(const TBitmap32& scene,
                                                                const TScenePlacement& placement,
                                                                const TRect& area) {
  // Without a usable server the answer is none, and ScaleIntoSurface then leaves the keeping to
  // FScaled.Scale.
  if (!FServer || !FServer->Usable()) return std::nullopt;
  return FScaled.Keep(scene, placement, area);
}

void TSceneView::ShowChanged(const TBitmap32& scene, const std::vector<TRect>& changed) {
  if (FRenderer) {
    for (const TRect& rect : changed) UploadRect(scene, rect);
    RenderTexture();
    SDL_RenderPresent(FRenderer);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
  if (!surface) ThrowSdlError("cannot draw into the window");
  const TScenePlacement placement = PlaceScene(surface->w, surface->h);
  std::vector<SDL_Rect> sent;
  bool served = false;
  for (const TRect& rect : changed) {
    const TRect area = OutputRectOf(placement, rect);
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    // A look seen before is sent to the server once and copied there from then on; the window's
    // own pixels are left as they were, for every other way of sending them writes them first.
    const std::optional<TScaledAreas::TKeptArea> kept = KeepForServer(scene, placement, area);
    // Only a look that was already kept goes to the server. When Show declines, the code falls
    // through and the kept pixels are copied into the surface without scaling them again.
    if (kept && kept->Again && FServer->Show(*kept)) {
      served = true;
      continue;
    }
    ScaleIntoSurface(surface, scene, area, 1, kept ? kept->Pixels : nullptr);
    sent.push_back(SdlRect(area));
  }
  // The rectangles drawn into the surface go out in one call; areas the server has shown are not
  // among them.
  if (!sent.empty())
    SDL_UpdateWindowSurfaceRects(FWindow, sent.data(), static_cast<int>(sent.size()));
  if (served) FServer->Flush();
}

TBitmap32 TSceneView::Screenshot(const TBitmap32& scene) {
  if (FRenderer) {
    const TPoint output = OutputSize();
    TBitmap32 shot(output.X, output.Y);
    // The texture still holds the last uploads, and drawing it again fills the back buffer that is
    // read below.
    RenderTexture();
    if (SDL_RenderReadPixels(FRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.Bits(),
                             output.X * 4) != 0)
      ThrowSdlError("cannot read the window back");
    return shot;
  }
  // Areas shown through the server left the surface's own pixels old, so the whole picture is
  // drawn again before it is read.
  ShowAll(scene);
  SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
  if (!surface) ThrowSdlError("cannot read the window back");
  TBitmap32 shot(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                    surface->pitch, SDL_PIXELFORMAT_ARGB8888, shot.Bits(), surface->w * 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return shot;
}
