// Shared fixture of the page tests: a copy of the built data folder, the real panel with the page
// actions installed, the game's assets loaded, sound on the recording backend, and small scripts
// of the pages it drives (placed by the action codes and control names the pages rely on).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/list_box.h"
#include "controls/skin_form.h"
#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/options_page.h"
#include "menus/page_actions.h"
#include "menus/texts.h"
#include "platform/audio_recorder.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/string_list.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/previews.h"
#include "render/scenes.h"
#include "sound/effects_music.h"
#include "sound/u_Q7Sound.h"
#include "tests/support/program_state.h"

#ifndef TESSALINE_DATA_FOLDER
#error "TESSALINE_DATA_FOLDER must name the built data folder"
#endif

using Lines = std::vector<std::string>;

// The left list is taken by value, so a chain of + grows a copy and leaves its operands, such as
// kPageImage, unchanged. Lines is only an alias of a std::vector, so argument-dependent lookup
// won't find this operator: a namespace with an operator+ of its own would hide it.
inline Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The values carry no names, so a line's place in the section is all that identifies it. The same
// holds for the section helpers below: a value added or dropped shifts all those after it.
inline Lines PageSettings(const std::string& caption, const std::string& picture) {
  return {"[SETTINGS]", caption, "0", "21", picture, "-1", "-1", "0", "0", "0"};
}

inline Lines PageButton(int number, int tag, int top) {
  return {"[BUTTON" + std::to_string(number) + "]",
          "button",
          "Button",
          "10",
          "0",
          std::to_string(tag),
          "400",
          std::to_string(top),
          "150",
          "28",
          "-1",
          "-1",
          "",
          "0"};
}

// The group is the first value of the section and the tag the sixth; in the button section the tag
// is the fifth.
inline Lines PageBox(int number, int group, int tag, int top) {
  return {"[CHECKRADIOBOX" + std::to_string(number) + "]",
          std::to_string(group),
          "Box",
          "9",
          "0",
          "0",
          std::to_string(tag),
          "220",
          std::to_string(top),
          "150",
          "18",
          "0",
          "-1",
          "-1",
          "",
          "0"};
}

inline Lines PageList(int number, int tag, int left) {
  return {"[LISTBOX" + std::to_string(number) + "]",
          "0",
          "9",
          "0",
          "18",
          std::to_string(tag),
          std::to_string(left),
          "30",
          "100",
          "200",
          "$00FFFFFF",
          "-1",
          "-1",
          "-1",
          "",
          "0"};
}

inline Lines PageLabel(int number, int top) {
  return {"[LABEL" + std::to_string(number) + "]",
          "0",
          "0",
          "9",
          "0",
          "10",
          std::to_string(top),
          "300",
          "60",
          "$00FFFFFF",
          "-1",
          "-1",
          "",
          "0"};
}

inline const Lines kPageImage = {"[IMAGE1]", "10", "240", "0", "0", "0",
                                 "-1",       "-1", "x",   "x", "",  "0"};

// New game: level, help, mode and rule rows; start 201, deal 2 (closes), add 203, remove 204,
// back 100, and 105, which leaves by another code.
inline Lines NewGameScript() {
  Lines s = PageSettings("New game", "NewGame.Q7G");
  // Boxes 1 to 3 form group 1, 4 to 6 group 2, 7 to 9 group 3, and 10 and 11 group 4. Each box's
  // tag equals its number.
  const int groups[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
  for (int n = 1; n <= 11; ++n) s = s + PageBox(n, groups[n - 1], n, 20 * n);
  s = s + PageList(1, 1, 10) + PageList(2, 2, 115) + PageLabel(5, 380) + kPageImage;
  // ButtonWithCode looks at the tag modulo 100, so these six answer to codes 1, 2, 3, 4, 0 and 5.
  // They must stay distinct, since the first match wins.
  const int tags[] = {201, 2, 203, 204, 100, 105};
  for (int n = 1; n <= 6; ++n) s = s + PageButton(n, tags[n - 1], 30 * n);
  return s + Lines{"[ACTION 1]"};
}

// Options: confirm 1001, cancel 1003, style 1002, leave 1004.
inline Lines OptionsScript() {
  Lines s = PageSettings("Options", "Options.Q7G");
  // Boxes 1 to 4 and box 10 carry group 0, boxes 5 to 7 group 1, and boxes 8 and 9 group 2.
  const int groups[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 0};
  for (int n = 1; n <= 10; ++n) s = s + PageBox(n, groups[n - 1], n, 20 * n);
  s = s + PageList(1, 1, 10) + PageList(2, 2, 115) + PageList(3, 3, 10) + PageLabel(3, 380) +
      kPageImage +
      Lines{"[TRACKBAR1]", "220", "250", "150", "24", "0", "255", "0", "-1", "-1", "", "0"};
  // Button 2 has code 3 and button 3 has code 2, so tests should find a button by its code, not by
  // its number.
  const int tags[] = {1001, 1003, 1002, 1004};
  for (int n = 1; n <= 4; ++n) s = s + PageButton(n, tags[n - 1], 30 * n);
  return s + Lines{"[ACTION 1]"};
}

inline Lines InfoScript() {
  return PageSettings("Information", "Info.Q7G") + PageLabel(1, 30) +
         Lines{"[RICHEDIT1]", "0", "9",         "0", "0", "10", "100", "300",
               "200",         "0", "$00FFFFFF", "x", "x", "-1", "-1"} +
         PageButton(1, 1102, 30) + Lines{"[ACTION 1]"};
}

// Page 97 gives the tag 9701, so the only button has action code 1 whatever the page.
inline Lines OneButtonScript(int page, const std::string& picture) {
  return PageSettings("Page", picture) + PageButton(1, page * 100 + 1, 30);
}

// Public: the tables of cases drive the page through these.
class PagePanelTest : public ::testing::Test {
 public:
  // Runs once per suite: the tests of a suite share one copy of the data folder, and files that
  // one test writes stay there for the next.
  static void SetUpTestSuite() {
    std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    // The name of a parameterized suite contains a slash, which would otherwise split the folder
    // name into nested folders.
    std::replace(suite.begin(), suite.end(), '/', '-');
    Folder() = std::filesystem::temp_directory_path() /
               ("tessaline-pages-" + std::to_string(::getpid()) + "-" + suite);
    // A folder left by an earlier process with the same id must go first, because the copy below
    // fails on files that already exist.
    std::filesystem::remove_all(Folder());
    std::filesystem::copy(TESSALINE_DATA_FOLDER, Folder(),
                          std::filesystem::copy_options::recursive);
    // Must precede the scripts, which are saved under names relative to the data folder, and
    // follow the copy, so that they end up in it.
    SetDataFolder(Folder());
    InstallScript(2, NewGameScript());
    InstallScript(10, OptionsScript());
    InstallScript(11, InfoScript());
    InstallScript(97, OneButtonScript(97, "Assist.Q7G"));
    InstallScript(99, OneButtonScript(99, "Quit.Q7G"));
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(Folder()); }

  void SetUp() override {
    SetDataFolder(Folder());
    // The folder outlives a single test, so scores saved by the previous one are removed here.
    std::filesystem::remove_all(Folder() / "HiScore");
    ResetProgramState();
    auto recorder = std::make_unique<TAudioRecorder>();
    // The pointer is taken before the move, which leaves recorder empty. The backend then owns the
    // object and Rec only borrows it.
    Rec = recorder.get();
    UseAudioBackend(std::move(recorder));
    StartSound();
    Panel = std::make_unique<TMenuPanel>(Form);
    InstallPageActions();
    // The hook captures this test object, so it may be called only while the test lives.
    MenuHooks.ToggleMenu = [this](bool nameEntry) { Toggles.push_back(nameEntry); };
    LoadTexts(false);
    FillCatalogue();
    Game.LayoutName = "Traditional";
    Game.TileSetName = "MahJongg";
    Game.BoardName = "Purple";
    Game.MusicName = "Autumn";
    Game.PlayerName = "Ann";
    // As the main window does: the preview box takes the size of PreviewBack.
    SizePreviewBox = [](int width, int height) { ::Image1.SetSize(width, height); };
    LoadLayout(Game.LayoutName);
    LoadTileSet(Game.TileSetName);
    LoadBoard(Game.BoardName);
    LoadEffectSet(Game.TileSetName, Game.BoardName);
    LoadMusic(Game.MusicName);
    ApplyVariant();
    ApplyAssistMode();
    InitDrawing();
    NewGame();
  }
  // The panel goes first, while Form still exists. Rec must not be used once the backend has been
  // replaced.
  void TearDown() override {
    Panel.reset();
    ResetProgramState();
    UseAudioBackend(nullptr);
  }

  // A single path serves all suites: each suite's setup overwrites it, which works because a test
  // process runs its suites one after another.
  static std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
  }

  // In both languages, so that a language switch keeps the same page.
  static void InstallScript(int page, const Lines& lines) {
    TStringList list;
    list.Lines = lines;
    for (const char* suffix : {".txt", "-L1.txt"}) {
      SaveScrambledList("Menu\\" + std::to_string(page) + suffix, DataFileSeed, list);
    }
  }

  // The catalogue as the shell builds it from the data folder.
  static void FillCatalogue() {
    AssetCatalogue.Clear();
    // Adds one kind of asset and returns the running total, not the number just added: with 3
    // tunes and 2 boards, MusicCount is 3 and BoardsEnd 5. The order of the four calls below
    // therefore fixes the section bounds.
    const auto section = [](const char* folder, const char* extension) {
      for (std::string name : ListDataFiles(folder, extension)) {
        // Cuts by length alone, so the listed name must still end in the extension: "Autumn.ogg"
        // has 10 characters and keeps 6.
        name.resize(name.size() - std::string(extension).size());
        AssetCatalogue.Add(name);
      }
      return static_cast<std::int32_t>(AssetCatalogue.Count());
    };
    MusicCount = section("Music", ".ogg");
    BoardsEnd = section("Boards", ".crd");
    TileSetsEnd = section("TileSets", ".crd");
    LayoutsEnd = section("LAYOUTS", ".lyb");
  }

  // The page opened the way the navigation opens it.
  static void Open(std::uint8_t page) {
    MenuState.CurrentMenu = page;
    BuildMenu(page);
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(MenuState.MenuReady) << "page " << int(page);
  }

  // The first shown button whose tag carries the action code.
  TbsSkinButton& ButtonWithCode(int code) {
    // Hidden buttons are passed over even if their tag matches. With page 2 open, code 3 finds the
    // tag 203.
    for (TbsSkinButton* b : {&Panel->Button1, &Panel->Button2, &Panel->Button3, &Panel->Button4,
                             &Panel->Button5, &Panel->Button6}) {
      if (b->Visible() && b->Tag % 100 == code) return *b;
    }
    // The failure is recorded without stopping the test. A reference has to be returned all the
    // same, so Press would then click Button1.
    ADD_FAILURE() << "no button with action code " << code << " on page "
                  << int(MenuState.CurrentMenu);
    return Panel->Button1;
  }
  // Calls the click handler directly, without mouse input through the form.
  void Press(int code) { Button1Click(ButtonWithCode(code)); }

  // A click on the list's line of that name.
  static void Pick(TbsSkinListBox& list, const std::string& name) {
    const int index = list.Items.IndexOf(name);
    // An unknown name ends the pick here, before the selection changes or the handler runs.
    ASSERT_GE(index, 0) << name;
    list.SetItemIndex(index);
    ListBox1ListBoxClick(list);
  }
  // A click on an option box: a radio box is checked, a check box flips.
  static void Tick(TbsSkinCheckRadioBox& box) { box.SetChecked(box.Radio() || !box.Checked()); }

  // Declared before Panel, which is built on it, so that it is also destroyed after it.
  TSkinForm Form;
  std::unique_ptr<TMenuPanel> Panel;
  TAudioRecorder* Rec = nullptr;
  // One entry per ToggleMenu call, in order, holding the nameEntry argument.
  std::vector<bool> Toggles;
};
