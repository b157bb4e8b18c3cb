// The shipped menu scripts carry the codes the page actions answer to, and what the start
// actions write fits the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "controls/label.h"
#include "render/previews.h"
#include "tests/support/pages_fixture.h"

namespace {

// ---- The shipped scripts carry the codes the actions answer to.

class PagesShippedTest : public PagesTest {
 public:
  static void SetUpTestSuite() {
    PagePanelTest::SetUpTestSuite();
    for (const char* script :
         {"1.txt", "1-L1.txt", "2.txt", "2-L1.txt", "10.txt", "10-L1.txt", "11.txt", "11-L1.txt"}) {
      std::filesystem::copy_file(std::filesystem::path(TESSALINE_DATA_FOLDER) / "Menu" / script,
                                 Folder() / "Menu" / script,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
};

TEST_F(PagesShippedTest, NewGameAndOptionsPagesWork) {
  for (const std::uint8_t language : {0, 1}) {
    SCOPED_TRACE(int(language));
    LanguageNumber = language;
    LoadTexts(false);
    Toggles.clear();
    Open(2);
    Pick(P().ListBox1, "Butterfly");
    Tick(P().CheckRadioBox3);
    Tick(P().CheckRadioBox8);
    Tick(P().CheckRadioBox11);
    Press(1);
    EXPECT_EQ(Game.LayoutName, "Butterfly");
    EXPECT_EQ(Game.VariantCode, 14);
    EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
    EXPECT_EQ(Toggles, std::vector<bool>{false});

    Open(10);
    Pick(P().ListBox2, language == 0 ? "Teak" : "Sand");
    Press(2);
    Press(1);
    EXPECT_EQ(Game.BoardName, language == 0 ? "Teak" : "Sand");
    EXPECT_EQ(Game.TileStyle, language == 0 ? 1 : 2);
  }
}

// The label's caption, line by line in its font, inside the label.
void ExpectFits(const TbsSkinStdLabel& label) {
  TStringList lines;
  lines.SetText(label.Caption());
  for (const std::string& line : lines.Lines) {
    EXPECT_LE(TextWidth(label.DrawFont(), line), label.Width()) << line;
  }
  EXPECT_LE(lines.Count() * LineHeight(label.DrawFont()), label.Height()) << label.Caption();
}

// What the start actions write into the shipped pages fits their labels in both languages: the
// information text, and the summaries of the main and new-game pages with and without a record.
// Each line of a summary shows one setting, so every variant once, each with one of the kinds of
// help in turn, gives every line its every value.
TEST_F(PagesShippedTest, WhatTheStartActionsWriteFitsTheLabels) {
  for (const std::uint8_t language : {0, 1}) {
    LanguageNumber = language;
    LoadTexts(false);
    Open(11);
    ExpectFits(P().Label1);
    for (std::uint8_t variant = 0; variant < kVariants; ++variant) {
      for (const bool held : {false, true}) {
        const int assist = variant % kAssistModes;
        SCOPED_TRACE("language " + std::to_string(language) + " variant " +
                     std::to_string(variant) + " help " + std::to_string(assist) +
                     (held ? " with a record" : ""));
        std::filesystem::remove_all(Folder() / "HiScore");
        if (held) WriteRecord("Traditional", variant, assist, 65535, "Alexandra Smith");
        Game.VariantCode = variant;
        ApplyVariant();
        Game.ShowPlayableTiles = assist == 2;
        Game.ShowFreeTiles = assist == 1;
        ApplyAssistMode();
        LoadRecords("Traditional", true);
        Open(1);
        ExpectFits(P().Label3);
        // The new-game page shows the record alone, under the tile count.
        if (variant == 0) {
          Open(2);
          ExpectFits(P().Label5);
        }
      }
    }
  }
}
}  // namespace
