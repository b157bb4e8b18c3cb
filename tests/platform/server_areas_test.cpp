// Looks kept in the X server, read back from a real window: run under an X server (Xvfb).
// The test framework comes before Xlib, whose macros (None among them) would clash with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/server_areas.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

class ServerAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Window = SDL_CreateWindow("server areas", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(Window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(Window, &info));
    XDisplay = info.info.x11.display;
    XWindow = info.info.x11.window;
  }
  void TearDown() override {
    if (Window) SDL_DestroyWindow(Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The window's pixels of `area` as 0xRRGGBB, row after row.
  std::vector<std::uint32_t> Shown(const TRect& area) const {
    XSync(XDisplay, False);
    XImage* image = XGetImage(XDisplay, XWindow, area.Left, area.Top,
                              static_cast<unsigned>(area.Width()),
                              static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> pixels;
    if (!image) return pixels;
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x)
        pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
  }

  SDL_Window* Window = nullptr;
  Display* XDisplay = nullptr;
  ::Window XWindow = 0;
};

// A look of `area` in one colour with a diagonal of another, so that rows and columns count.
std::vector<std::uint32_t> Look(const TRect& area, std::uint32_t colour) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.Width()) * area.Height(), colour);
  for (int k = 0; k < std::min(area.Width(), area.Height()); ++k)
    pixels[static_cast<std::size_t>(k) * area.Width() + k] = colour ^ 0xFFFFFFu;
  return pixels;
}

// Each look is sent once and copied inside the server afterwards; one that was let go to make
// room for others is sent again when it comes back.
TEST_F(ServerAreas, EachLookShowsItsPixelsWhetherSentOrCopied) {
  TServerAreas server(Window);
  ASSERT_TRUE(server.Usable());
  const TRect line{5, 7, 45, 19}, other{0, 30, 8, 34};
  const std::vector<std::uint32_t> dim = Look(line, 0x203040), bright = Look(line, 0xE0C0A0);
  const std::uint64_t sequence[] = {1, 2, 1, 2, 1};
  for (const std::uint64_t serial : sequence) {
    const std::vector<std::uint32_t>& look = serial == 1 ? dim : bright;
    ASSERT_TRUE(server.Show({line, look.data(), serial}));
    server.Flush();
    EXPECT_EQ(Shown(line), look) << "look " << serial;
  }

  const std::vector<std::uint32_t> filler = Look(other, 0x00FF00);
  for (std::uint64_t serial = 10; serial < 60; ++serial)
    ASSERT_TRUE(server.Show({other, filler.data(), serial}));
  ASSERT_TRUE(server.Show({line, bright.data(), 2}));
  EXPECT_EQ(Shown(line), bright) << "sent again after it was let go";
  EXPECT_EQ(Shown(other), filler);
}

}  // namespace
