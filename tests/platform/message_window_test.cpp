// The game's own message box: text wrapped to the room it has, the box centred on its owner and
// kept on the display, and its loop ending on a close request or a termination signal (on SDL's
// dummy video driver).
#include "platform/message_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/fonts.h"

namespace {

TFont BoxFont() {
  TFont font;
  font.Height = 15;
  return font;
}

TEST(MessageBoxText, WrapsAtBreaksThenWordsThenInsideLongWords) {
  const TFont font = BoxFont();
  const int room = TextWidth(font, "the quick brown");
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", "the quick", {"the quick"}},
      {"line breaks kept", "one\r\ntwo\n\nthree", {"one", "two", "", "three"}},
      {"between words", "the quick brown fox jumps", {"the quick brown", "fox jumps"}},
      {"a long word cut", std::string(60, 'x'), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = WrapMessageText(c.text, font, room, 50);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
    }
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(TextWidth(font, line), room) << line;
      joined += line;
    }
    if (c.lines.empty()) {
      EXPECT_EQ(joined, c.text);
    }
  }
}

TEST(MessageBoxText, TooManyLinesEndInAnEllipsis) {
  const TFont font = BoxFont();
  std::string text;
  for (int k = 0; k < 40; ++k) text += "line " + std::to_string(k) + "\n";
  const std::vector<std::string> lines = WrapMessageText(text, font, 200, 5);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "line 3");
  EXPECT_EQ(lines[4], "line 4...");
}

TEST(MessageBoxPlace, CentredOnTheOwnerAndKeptOnTheDisplay) {
  const TRect display{0, 0, 1024, 768};
  const struct {
    TRect owner;
    TPoint at;
  } cases[] = {
      {{100, 50, 900, 650}, {300, 250}},     // centred on the game's window
      {{}, {312, 284}},                      // no window yet: centred on the display
      {{800, 600, 1600, 1200}, {624, 568}},  // a window mostly off the display
      {{-900, -700, -100, -100}, {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceMessageBox(c.owner, 400, 200, display), c.at);
}

class MessageBoxLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    FSession = std::make_unique<TSdlSession>();
  }
  void TearDown() override { FSession.reset(); }
  std::unique_ptr<TSdlSession> FSession;
};

// The close requests of the game's window waiting in the queue after the box.
int QueuedCloseRequests(Uint32 window) {
  int count = 0;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    count += event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == window;
  }
  return count;
}

TEST_F(MessageBoxLoop, CloseRequestsEndTheBoxAndGoBackToTheGame) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(RunMessageWindow(TMessageIcon::Error, "Tessaline", "a quit request"));

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = 4242;  // the game's window
  SDL_PushEvent(&close);
  EXPECT_TRUE(RunMessageWindow(TMessageIcon::Warning, "Tessaline", "the game's close button"));
  EXPECT_EQ(QueuedCloseRequests(4242), 1);
}

TEST_F(MessageBoxLoop, TerminationSignalEndsTheBoxAndStaysForTheGame) {
  struct sigaction saved {};
  sigaction(SIGTERM, nullptr, &saved);
  CatchTerminationSignals();
  std::raise(SIGTERM);
  EXPECT_TRUE(TerminationRequested());
  EXPECT_TRUE(RunMessageWindow(TMessageIcon::Error, "Tessaline", "a signal"));
  EXPECT_TRUE(TerminationRequested());
  sigaction(SIGTERM, &saved, nullptr);
}

}  // namespace
