// Shared by the tests of the pages and of the shipped scripts: the real panel over a copy of the
// built data folder, and a record table written for one variant.
#pragma once

#include <string>

#include "tests/support/page_fixture.h"

namespace {

// A record table of the layout in which only (variant, assist) holds a record.
inline void WriteRecord(const std::string& layout, int variant, int assist, int score,
                        const std::string& name) {
  TStringList lines;
  for (int v = 0; v < kVariants; ++v) {
    for (int m = 0; m < kAssistModes; ++m) {
      const bool held = v == variant && m == assist;
      lines.Add(held ? std::to_string(score) : "0");
      lines.Add(held ? name : "");
    }
  }
  SaveScrambledList("HiScore\\" + layout + ".hi", DataFileSeed, lines);
}

class PagesTest : public PagePanelTest {
 protected:
  TMenuPanel& P() { return *Panel; }
};

}  // namespace
