// The pages as a player uses them, on the real panel over a copy of the built data folder: a
// game started from the new-game page, favourites, the records shown, the main menu's summary,
// the name entry, the information, assistance and quit pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "controls/check_radio_box.h"
#include "render/previews.h"
#include "tests/support/pages_fixture.h"

namespace {

// ---- Starting a game from the new-game page.

struct StartCase {
  // Becomes the test's name suffix, so it must be unique and hold nothing but letters, digits and
  // underscores.
  const char* name;
  std::vector<int> boxes;  // ticked on the page
  // The codes used in these tests fit level + 3 * mode + 9 * rule, with level 0 to 2, mode 0
  // plain, 1 timed, 2 hidden faces, and rule 1 for sum of ten. Boxes 3, 8 and 11 give 2 + 3 + 9 =
  // 14; boxes 1, 9 and 11 give 0 + 6 + 9 = 15.
  std::uint8_t variant;
  bool timed, hidden, sumTen;
  // Box 4 gives 2 (playable tiles), box 5 gives 1 (free tiles) and box 6 gives 0 (no help).
  std::uint8_t assist;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it a failing case would show up as raw bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class PagesStartGame : public PagesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PagesStartGame, AnotherLayoutWithThePagesRulesStartsWithTheIntro) {
  const StartCase& c = GetParam();
  Game.ScreenMode = ModePaused;
  Game.GameClock = 90000;
  // Set beforehand so that the check after the start proves the start cleared it.
  MenuOpenedWhilePaused = true;
  Open(2);
  Pick(P().ListBox1, "Butterfly");
  // Read after the pick, when the preview holds Butterfly, and before the start, so the new game's
  // tile counts are compared with what the page showed.
  const std::uint16_t butterflyTiles = PreviewTileCount;
  // The boxes are looked up by component name, so 8 in a case ticks CheckRadioBox8.
  for (const int n : c.boxes) {
    Tick(*dynamic_cast<TbsSkinCheckRadioBox*>(
        Form.FindComponent("CheckRadioBox" + std::to_string(n))));
  }
  // Button 1 starts with the intro: the mode goes to ModeNewBoard and the animation is stamped
  // with the game clock, here 90000. Button 2, in the next test, leaves both alone.
  Press(1);
  EXPECT_EQ(Game.LayoutName, "Butterfly");
  EXPECT_EQ(Game.RecordsLayout, "Butterfly");
  EXPECT_EQ(Game.TileCount, butterflyTiles);
  EXPECT_EQ(Game.TilesLeft, butterflyTiles);
  EXPECT_EQ(Game.VariantCode, c.variant);
  EXPECT_EQ(Game.Timed(), c.timed);
  EXPECT_EQ(Game.HiddenFaces, c.hidden);
  EXPECT_EQ(Game.SumTen, c.sumTen);
  EXPECT_EQ(Game.AssistMode, c.assist);
  EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
  EXPECT_EQ(Game.AnimStartedAt, 90000u);
  EXPECT_FALSE(MenuOpenedWhilePaused);
  // The sequence closed the panel itself; the button's target is its own page.
  EXPECT_EQ(Toggles, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PagesStartGame,
    ::testing::Values(StartCase{"HardTimedSumTen", {3, 8, 11, 4}, 14, true, false, true, 2},
                      StartCase{
                          "EasyHiddenSumTenFreeTiles", {1, 9, 11, 5}, 15, false, true, true, 1},
                      StartCase{"MediumNoHelp", {2, 7, 10, 6}, 1, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesTest, DealWithoutIntroKeepsTheClockStampAndTheButtonClosesThePanel) {
  Game.ScreenMode = ModePaused;
  Game.GameClock = 5000;
  // A marker that differs from the clock's 5000, so a start that stamped the animation would be
  // noticed.
  Game.AnimStartedAt = 77;
  Open(2);
  Pick(P().ListBox1, "Butterfly");
  Tick(P().CheckRadioBox3);
  Press(2);
  EXPECT_EQ(Game.LayoutName, "Butterfly");
  // Box 3 stands for level 2, the hardest; the level is taken over by this start too, although the
  // intro is left out.
  EXPECT_EQ(Game.Level, 2);
  EXPECT_EQ(Game.AnimStartedAt, 77u);
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  // Exactly one entry: a second close request, or an opening one, would make the vectors differ.
  EXPECT_EQ(Toggles, std::vector<bool>{false});
}

TEST_F(PagesTest, SelectedLayoutWinsOverAFavouriteAndTheLayoutInPlayStays) {
  Favourites.Lines = {"Butterfly", "Castle"};
  // A layout selected in ListBox1 counts when it differs from the one in play. Traditional is in
  // play, so selecting it lets the favourite Castle through, while Arrow beats Castle. With
  // nothing selected in either list the game restarts on Traditional.
  struct Case {
    const char* layout;     // selected in ListBox1, or none
    const char* favourite;  // selected in ListBox2, or none
    const char* expected;
  } cases[] = {
      {"Arrow", "Castle", "Arrow"},
      {"Traditional", "Castle", "Castle"},
      {nullptr, "Butterfly", "Butterfly"},
      {nullptr, nullptr, "Traditional"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The previous case left its own layout in play, and the outcome depends on that layout, so it
    // is put back before the page opens.
    LoadLayout("Traditional");
    Open(2);
    // Index -1 clears the selection, which also removes whatever opening the page had selected.
    P().ListBox1.SetItemIndex(c.layout ? P().ListBox1.Items.IndexOf(c.layout) : -1);
    P().ListBox2.SetItemIndex(c.favourite ? P().ListBox2.Items.IndexOf(c.favourite) : -1);
    Press(2);
    EXPECT_EQ(Game.LayoutName, c.expected);
  }
}

TEST_F(PagesTest, MainMenuNewGameFromTheEndScreenResumesTheSound) {
  int resumed = 0;
  // The hook counts calls, so the test can tell one resume from none or several.
  PageHooks.ResumeSound = [&resumed] { ++resumed; };
  Game.ScreenMode = ModeGameOver;
  Open(1);
  Press(1);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
  EXPECT_EQ(Game.LayoutName, "Traditional");
  EXPECT_EQ(Toggles, std::vector<bool>{false});
}

// ---- Favourites.

TEST_F(PagesTest, AddAndRemoveFavourites) {
  Favourites.Lines = {"Castle"};
  Open(2);
  ASSERT_EQ(P().ListBox2.Items.Lines(), (std::vector<std::string>{"Castle"}));
  // The layout in play is no favourite here, so it is selected in the layouts list instead.
  EXPECT_EQ(P().ListBox1.ItemIndex(), P().ListBox1.Items.IndexOf("Traditional"));

  Pick(P().ListBox1, "Butterfly");
  Press(3);
  // Butterfly lands in front of Castle, and further down Castle returns behind Butterfly: the
  // shown list stays in alphabetical order wherever the new name comes from.
  EXPECT_EQ(P().ListBox2.Items.Lines(), (std::vector<std::string>{"Butterfly", "Castle"}));
  EXPECT_EQ(P().ListBox2.ItemIndex(), -1);
  EXPECT_TRUE(FavouritesChanged);
  // The page edits its own copy. The stored list keeps its old content until the back button
  // writes the copy over it.
  EXPECT_EQ(Favourites.Lines, std::vector<std::string>{"Castle"});

  // Already listed, in any letter case: nothing added, yet marked as changed.
  FavouritesChanged = false;
  P().ListBox1.SetItemIndex(P().ListBox1.Items.IndexOf("CASTLE"));
  Press(3);
  EXPECT_EQ(P().ListBox2.Items.Count(), 2u);
  EXPECT_TRUE(FavouritesChanged);

  // Removing selects the layout in the layouts list.
  FavouritesChanged = false;
  Pick(P().ListBox2, "Castle");
  // Button 4 removes the selected favourite. Its layout is then selected in ListBox1, which is
  // what lets button 3 add it again below without another pick.
  Press(4);
  EXPECT_EQ(P().ListBox2.Items.Lines(), std::vector<std::string>{"Butterfly"});
  EXPECT_EQ(P().ListBox1.ItemIndex(), P().ListBox1.Items.IndexOf("Castle"));
  EXPECT_TRUE(FavouritesChanged);

  // A removed favourite may come back before the list is stored.
  Press(3);
  EXPECT_EQ(P().ListBox2.Items.Lines(), (std::vector<std::string>{"Butterfly", "Castle"}));
  Press(0);  // back: the edits are stored
  EXPECT_EQ(Favourites.Lines, (std::vector<std::string>{"Butterfly", "Castle"}));
  // Storing the list also clears the changed mark.
  EXPECT_FALSE(FavouritesChanged);
}

TEST_F(PagesTest, LeavingByAnotherButtonDropsTheEdits) {
  Favourites.Lines = {"Castle"};
  Open(2);
  Pick(P().ListBox1, "Arrow");
  Press(3);
  // Button 5 leaves without storing and without clearing the mark. The edits are lost because
  // opening the page again fills ListBox2 from Favourites.Lines.
  Press(5);
  EXPECT_EQ(Favourites.Lines, std::vector<std::string>{"Castle"});
  EXPECT_TRUE(FavouritesChanged);
  Open(2);
  EXPECT_EQ(P().ListBox2.Items.Lines(), std::vector<std::string>{"Castle"});
}

TEST_F(PagesTest, FavouriteOfTheLayoutInPlayIsSelectedAndKeepsTheLayoutsListUnselected) {
  Favourites.Lines = {"Castle", "traditional"};
  Open(2);
  // The favourite is written in lower case while the layout in play is Traditional, so the match
  // ignores letter case.
  EXPECT_EQ(P().ListBox2.ItemIndex(), P().ListBox2.Items.IndexOf("traditional"));
  EXPECT_EQ(P().ListBox1.ItemIndex(), -1);
}

TEST_F(PagesTest, PickedLayoutWithoutItsFileLeavesTheList) {
  // A name that would leave the data folder is no layout either.
  Favourites.Lines = {"Castle", "Gone", "..\\..\\Outside"};
  Open(2);
  // The tile count of the layout shown on opening; a failed pick must leave this preview as it
  // was.
  const std::uint16_t shownTiles = PreviewTileCount;
  // Picking is what exposes a missing layout: the entry is dropped from the shown list, while
  // Castle, the preview and the layout in play stay.
  for (const char* name : {"Gone", "..\\..\\Outside"}) {
    Pick(P().ListBox2, name);
    EXPECT_LT(P().ListBox2.Items.IndexOf(name), 0) << name;
  }
  EXPECT_EQ(P().ListBox2.Items.Lines(), std::vector<std::string>{"Castle"});
  EXPECT_EQ(PreviewTileCount, shownTiles);
  EXPECT_EQ(Game.LayoutName, "Traditional");
}

// ---- Records and summaries.

TEST_F(PagesTest, RecordOfAChosenLayoutFollowsTheHelpBoxes) {
  // A record belongs to a layout, a variant and an assistance mode. This one is for variant 0
  // (easy, plain, same kind) with assistance 1.
  WriteRecord("Butterfly", 0, 1, 1520, "Bea");
  // Set before the page opens so that it starts on the easy level, the one the record belongs to.
  Game.Level = 0;
  Open(2);
  Pick(P().ListBox1, "Butterfly");
  const std::string tiles = "Tiles: " + std::to_string(PreviewTileCount) + "\r\n";
  // The start action left the playable-tiles box ticked: assistance 2 has no record.
  EXPECT_EQ(P().Label5.Caption(), tiles + "No record yet for this variant.");
  EXPECT_EQ(P().ListBox2.ItemIndex(), -1);
  Tick(P().CheckRadioBox5);
  // The help box moves the viewed assistance from 2 to 1, which now matches the record, so the
  // caption changes at once.
  EXPECT_EQ(Game.RecordViewAssist, 1);
  EXPECT_EQ(P().Label5.Caption(), tiles + "Record: 1520 by Bea");
  // Box 2 switches the view to the medium level, variant 1, for which nothing was written.
  Tick(P().CheckRadioBox2);
  EXPECT_EQ(P().Label5.Caption(), tiles + "No record yet for this variant.");
  // The settings in force change only with a start.
  EXPECT_EQ(Game.Level, 0);
  EXPECT_EQ(Game.AssistMode, 2);
}

TEST_F(PagesTest, MainMenuShowsTheGameInForce) {
  WriteRecord("Traditional", 14, 1, 2210, "Cy");
  Game.VariantCode = 14;
  // Unpacks the code into the separate settings: 14 = 2 + 3 * 1 + 9 * 1, so hard, timed and sum of
  // ten.
  ApplyVariant();
  Game.ShowPlayableTiles = false;
  Game.ShowFreeTiles = true;
  // Combines the two flags into one mode: free tiles alone give 1, the mode the record above was
  // written for.
  ApplyAssistMode();
  LoadRecords("Traditional", true);
  Open(1);
  const std::string tiles = "Tiles: " + std::to_string(Game.TileCount) + "\r\n";
  EXPECT_EQ(P().Label3.Caption(), tiles +
                                      "Level: Hard\r\nHelp: Free tiles marked\r\nMode: Timed\r\n"
                                      "Rule: Sum of ten\r\n\r\nRecord: 2210\r\nby Cy");
  EXPECT_EQ(P().Label1.Caption(), "Ann");
  EXPECT_EQ(MenuState.NameBuffer, "Ann");
  EXPECT_TRUE(MenuState.NameEntryEnabled);
  EXPECT_EQ(PreviewTileCount, Game.TileCount);

  // 6 = 0 + 3 * 2 + 9 * 0, so easy, hidden faces and same kind. With both help flags off as well,
  // no record matches and the caption says so.
  Game.VariantCode = 6;
  ApplyVariant();
  Game.ShowFreeTiles = false;
  ApplyAssistMode();
  Open(1);
  EXPECT_EQ(P().Label3.Caption(), tiles +
                                      "Level: Easy\r\nHelp: None\r\nMode: Hidden faces\r\n"
                                      "Rule: Same kind\r\n\r\nNo record yet for this variant.");
}

// ---- The name.

TEST_F(PagesTest, NameEntryPageTakesTheTypedNameTrimmed) {
  // Line breaks are removed even inside the name, spaces only at its ends, and a name that is
  // blank after that becomes John Doe.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"  Dora  ", "Dora"},
      {"   ", "John Doe"},
      {"", "John Doe"},
      {"Ed\r\nna", "Edna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open(98);
    // Opening the page empties the name, so a blank entry has no earlier name to return to and
    // needs the default. The main menu, in the next test, keeps the old name instead.
    EXPECT_TRUE(Game.PlayerName.empty());
    EXPECT_TRUE(MenuState.NameEditing);
    MenuState.NameBuffer = c.typed;
    Press(0);
    EXPECT_EQ(Game.PlayerName, c.stored);
  }
}

TEST_F(PagesTest, LeavingTheMainMenuTakesATypedNameUnlessBlank) {
  Open(1);
  MenuState.NameBuffer = "  Flo ";
  Press(2);  // back to the game
  EXPECT_EQ(Game.PlayerName, "Flo");
  Open(1);
  MenuState.NameBuffer = "   ";
  // Flo was taken over by the first visit, so a buffer of spaces leaves that name in force.
  Press(2);
  EXPECT_EQ(Game.PlayerName, "Flo");
}

// ---- The other pages.

TEST_F(PagesTest, InformationPageShowsTheManualAndTheInformationText) {
  int printed = 0;
  PageHooks.PrintManual = [&printed] { ++printed; };
  for (const std::uint8_t language : {0, 1}) {
    LanguageNumber = language;
    // The language number only chooses the file; the table has to be loaded again before the page
    // shows the other language.
    LoadTexts(false);
    Open(11);
    // In the manual's own test the blank line, the heading and the sound credit make up three
    // lines, so more than three means that the manual's text is there too.
    EXPECT_GT(P().RichEdit1.Lines.Count(), 3u);
    EXPECT_EQ(P().Label1.Caption(), InfoText());
  }
  Press(2);
  EXPECT_EQ(printed, 1);
}

TEST_F(PagesTest, AssistancePageSwitchesPlayableTilesOff) {
  Game.ShowFreeTiles = true;
  // 4 = 1 + 3 * 1, medium and timed. Level and mode are not set here, so the checks at the end
  // show that the button applies the variant as well as the help.
  Game.VariantCode = 4;
  Open(97);
  Press(1);
  EXPECT_FALSE(Game.ShowPlayableTiles);
  EXPECT_TRUE(Game.ShowFreeTiles);
  // With playable tiles off and free tiles still on, the combined mode is 1.
  EXPECT_EQ(Game.AssistMode, 1);
  EXPECT_EQ(Game.Level, 1);
  EXPECT_TRUE(Game.Timed());
}

TEST_F(PagesTest, QuitPageShutsDown) {
  int shutDowns = 0;
  // The counter takes the hook's place, so the request to shut down can be checked while the test
  // goes on.
  PageHooks.ShutDown = [&shutDowns] { ++shutDowns; };
  Open(99);
  Press(1);
  EXPECT_EQ(shutDowns, 1);
}

}  // namespace
