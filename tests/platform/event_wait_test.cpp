// The loop's wait for events, on SDL's dummy video driver with a pipe standing for the X
// connection: what is pending comes at once, a quiet connection lets the time run out, a signal
// cuts the wait short.
#include "platform/event_wait.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "tests/support/dummy_video_fixture.h"
#include "tests/support/sdl_events.h"

namespace {

class EventWaitTest : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(pipe(Pipe), 0);
  }
  void TearDown() override {
    for (int end : Pipe)
      if (end >= 0) close(end);
    AppWindowTest::TearDown();
  }
  int Pipe[2] = {-1, -1};
};

struct WaitCase {
  const char* Name;
  bool OnConnection;  // else through SDL's own wait
  bool Pending;
  int TimeoutMs;
  bool Quiet;
};

TEST_F(EventWaitTest, PendingEventsComeAtOnceAndAQuietConnectionLetsTheTimeRunOut) {
  // A wait that slept before looking would let a minute run out and report nothing.
  const WaitCase cases[] = {
      {"pending, on the connection", true, true, 60000, false},
      {"pending, through SDL", false, true, 60000, false},
      {"nothing, on the connection", true, false, 5, true},
      {"nothing, through SDL", false, false, 5, false},
  };
  for (const WaitCase& c : cases) {
    TEventWait wait(c.OnConnection ? Pipe[0] : -1);
    if (c.Pending) {
      SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a);
      ASSERT_EQ(SDL_PushEvent(&key), 1);
    }
    SDL_Event event{};
    EXPECT_EQ(wait.Next(event, c.TimeoutMs), c.Pending) << c.Name;
    if (c.Pending) {
      EXPECT_EQ(event.type, static_cast<Uint32>(SDL_KEYDOWN)) << c.Name;
    }
    EXPECT_EQ(wait.TakeQuiet(), c.Quiet) << c.Name;
    EXPECT_FALSE(wait.TakeQuiet()) << c.Name << ": asked twice";
  }
}

extern "C" void IgnoreSignal(int) {}

TEST_F(EventWaitTest, ASignalEndsTheWaitOnTheConnection) {
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  // Signalled until the wait has ended, so that a signal before the sleep cannot leave it asleep.
  std::atomic<bool> ended = false;
  const pthread_t waiter = pthread_self();
  std::thread signaller([&] {
    while (!ended) {
      pthread_kill(waiter, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  TEventWait wait(Pipe[0]);
  SDL_Event event{};
  constexpr int kMinuteMs = 60000;
  const Uint64 start = SDL_GetTicks64();
  EXPECT_FALSE(wait.Next(event, kMinuteMs));
  // Not a speed check: only whether the signal, rather than the minute, ended the wait.
  EXPECT_LT(SDL_GetTicks64() - start, static_cast<Uint64>(kMinuteMs));
  ended = true;
  signaller.join();
  sigaction(SIGUSR1, &before, nullptr);
}

}  // namespace
