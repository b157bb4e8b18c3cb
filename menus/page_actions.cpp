// The dispatch of the page actions by menu number and code, the new-game page's layout lists
// and favourites, the summary texts, and the start of a new game from the menu.
#include "menus/page_actions.h"

#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/options_page.h"
#include "menus/texts.h"
#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "render/previews.h"
#include "render/scenes.h"

namespace {

// Carries out what a menu page does when it opens, when one of its buttons, lists or options is
// used, and when it is left. InstallPageActions puts the dispatchers into MenuHooks; four of them
// choose a handler by menu number, doing nothing for a menu they do not know, while ExitHook sees
// only the exit code. On the new-game page the controls hold the pending choices, with the edited
// favourites in ListBox2, until TakeNewGameChoices or StoreFavourites copies them into the
// program-wide values. The list helpers at the end also serve the options page.
enum : std::uint8_t {
  kMainMenu = 1,
  kNewGameMenu = 2,
  kOptionsMenu = 10,
  kInfoMenu = 11,
  kAssistMenu = 97,
  kNameMenu = 98,
  kQuitMenu = 99,
};

// Texts of the table by number.
enum : std::size_t {
  kNoRecordText = 0,
  kRecordText = 1,
  kByText = 2,
  kTilesText = 4,
  kLevelText = 5,
  kHelpText = 6,
  kModeText = 7,
  kRuleText = 8,
  kFirstLevelText = 9,
  kPlayableText = 12,
  kFreeText = 13,
  kNoHelpText = 14,
  kUntimedText = 15,
  kTimedText = 16,
  kHiddenText = 17,
  kIdenticalText = 18,
  kSumTenText = 19,
};

constexpr std::string_view kNewLine = "\r\n";

void CallHook(const std::function<void()>& hook) {
  if (hook) hook();
}

std::uint16_t ShownRecordScore(std::uint8_t v) {
  const auto variant = CheckedRange<std::size_t>(v, 0, kVariants - 1, "variant code");
  const auto assist =
      CheckedRange<std::size_t>(Game.RecordViewAssist, 0, kAssistModes - 1, "assistance mode");
  return Game.ShownScores[variant][assist];
}

const std::string& ShownRecordName(std::uint8_t v) {
  // Relies on RecordText calling ShownRecordScore with the same v first, which checks the range of
  // both indices.
  return Game.ShownNames[v][Game.RecordViewAssist];
}

// ---- The option boxes of the new-game page.

int LevelFromBoxes() {
  const TMenuPanel& p = MenuControls();
  // The highest checked level wins, and with no box checked the level is 0.
  return p.CheckRadioBox3.Checked() ? 2 : p.CheckRadioBox2.Checked() ? 1 : 0;
}

std::uint8_t VariantFromBoxes() {
  const TMenuPanel& p = MenuControls();
  return VariantFromOptions(LevelFromBoxes(), p.CheckRadioBox8.Checked(),
                            p.CheckRadioBox9.Checked(), p.CheckRadioBox11.Checked());
}

void RecordViewFromBoxes() {
  const TMenuPanel& p = MenuControls();
  // The numbers run against the box order: box 6 (no help) is 0, box 5 (free tiles) is 1 and box 4
  // (playable tiles) is 2. With none of them checked the view stays as it was.
  if (p.CheckRadioBox6.Checked()) {
    Game.RecordViewAssist = 0;
  } else if (p.CheckRadioBox5.Checked()) {
    Game.RecordViewAssist = 1;
  } else if (p.CheckRadioBox4.Checked()) {
    Game.RecordViewAssist = 2;
  }
}

void CheckBoxesFromSettings() {
  TMenuPanel& p = MenuControls();
  p.CheckRadioBox1.SetChecked(Game.Level == 0);
  p.CheckRadioBox2.SetChecked(Game.Level == 1);
  p.CheckRadioBox3.SetChecked(Game.Level == 2);
  // Boxes 4 to 6 form one group and 7 to 9 another, and the negated tests leave exactly one box
  // checked in each. Playable tiles outrank free tiles, and a timed game outranks hidden faces:
  // with both help flags true only box 4 is checked.
  p.CheckRadioBox4.SetChecked(Game.ShowPlayableTiles);
  p.CheckRadioBox5.SetChecked(!Game.ShowPlayableTiles && Game.ShowFreeTiles);
  p.CheckRadioBox6.SetChecked(!Game.ShowPlayableTiles && !Game.ShowFreeTiles);
  p.CheckRadioBox8.SetChecked(Game.Timed());
  p.CheckRadioBox9.SetChecked(!Game.Timed() && Game.HiddenFaces);
  p.CheckRadioBox7.SetChecked(!Game.Timed() && !Game.HiddenFaces);
  p.CheckRadioBox11.SetChecked(Game.SumTen);
  p.CheckRadioBox10.SetChecked(!Game.SumTen);
}

void ShowChosenRecord() { MenuControls().Label5.SetCaption(RecordText(VariantFromBoxes(), false)); }

// ---- The layout lists.

// A name that would leave the data folder counts as a layout that is not there.
bool LayoutFileExists(const std::string& name) {
  try {
    return DataFileExists("LAYOUTS\\" + name + ".lyb");
  } catch (const EDataNameError&) {
    return false;
  }
}

void FillFavourites() {
  TbsSkinListBox& list = MenuControls().ListBox2;
  list.Items.Clear();
  list.SetSorted(false);
  list.SetItemIndex(-1);
  if (Favourites.Count() == 0) return;
  for (const std::string& name : Favourites.Lines) list.Items.Add(name);
  list.SetSorted(true);
  // The selection is an index, so it is made after sorting; set earlier, it could end up on
  // another name.
  SelectLastEqual(list, Game.LayoutName);
}

void FillLayouts() {
  TMenuPanel& p = MenuControls();
  FillFromCatalogue(p.ListBox1, TileSetsEnd, LayoutsEnd);
  // The layout in force is selected here only when no favourite is selected, which is why
  // NewGamePageStart calls FillFavourites first.
  if (p.ListBox2.ItemIndex() < 0) SelectLastEqual(p.ListBox1, Game.LayoutName);
}

// The name selected in the list when it is another layout than the one in play.
bool OtherLayoutSelected(const TbsSkinListBox& list) {
  return list.ItemIndex() >= 0 && SelectedOr(list, "") != Game.LayoutName;
}

// A layout of ListBox1 wins over a favourite.
void ChooseLayout() {
  const TMenuPanel& p = MenuControls();
  // A selection that equals the layout in force does not count. With the current layout selected
  // in ListBox1 and another one in ListBox2, the favourite is taken.
  const TbsSkinListBox* chosen = OtherLayoutSelected(p.ListBox1)   ? &p.ListBox1
                                 : OtherLayoutSelected(p.ListBox2) ? &p.ListBox2
                                                                   : nullptr;
  // Without a different layout selected, the one in force stays and nothing is loaded again.
  if (chosen == nullptr) return;
  Game.LayoutName = SelectedOr(*chosen, "");
  LoadLayout(Game.LayoutName);
  LoadRecords(Game.LayoutName, true);
}

void AddFavourite() {
  TMenuPanel& p = MenuControls();
  if (p.ListBox1.ItemIndex() < 0) return;
  const std::string name = SelectedOr(p.ListBox1, "");
  // The list box holds the edited favourites: a name removed but not yet stored may come back,
  // and one added but not yet stored is not added twice.
  if (p.ListBox2.Items.IndexOf(name) < 0) {
    p.ListBox2.SetSorted(false);
    p.ListBox2.Items.Add(name);
    p.ListBox2.SetSorted(true);
    // The new name can shift the others, so an old index could stand for a different favourite;
    // the selection is dropped instead.
    p.ListBox2.SetItemIndex(-1);
  }
  FavouritesChanged = true;
}

void RemoveFavourite() {
  TMenuPanel& p = MenuControls();
  const int index = p.ListBox2.ItemIndex();
  if (index < 0) return;
  // Has to come before the deletion, while the favourite's name can still be read. Selecting the
  // same layout in ListBox1 keeps it chosen for ChooseLayout; if ListBox1 does not have it, the
  // selection there is unchanged.
  SelectLastEqual(p.ListBox1, SelectedOr(p.ListBox2, ""));
  p.ListBox2.Items.Delete(index);
  p.ListBox2.SetItemIndex(-1);
  FavouritesChanged = true;
}

void PreviewPickedLayout(TbsSkinListBox& clicked, TbsSkinListBox& other) {
  PlayEffect("Button");
  const int index = clicked.ItemIndex();
  if (index < 0) return;
  const std::string name = SelectedOr(clicked, "");
  if (!LayoutFileExists(name)) {
    // A layout whose file is not there is taken out of the clicked list only. The picture, the
    // record text and the other list's selection stay as they were.
    clicked.Items.Delete(index);
    return;
  }
  DrawLayoutPreview(name);
  LoadRecords(name, false);
  // Makes the latest click decide. ChooseLayout looks at ListBox1 first, so an earlier pick left
  // there would win over a favourite clicked after it.
  other.SetItemIndex(-1);
  ShowChosenRecord();
}

// ---- Starting a game.

void NewGameSequence() {
  NewGame();
  if (MenuHooks.ToggleMenu) MenuHooks.ToggleMenu(false);
  PrepareNewBoardScene();
  // The mode must be tested before the next assignment replaces it; afterwards a finished game
  // could no longer be told from one still in play.
  if (Game.ScreenMode == ModeGameOver) CallHook(PageHooks.ResumeSound);
  Game.ScreenMode = ModeNewBoard;
}

// The layout and the rules of the new-game page become the ones in force.
void TakeNewGameChoices() {
  const TMenuPanel& p = MenuControls();
  StoreFavourites();
  ChooseLayout();
  // ApplyVariant and ApplyAssistMode take no arguments, so the choices have to be in Game before
  // they are called.
  Game.VariantCode = VariantFromBoxes();
  Game.ShowPlayableTiles = p.CheckRadioBox4.Checked();
  Game.ShowFreeTiles = p.CheckRadioBox5.Checked();
  ApplyVariant();
  ApplyAssistMode();
}

void StartWithSettingsInForce() {
  // Unlike StartWithChoices, this reads no option boxes: layout, variant and help flags are used
  // as they stand in Game.
  MenuOpenedWhilePaused = false;
  Game.AnimStartedAt = Game.GameClock;
  ApplyAssistMode();
  NewGameSequence();
}

void StartWithChoices() {
  TakeNewGameChoices();
  Game.AnimStartedAt = Game.GameClock;
  MenuOpenedWhilePaused = false;
  NewGameSequence();
}

// A fresh deal without the intro; the button's navigation closes the panel.
void DealWithChoices() {
  TakeNewGameChoices();
  MenuOpenedWhilePaused = false;
  NewGame();
}

// ---- The pages.

void MainMenuStart() {
  TMenuPanel& p = MenuControls();
  // Has to be set before GameInfoText, which looks up the record for this assistance mode.
  Game.RecordViewAssist = Game.AssistMode;
  // The buffer starts as a copy of the name, so leaving the page without typing does not lose it.
  MenuState.NameBuffer = Game.PlayerName;
  p.Label1.SetCaption(Game.PlayerName);
  p.Label3.SetCaption(GameInfoText());
  DrawLayoutPreview(Game.LayoutName);
  MenuState.NameEntryEnabled = true;
}

void NewGamePageStart() {
  CheckBoxesFromSettings();
  // Reads the boxes that CheckBoxesFromSettings has just set, and must run before RecordText,
  // which picks the score by Game.RecordViewAssist.
  RecordViewFromBoxes();
  MenuControls().Label5.SetCaption(RecordText(Game.VariantCode, false));
  FillFavourites();
  FillLayouts();
  DrawLayoutPreview(Game.LayoutName);
}

void InfoPageStart() {
  const std::string manual = LanguageFileName("Info\\manual", ".rtf");
  if (DataFileExists(manual)) LoadManual(manual);
  ShowInfoText();
}

void NamePageStart() {
  // The name is empty from here until TakeNameOrDefault fills it, which happens for any button
  // code of this page.
  Game.PlayerName.clear();
  MenuState.NameBuffer.clear();
  MenuState.NameEntryEnabled = true;
  MenuState.NameEditing = true;
}

void TakeNameOrDefault() {
  const std::string name = TakenName(MenuState.NameBuffer);
  Game.PlayerName = name.empty() ? std::string(kDefaultPlayerName) : name;
}

void SwitchPlayableTilesOff() {
  Game.ShowPlayableTiles = false;
  ApplyAssistMode();
  ApplyVariant();
}

void StartAction(std::uint8_t menu, std::uint8_t code) {
  switch (menu) {
    case kMainMenu: return MainMenuStart();
    case kNewGameMenu:
      if (code == 1) NewGamePageStart();
      return;
    case kOptionsMenu: return RunOptionsStart(code);
    case kInfoMenu: return InfoPageStart();
    case kNameMenu: return NamePageStart();
    default: return;
  }
}

void NewGamePageButton(std::uint8_t code) {
  switch (code) {
    case 0:
      // Code 0 starts no game and takes over no option, yet edits to the favourites are still
      // kept.
      if (FavouritesChanged) StoreFavourites();
      return;
    case 1: return StartWithChoices();
    case 2: return DealWithChoices();
    case 3: return AddFavourite();
    case 4: return RemoveFavourite();
    default: return;
  }
}

void MainMenuButton(std::uint8_t code) {
  if (code == 1) return StartWithSettingsInForce();
  if (code == 2 && Game.ScreenMode == ModeGameOver) CallHook(PageHooks.ResumeSound);
}

void ButtonAction(std::uint8_t menu, std::uint8_t code) {
  switch (menu) {
    case kMainMenu: return MainMenuButton(code);
    case kNewGameMenu: return NewGamePageButton(code);
    case kOptionsMenu: return RunOptionsButton(code);
    case kInfoMenu:
      if (code == 2) CallHook(PageHooks.PrintManual);
      return;
    case kAssistMenu:
      if (code == 1) SwitchPlayableTilesOff();
      return;
    case kNameMenu: return TakeNameOrDefault();
    case kQuitMenu:
      if (code == 1) CallHook(PageHooks.ShutDown);
      return;
    default: return;
  }
}

void ListAction(std::uint8_t menu, std::uint8_t code) {
  TMenuPanel& p = MenuControls();
  if (menu == kOptionsMenu) return RunOptionsList(code);
  if (menu != kNewGameMenu) return;
  if (code == 1) PreviewPickedLayout(p.ListBox1, p.ListBox2);
  if (code == 2) PreviewPickedLayout(p.ListBox2, p.ListBox1);
}

void OptionAction(std::uint8_t menu, std::uint8_t code) {
  if (menu == kOptionsMenu) return RunOptionsOption(code);
  if (menu != kNewGameMenu) return;
  // The code is ignored, as any option may change the variant or the assistance mode. The view is
  // updated first because ShowChosenRecord looks up the score with it.
  RecordViewFromBoxes();
  ShowChosenRecord();
}

// Every hook lets the page be left.
bool ExitHook(std::uint8_t code) {
  if (code == 1) {
    MenuState.NameBuffer = TakenName(MenuState.NameBuffer);
    // An empty entry keeps the present player name here, whereas TakeNameOrDefault replaces it
    // with the default name.
    if (!MenuState.NameBuffer.empty()) Game.PlayerName = MenuState.NameBuffer;
  }
  return true;
}

}  // namespace

void InstallPageActions() {
  MenuHooks.RunStartAction = StartAction;
  MenuHooks.RunButtonAction = ButtonAction;
  MenuHooks.RunListAction = ListAction;
  MenuHooks.RunOptionAction = OptionAction;
  MenuHooks.RunExitHook = ExitHook;
}

void StoreFavourites() {
  Favourites.Clear();
  // Takes over whatever ListBox2 holds, so this may run only while the new-game page is shown. On
  // the options page the same control lists the boards, and they would replace the favourites.
  Favourites.Lines = MenuControls().ListBox2.Items.Lines();
  Favourites.Sort();
  FavouritesChanged = false;
}

std::string RecordText(std::uint8_t v, bool recordOnly) {
  const std::uint16_t score = ShownRecordScore(v);
  // The short form does not test the score; GameInfoText asks for it only when the score is above
  // 0. It puts the name on a line of its own, while the long form starts with the tile count and
  // keeps score and name on one line.
  if (recordOnly) {
    return TextLine(kRecordText) + std::to_string(score) + std::string(kNewLine) +
           TextLine(kByText) + ShownRecordName(v);
  }
  std::string text =
      TextLine(kTilesText) + std::to_string(PreviewTileCount) + std::string(kNewLine);
  if (score > 0) {
    return text + TextLine(kRecordText) + std::to_string(score) + " " + TextLine(kByText) +
           ShownRecordName(v);
  }
  return text + TextLine(kNoRecordText);
}

std::string GameInfoText() {
  const std::size_t help = Game.ShowPlayableTiles ? kPlayableText
                           : Game.ShowFreeTiles   ? kFreeText
                                                  : kNoHelpText;
  const std::size_t mode = Game.HiddenFaces ? kHiddenText
                           : Game.Timed()   ? kTimedText
                                            : kUntimedText;
  // Level 1 gives text 9 + 1 = 10. The range check matters because a level of 3 would give 12,
  // which is already the text for playable tiles.
  const std::size_t level = kFirstLevelText + CheckedRange<std::size_t>(Game.Level, 0, 2, "level");
  std::string text;
  const auto line = [&text](std::size_t head, const std::string& value) {
    text += TextLine(head) + value + std::string(kNewLine);
  };
  line(kTilesText, std::to_string(Game.TileCount));
  line(kLevelText, TextLine(level));
  line(kHelpText, TextLine(help));
  line(kModeText, TextLine(mode));
  line(kRuleText, TextLine(Game.SumTen ? kSumTenText : kIdenticalText));
  text += kNewLine;
  // The blank line before this part sets the record apart from the game's settings.
  return text + (ShownRecordScore(Game.VariantCode) > 0 ? RecordText(Game.VariantCode, true)
                                                        : TextLine(kNoRecordText));
}

std::string TakenName(std::string_view typed) {
  std::string name;
  for (const char c : typed) {
    // Drops control characters. Where char is signed, bytes from 0x80 up are negative and would
    // fail the comparison without the cast, so accented letters would be lost.
    if (static_cast<unsigned char>(c) >= ' ' && c != '\x7F') name += c;
  }
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For "  Ann  " the first letter is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters are
  // kept.
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  // The limit counts bytes and is applied after trimming, so leading blanks do not use up room.
  if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
  return name;
}

void SelectLastEqual(TbsSkinListBox& list, std::string_view name) {
  const std::vector<std::string>& items = list.Items.Lines();
  // Counts down so that the last of several names differing only in letter case wins. The test
  // before the decrement also ends the loop at once for an empty list. Without a match the
  // selection is not touched.
  for (std::size_t i = items.size(); i-- > 0;) {
    if (AsciiEqualNoCase(items[i], name)) return list.SetItemIndex(static_cast<int>(i));
  }
}

void FillFromCatalogue(TbsSkinListBox& list, std::int32_t first, std::int32_t end) {
  list.Items.Clear();
  list.SetSorted(false);
  // The end is exclusive, so an empty section, where first equals end, leaves the list empty. The
  // selection is left to the caller, to be set once the order is final.
  for (std::int32_t i = first; i < end; ++i) {
    list.Items.Add(AssetCatalogue.At(static_cast<std::size_t>(i), "asset catalogue"));
  }
  list.SetSorted(true);
}

std::string SelectedOr(const TbsSkinListBox& list, const std::string& fallback) {
  const int index = list.ItemIndex();
  // Returns a copy, so the name stays valid when the caller then deletes the item, as
  // PreviewPickedLayout does.
  return index < 0 ? fallback : list.Items[static_cast<std::size_t>(index)];
}
