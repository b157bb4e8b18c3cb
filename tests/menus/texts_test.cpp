// The text table with its language fallback, the information text's exact caption and the
// manual with the sound system's credit appended.
#include "menus/texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/skin_form.h"
#include "menus/menu_panel.h"
#include "platform/errors.h"
#include "tests/support/menu_fixture.h"

namespace {

class MenuTextsTest : public MenuFolderTest {};

TEST_F(MenuTextsTest, TableComesFromTheLanguageFileElseTheFallback) {
  // Startup reads SPLASH, otherwise GAME. The file with the language number in its name comes
  // first, then the one without. Language 0 follows the same rule, so GAME0.txt beats GAME.txt,
  // and a GAME1.txt never serves a startup load.
  const struct {
    bool startup;
    std::uint8_t language;
    std::vector<std::string> files;
    const char* text0;
  } cases[] = {
      {false, 1, {"Langs\\GAME.txt"}, "Langs\\GAME.txt"},
      {false, 1, {"Langs\\GAME.txt", "Langs\\GAME1.txt"}, "Langs\\GAME1.txt"},
      {false, 0, {"Langs\\GAME.txt", "Langs\\GAME1.txt"}, "Langs\\GAME.txt"},
      {false, 0, {"Langs\\GAME0.txt", "Langs\\GAME.txt"}, "Langs\\GAME0.txt"},
      {true,
       1,
       {"Langs\\SPLASH.txt", "Langs\\SPLASH1.txt", "Langs\\GAME1.txt"},
       "Langs\\SPLASH1.txt"},
      {true, 1, {"Langs\\SPLASH.txt", "Langs\\GAME1.txt"}, "Langs\\SPLASH.txt"},
  };
  for (const auto& c : cases) {
    // Files left from the case before could win over the ones this case is about.
    std::filesystem::remove_all(Folder / "Langs");
    // The first line of a file is its own path, so text 0 tells which file was read.
    for (const std::string& file : c.files) WriteLines(file, {file, "second"});
    LanguageNumber = c.language;
    LoadTexts(c.startup);
    EXPECT_EQ(TextLine(0), c.text0);
    EXPECT_EQ(TextLine(1), "second");
  }
}

TEST_F(MenuTextsTest, MissingFallbackIsAFileOpenErrorAndKeepsTheTable) {
  WriteLines("Langs\\GAME.txt", {"kept"});
  LoadTexts(false);
  LanguageNumber = 1;
  // Neither SPLASH1.txt nor SPLASH.txt exists. The GAME.txt on disk does not help, and the failed
  // load must not touch the table already in use.
  EXPECT_THROW(LoadTexts(true), EFileOpenError);
  EXPECT_EQ(TextLine(0), "kept");
}

TEST_F(MenuTextsTest, LoadingReplacesTheWholeTableAndLinesBeyondItAreErrors) {
  WriteLines("Langs\\GAME.txt", {"a", "b", "c"});
  WriteLines("Langs\\SPLASH.txt", {"only"});
  LoadTexts(false);
  EXPECT_EQ(TextLine(2), "c");
  // Going from three lines to one shows that nothing of the longer table is left behind.
  LoadTexts(true);
  EXPECT_EQ(TextLine(0), "only");
  try {
    TextLine(1);
    ADD_FAILURE() << "no error past the end";
  } catch (const EListIndexError& e) {
    EXPECT_STREQ(
        e.what(),
        "Langs\\SPLASH.txt, line 2: the game needs this text, but the file has only 1 lines");
  }
}

class MenuPanelTextsTest : public MenuTextsTest {
 protected:
  void SetUp() override {
    // The base sets up the folder first, since the text file below is written into it.
    MenuTextsTest::SetUp();
    Panel = std::make_unique<TMenuPanel>(Form);
    // 23 entries make index 22 the last one, the text that ends the information caption. The
    // filler would show up in the caption if another index were read.
    std::vector<std::string> texts(23, "unused");
    texts[22] = "Thanks for playing";
    WriteLines("Langs\\GAME.txt", texts);
    LoadTexts(false);
  }
  void TearDown() override {
    // The panel was built on Form and goes first, before the base class clears up.
    Panel.reset();
    MenuTextsTest::TearDown();
  }
  TSkinForm Form;
  // Declared after Form, so it would also be destroyed before it.
  std::unique_ptr<TMenuPanel> Panel;
};

TEST_F(MenuPanelTextsTest, InformationTextCaption) {
  // The version is joined directly to the first line, so a space between them has to come from the
  // file, as in "Tessaline ". Further lines follow, then a blank line and the thanks. An empty
  // file gives the version and the thanks with no blank line between.
  const struct {
    std::vector<std::string> info;
    const char* caption;
  } cases[] = {
      {{"X"}, "XVersion 1.10d\r\n\r\nThanks for playing"},
      {{}, "Version 1.10d\r\nThanks for playing"},
      {{"Tessaline ", "Line two"}, "Tessaline Version 1.10d\r\nLine two\r\n\r\nThanks for playing"},
  };
  for (const auto& c : cases) {
    WriteLines("Info\\info.txt", c.info);
    ShowInfoText();
    EXPECT_EQ(Panel->Label1.Caption(), c.caption);
  }
}

TEST_F(MenuPanelTextsTest, InformationTextOfTheLanguage) {
  WriteLines("Info\\info.txt", {"English "});
  WriteLines("Info\\info1.txt", {"Deutsch "});
  LanguageNumber = 1;
  ShowInfoText();
  EXPECT_EQ(Panel->Label1.Caption(), "Deutsch Version 1.10d\r\n\r\nThanks for playing");
  // Language 0 now has neither a numbered file nor the plain one; info1.txt belongs to language 1
  // and is not used instead.
  std::filesystem::remove(Folder / "Info" / "info.txt");
  LanguageNumber = 0;
  EXPECT_THROW(ShowInfoText(), EFileOpenError);
}

TEST_F(MenuPanelTextsTest, InformationTextNeedsTextTwentyTwo) {
  // Replaces the 23 lines from SetUp with a single one, so index 22 lies beyond the table although
  // the information file itself is fine.
  WriteLines("Langs\\GAME.txt", {"short"});
  LoadTexts(false);
  WriteLines("Info\\info.txt", {"X"});
  EXPECT_THROW(ShowInfoText(), EListIndexError);
}

TEST_F(MenuPanelTextsTest, ManualGetsTheSoundCreditAppended) {
  WriteLines("Info\\manual.rtf", {"{\\rtf1\\ansi {\\b Rules}\\par Take pairs.\\par}"});
  // Loading again replaces the content, credit included.
  for (int load = 0; load < 2; ++load) {
    LoadManual("Info\\manual.rtf");
    const TRichEditLines& lines = Panel->RichEdit1.Lines;
    // Two lines of the manual plus a blank one, the heading and the credit. On the second pass an
    // appending load would give more than five. The count is asserted because the lines are
    // indexed next.
    ASSERT_EQ(lines.Count(), 5u);
    EXPECT_EQ(lines[0], "Rules");
    EXPECT_EQ(lines[1], "Take pairs.");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Sound System:");
    EXPECT_EQ(lines[4], "SDL2_mixer by Sam Lantinga and the SDL community");
  }
  // The path is taken as given: manual.rtf exists, yet it does not stand in for the numbered file.
  EXPECT_THROW(LoadManual("Info\\manual1.rtf"), EFileOpenError);
}

}  // namespace
