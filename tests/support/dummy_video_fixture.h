// Shared by the tests of the window and of the loop's wait: SDL's dummy video driver started for
// each test (skipped where SDL has no video), message boxes recorded, no event left over.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/app_window.h"
#include "platform/errors.h"
#include "tests/support/guard_fixture.h"

class AppWindowTest : public AppGuard {
 protected:
  void SetUp() override {
    AppGuard::SetUp();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    try {
      Session = std::make_unique<TSdlSession>();
    } catch (const EPlatformError& error) {
      GTEST_SKIP() << "no SDL video: " << error.what();
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    Session.reset();
    AppGuard::TearDown();
  }

  std::unique_ptr<TSdlSession> Session;
};
