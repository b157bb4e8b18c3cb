// The main window's way to the screen: a GPU renderer's texture where a hardware driver backs
// it, otherwise the window's own pixels, scaled here; either way only the changed parts travel.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/scene_output.h"
#include "platform/server_areas.h"

class TSceneView {
 public:
  // A resizable window of the given size, hidden; EPlatformError when SDL cannot make it.
  TSceneView(const std::string& title, int width, int height);
  ~TSceneView();
  TSceneView(const TSceneView&) = delete;
  TSceneView& operator=(const TSceneView&) = delete;

  SDL_Window* Window() const { return FWindow; }
  // A GPU renderer draws (it may wait for the display), rather than the window's pixels.
  bool Accelerated() const { return FRenderer != nullptr; }
  bool Vsync() const { return FVsync; }

  // The whole window: the bars in the board's colour and the scene as placed.
  void ShowAll(const TBitmap32& scene);
  // Only the changed scene rectangles (the bars stay as they are).
  void ShowChanged(const TBitmap32& scene, const std::vector<TRect>& changed);
  // Where the scene lies now, in output pixels, for the window's present size.
  TScenePlacement Placement() const;
  TPoint OutputSize() const;
  // The whole window drawn again and read back, bars included.
  TBitmap32 Screenshot(const TBitmap32& scene);

 private:
  void OpenRenderer();
  void UploadRect(const TBitmap32& scene, const TRect& rect);
  void RenderTexture();
  // Where the X server holds pictures: `area` kept for the next time its pixels come back.
  std::optional<TScaledAreas::TKeptArea> KeepForServer(const TBitmap32& scene,
                                                      const TScenePlacement& placement,
                                                      const TRect& area);
  // `area` of the scaled scene into the window's pixels: from `kept` when given.
  void ScaleIntoSurface(SDL_Surface* surface, const TBitmap32& scene, const TRect& area,
                        int bands = 1, const std::uint32_t* kept = nullptr);

  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FTexture = nullptr;
  bool FVsync = false;
  TColor32 FBars = 0xFF000000u;
  std::vector<std::uint32_t> FConvert;  // scaled pixels for a window of another pixel format
  TScaledAreas FScaled;
  std::unique_ptr<TServerAreas> FServer;  // without a GPU, on an X server
};
