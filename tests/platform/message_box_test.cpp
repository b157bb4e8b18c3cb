// The error guard of the loop: errors shown in a message box, the caller going on.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/errors.h"
#include "tests/support/guard_fixture.h"

namespace {

// ---- The error guard.

TEST_F(AppGuard, ErrorsAreShownAndTheCallerGoesOn) {
  const struct {
    std::function<void()> Action;
    bool Completed;
    const char* Shown;
  } cases[] = {
      {[] {}, true, nullptr},
      {[] { throw EFileOpenError("cannot open GAME.CFG"); }, false, "cannot open GAME.CFG"},
      {[] { throw ERangeError("Score out of range: 70000"); }, false, "Score out of range: 70000"},
      {[] { throw std::runtime_error("vector too long"); }, false, "vector too long"},
  };
  for (const auto& c : cases) {
    ClearRecordedMessageBoxes();
    EXPECT_EQ(RunGuarded(c.Action), c.Completed);
    if (!c.Shown) {
      EXPECT_TRUE(RecordedMessageBoxes().empty());
      continue;
    }
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].Icon, TMessageIcon::Error);
    EXPECT_EQ(RecordedMessageBoxes()[0].Title, "Tessaline");
    EXPECT_EQ(RecordedMessageBoxes()[0].Text, c.Shown);
  }
  EXPECT_THROW(RunGuarded([] { throw 3; }), int);
}

}  // namespace
