// The error guard of the loop: errors shown in a message box (their UTF-8 converted once), the
// caller going on.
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
      // Messages are UTF-8, the box's text Windows-1252: converted once, and what the code page
      // lacks shown as "?".
      {[] { throw EFileOpenError("cannot open 'K\u00F6nig.hi'"); }, false,
       "cannot open 'K\xF6nig.hi'"},
      {[] { throw EFileOpenError("cannot open '\u4E2D.hi'"); }, false, "cannot open '?.hi'"},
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
