// The options page: set-up from the settings in force, the confirm that applies the choices in
// a fixed order, the tile-style cycling that cancel undoes, and the preview of the choice.
#include "menus/options_page.h"

#include <string>

#include "controls/check_radio_box.h"
#include "controls/list_box.h"
#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/page_actions.h"
#include "menus/texts.h"
#include "platform/checked.h"
#include "platform/cp1252.h"
#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/previews.h"
#include "sound/effects_music.h"

namespace {

// Carries the settings between the program-wide values and the controls of the options page. SetUp
// writes them into the controls, where changes wait until Confirm reads them back step by step and
// reloads assets, texts or music only where a choice calls for it. The tile style is the
// exception: cycling changes Game.TileStyle at once, and SavedTileStyle keeps the value that
// Cancel restores. The Run functions at the end choose the step by the code they are given.
constexpr std::size_t kTileShapeText = 24;
constexpr std::size_t kFirstStyleText = 25;
constexpr std::uint8_t kTileStyles = 3;

void CallHook(const std::function<void()>& hook) {
  if (hook) hook();
}

void ShowTileStyle() {
  // The style names are consecutive texts in the order of TileStyle: style 2 shows text 25 + 2 =
  // 27.
  MenuControls().Button3.SetCaption(TextLine(kTileShapeText) +
                                    TextLine(kFirstStyleText + Game.TileStyle));
}

// Unchecked and disabled where the setting cannot be had.
void ShowAvailableFlag(TbsSkinCheckRadioBox& box, bool available, bool on) {
  if (available) {
    box.SetChecked(on);
  } else {
    // Confirm reads the box even when it is disabled, so without sound EffectsOn is stored as
    // false.
    box.SetChecked(false);
    box.SetEnabled(false);
  }
}

// A list without a selection keeps the setting in force.
std::string ChosenTileSet() { return SelectedOr(MenuControls().ListBox1, Game.TileSetName); }
std::string ChosenBoard() { return SelectedOr(MenuControls().ListBox2, Game.BoardName); }
std::string ChosenMusic() { return SelectedOr(MenuControls().ListBox3, Game.MusicName); }

// Reads the lists and the highlight box themselves, not the settings, so the picture shows choices
// that are not yet confirmed.
void PreviewChoice() {
  DrawTileSetPreview(ChosenBoard(), ChosenTileSet(), MenuControls().CheckRadioBox10.Checked());
}

void ShowMusicList() {
  TbsSkinListBox& list = MenuControls().ListBox3;
  FillFromCatalogue(list, 0, MusicCount);
  if (!SoundAvailable) list.SetEnabled(false);
  if (!MusicOn) {
    // With music off the first piece is preselected, so confirming an untouched list stores that
    // piece's name in Game.MusicName. The count test covers a data folder without music.
    if (list.Items.Count() > 0) list.SetItemIndex(0);
  } else {
    SelectLastEqual(list, Game.MusicName);
  }
}

void SetUp() {
  TMenuPanel& p = MenuControls();
  // Must be taken before the style can be cycled, as this is the value Cancel goes back to.
  SavedTileStyle = Game.TileStyle;
  ShowTileStyle();
  ShowAvailableFlag(p.CheckRadioBox1, SoundAvailable, EffectsOn);
  ShowAvailableFlag(p.CheckRadioBox3, FullScreenModeAvailable, FullScreen);
  p.CheckRadioBox4.SetChecked(CursorKind != 0);
  p.Trackbar1.SetValue(MusicVolume);
  // Exactly one of boxes 5 to 7 ends up checked, because NoAnimations outranks FewerAnimations:
  // with both true, as ApplyAnimationChoice stores them for box 7, only box 7 shows.
  p.CheckRadioBox5.SetChecked(!Game.NoAnimations && !Game.FewerAnimations);
  p.CheckRadioBox6.SetChecked(!Game.NoAnimations && Game.FewerAnimations);
  p.CheckRadioBox7.SetChecked(Game.NoAnimations);
  p.CheckRadioBox10.SetChecked(HoverHighlight);
  p.CheckRadioBox2.SetChecked(Game.WinnableDeals);
  p.CheckRadioBox11.SetChecked(Game.WinnabilityWatch);
  // The lists are filled further down, so PreviewChoice cannot be used yet; the names in force are
  // passed instead. Box 10 has to be set before this call.
  DrawTileSetPreview(Game.BoardName, Game.TileSetName, p.CheckRadioBox10.Checked());
  // The readout, also when the value was already the volume and raised no change.
  Trackbar1Change(p.Trackbar1);
  // A section starts where the one before it ends: with BoardsEnd 12 and TileSetsEnd 20 the tile
  // sets are entries 12 to 19.
  FillFromCatalogue(p.ListBox1, BoardsEnd, TileSetsEnd);
  SelectLastEqual(p.ListBox1, Game.TileSetName);
  p.CheckRadioBox8.SetChecked(LanguageNumber == 0);
  p.CheckRadioBox9.SetChecked(LanguageNumber == 1);
  FillFromCatalogue(p.ListBox2, MusicCount, BoardsEnd);
  SelectLastEqual(p.ListBox2, Game.BoardName);
  ShowMusicList();
}

// ---- Confirm, step by step.

void ApplyCursorChoice() {
  const bool own = MenuControls().CheckRadioBox4.Checked();
  const std::uint8_t kind = !own ? 0 : AlphaCursorAllowed() ? 2 : 1;
  // Only a move between the system cursor and an own one counts as a change. Going from kind 1 to
  // kind 2 updates CursorKind without calling the hook.
  const bool changed = (kind == 0) != (CursorKind == 0);
  CursorKind = kind;
  if (changed && PageHooks.ApplyCursor) PageHooks.ApplyCursor(kind);
}

void ApplyAnimationChoice() {
  const TMenuPanel& p = MenuControls();
  // In this order: the last checked box wins.
  const auto set = [](bool fewer, bool none) {
    Game.FewerAnimations = fewer;
    Game.NoAnimations = none;
  };
  if (p.CheckRadioBox5.Checked()) set(false, false);
  if (p.CheckRadioBox6.Checked()) set(true, false);
  if (p.CheckRadioBox7.Checked()) set(true, true);
}

void ApplyTileSetAndBoard() {
  const std::string tileSet = ChosenTileSet(), board = ChosenBoard();
  // CycleTileStyle has already altered Game.TileStyle, so a new style under the same name is
  // noticed only by comparing with SavedTileStyle. A change of the board alone takes the second
  // branch and leaves the tile set and effect set as they are.
  if (!AsciiEqualNoCase(tileSet, Game.TileSetName) || Game.TileStyle != SavedTileStyle) {
    LoadTileSet(tileSet);
    LoadBoard(board);
    LoadEffectSet(Game.TileSetName, Game.BoardName);
    // The style is in force now: a cancel after this confirm keeps it.
    SavedTileStyle = Game.TileStyle;
  } else if (!AsciiEqualNoCase(board, Game.BoardName)) {
    LoadBoard(board);
  }
}

void ApplyLanguageChoice() {
  const TMenuPanel& p = MenuControls();
  const std::uint8_t old = LanguageNumber;
  if (p.CheckRadioBox8.Checked()) LanguageNumber = 0;
  if (p.CheckRadioBox9.Checked()) LanguageNumber = 1;
  // Stops here when the language is unchanged or neither box is checked, so the texts are not
  // loaded again for nothing.
  if (LanguageNumber == old) return;
  LoadTexts(false);
  SwitchBoardLanguage();
}

void ApplyMusicChoice() {
  const auto volume =
      CheckedRange<std::uint8_t>(MenuControls().Trackbar1.Value(), 0, 255, "music volume");
  const bool volumeChanged = volume != MusicVolume;
  const std::uint8_t oldVolume = MusicVolume;
  MusicVolume = volume;
  const std::string music = ChosenMusic();
  // Volume 0 or missing sound turns the music off but still stores the chosen name. Going from 40
  // to 80 with the same piece takes the second branch and loads nothing. Going from 0 to 80 loads
  // the piece even under the same name, because the music was off; that is why the old volume is
  // kept.
  if (volume == 0 || !SoundAvailable) {
    MusicOn = false;
    Game.MusicName = music;
  } else if ((!volumeChanged || oldVolume != 0) && AsciiEqualNoCase(music, Game.MusicName)) {
    // The loaded piece stays; the volume takes effect when the sound resumes.
  } else {
    MusicOn = true;
    Game.MusicName = music;
    LoadMusic(Game.MusicName);
  }
}

// The rebuilt page is this one again: its set-up shows what was just applied.
void ApplyFullScreenChoice() {
  // The hook flips FullScreen instead of setting it, so it must not be called when the box already
  // agrees.
  if (FullScreen == MenuControls().CheckRadioBox3.Checked()) return;
  CallHook(PageHooks.SwitchFullScreen);
  BuildMenu(MenuState.CurrentMenu);
}

void Confirm() {
  TMenuPanel& p = MenuControls();
  EffectsOn = p.CheckRadioBox1.Checked();
  ApplyCursorChoice();
  ApplyAnimationChoice();
  ApplyTileSetAndBoard();
  ApplyLanguageChoice();
  HoverHighlight = p.CheckRadioBox10.Checked();
  Game.WinnableDeals = p.CheckRadioBox2.Checked();
  Game.WinnabilityWatch = p.CheckRadioBox11.Checked();
  ApplyMusicChoice();
  // Has to come after every step that reads the controls: a rebuild runs the page's set-up, which
  // overwrites them from the settings.
  ApplyFullScreenChoice();
  CallHook(PageHooks.RedrawScene);
  ShowPreviewBack();
}

void CycleTileStyle() {
  // Steps through 0, 1, 2 and back to 0. SavedTileStyle is left alone, so Confirm can notice the
  // change and Cancel can undo it.
  Game.TileStyle = Game.TileStyle + 1 < kTileStyles ? Game.TileStyle + 1 : 0;
  PreviewChoice();
  ShowTileStyle();
}

void Cancel() {
  // Nothing else needs restoring, since the other choices exist only in the controls until
  // Confirm.
  Game.TileStyle = SavedTileStyle;
  ShowPreviewBack();
}

}  // namespace

void RunOptionsStart(std::uint8_t code) {
  if (code == 1) SetUp();
}

void RunOptionsButton(std::uint8_t code) {
  switch (code) {
    case 1: return Confirm();
    case 2: return CycleTileStyle();
    case 3: return Cancel();
    default: return ShowPreviewBack();
  }
}

void RunOptionsList(std::uint8_t code) {
  if (code == 1 || code == 2) PreviewChoice();
}

void RunOptionsOption(std::uint8_t code) {
  if (code == 10) PreviewChoice();
}
