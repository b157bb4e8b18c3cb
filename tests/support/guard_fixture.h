// Shared by the tests of the error guard and of the window: message boxes recorded, not shown.
#pragma once

#include <gtest/gtest.h>

#include "platform/message_box.h"

class AppGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordMessageBoxes(true);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    ClearRecordedMessageBoxes();
    RecordMessageBoxes(false);
  }
};
