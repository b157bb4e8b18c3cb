// The main window: creation in its fixed order, one frame per loop pass, the input handlers and
// the player's transitions, over the rules of game/, the drawing of render/ and the menu panel.
#include "shell/MainUnit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "controls/keyboard_navigation.h"
#include "controls/print_dialog.h"
#include "game/game.h"
#include "game/keyboard_focus.h"
#include "menus/menu_builder.h"
#include "menus/page_actions.h"
#include "menus/texts.h"
#include "platform/checked.h"
#include "platform/data_folder.h"
#include "platform/fonts.h"
#include "platform/message_box.h"
#include "platform/system_probes.h"
#include "render/assets.h"
#include "render/scenes.h"
#include "render/u_Graphix.h"
#include "shell/asset_catalogue.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "sound/effects_music.h"
#include "sound/rule_hooks.h"

namespace {

constexpr std::uint8_t kMainMenu = 1, kNameEntryMenu = 98;
constexpr std::size_t kNameLimit = 15;
constexpr std::string_view kLastGameFile = "SAVED\\LASTGAME.SVE";

constexpr int vkI = 'I', vkH = 'H', vkS = 'S', vkP = 'P';

// The holder of every skinned control's font.
TFont HolderFont() {
  TFont font;
  font.Name = "Arial";
  font.Bold = true;
  font.Height = 13;
  return font;
}

std::int16_t PointerCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// Button rectangles count their right and bottom edges as inside.
bool OnButton(const TRect& r) {
  return Game.PointerX >= r.Left && Game.PointerY >= r.Top && Game.PointerX <= r.Right &&
         Game.PointerY <= r.Bottom;
}

bool StrictlyInside(const TRect& r) {
  return r.Left < Game.PointerX && Game.PointerX < r.Right && r.Top < Game.PointerY &&
         Game.PointerY < r.Bottom;
}

// A byte of the code page that a name may hold: no control character, and none of the five
// unassigned bytes.
bool NameByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x20 && b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// The snapshot the first intro fades in, drawn as the scene area shows it.
void SnapshotStartBoard() {
  BoardSnapshot->SetSize(SceneArea.Right, SceneArea.Bottom);
  DrawBoard(*BoardSnapshot, -SceneArea.Left, -SceneArea.Top);
}

// The music again, with the time warning where a timed game had it.
void ResumeGameSound() { ResumeSound(Game.Timed() && Game.ShownPercent <= 15); }

void SaveOrDeleteLastGame() {
  if (Game.ScreenMode != ModeGameOver) {
    SaveLastGame();
  } else {
    DeleteDataFile(kLastGameFile);
  }
}

void RedrawPanelAfterPause() {
  DrawSceneBoard();
  ForceCounterRedraw();
  DrawCounters();
  DrawShuffleIndicators();
  DrawHintIndicators();
  DrawLevelIndicator();
  DrawTileViews();
}

// A paused game behind the menu drawn anew with its panel: after the options changed its board,
// tile set or language, and when the menu cut the intro short.
void RedrawPausedScene() {
  if (Game.ScreenMode != ModePaused) return;
  Panel.SlotShownA = Panel.SlotShownB = -1;
  RedrawPanelAfterPause();
  DrawPauseScreen(MenuOpen);
}

}  // namespace

TMainForm::TMainForm(TAppWindow& window, const TTimeSource& clock)
    : Menu(Controls), PrintDialog1(Controls, "PrintDialog1"), HiTimer(clock), FWindow(window) {
  FormCreate();
}

TMainForm::~TMainForm() {
  SizePreviewBox = nullptr;
  MenuHooks.ToggleMenu = nullptr;
  PageHooks = TPageHooks{};
  Hooks = TRuleHooks{};
}

void TMainForm::ConnectHooks() {
  // Every rule hook is set here. A restored game's tile set and board: the pictures first, then
  // the effects that follow the tile set.
  ConnectDrawingHooks();
  ConnectSoundHooks();
  Hooks.ReloadAssets = [](bool tileSet, bool) {
    if (tileSet) LoadTileSet(Game.TileSetName);
    LoadBoard(Game.BoardName);
    ReloadSoundAssets(tileSet);
  };
  Hooks.ClearPressedButton = [] { ButtonPressed = ClickTaken = PressUnseen = ReleaseDue = false; };
  // The menus' preview box takes the size of the tile set's preview background.
  SizePreviewBox = [](int width, int height) { Image1.SetSize(width, height); };
  Hooks.ReportError = [](const std::string& message) {
    ShowErrorMessage(TMessageIcon::Warning, message);
  };
  MenuHooks.ToggleMenu = [this](bool nameEntry) { ToggleMenu(nameEntry); };
  InstallPageActions();
  PageHooks.ResumeSound = ResumeGameSound;
  PageHooks.ShutDown = [this] { ShutDown(); };
  PageHooks.ApplyCursor = [this](std::uint8_t kind) { ApplyCursor(kind); };
  PageHooks.RedrawScene = RedrawPausedScene;
  // No frame may run while the window's size and border change.
  PageHooks.SwitchFullScreen = [this] {
    FWindow.SetFrameHandler({});
    ToggleFullScreen();
    InstallFrameLoop();
  };
  PageHooks.PrintManual = [this] { PrintManual(); };
  SceneTextOut = [](TBitmap32& target, int x, int y, std::string_view text, TColor32 colour) {
    TFont font = HolderFont();
    font.Color = colour;
    DrawText(target, x, y, font, text, target.BoundsRect());
  };
}

void TMainForm::ApplySkinFont() {
  // Buttons keep the font the panel gave them; the others take the holder's.
  for (const auto& component : Controls.Components()) {
    TControl& control = *component;
    if (dynamic_cast<TbsSkinButton*>(&control) != nullptr) {
      control.SetUseSkinFont(false);
    } else if (dynamic_cast<TbsSkinListBox*>(&control) != nullptr ||
               dynamic_cast<TbsSkinExPanel*>(&control) != nullptr ||
               dynamic_cast<TbsSkinStdLabel*>(&control) != nullptr) {
      control.SetUseSkinFont(false);
      control.SetFont(HolderFont());
    }
  }
}

void TMainForm::FormCreate() {
  ConnectHooks();
  StartSound();
  HiTimer.Reset();
  ApplySkinFont();
  WindowHasBorder = true;
  FullScreenModeAvailable = DisplayModeAvailable(kSceneWidth, kSceneHeight);
  if (!FullScreenModeAvailable) FullScreen = false;
  Game.GameClock = 255;
  // The cursor choice, the animation flags, the defaults and "GAME.CFG" with the records.
  LoadStartSettings();
  ApplyCursor(CursorKind);
  LoadTexts(false);
  AssetCatalogue.Clear();
  LoadFavourites(Favourites);
  LoadLayout(Game.LayoutName);
  // The sounds load beside the pictures; they are all there before anything is shown or
  // restored, and a sound file that cannot be read ends the start as it did.
  TSoundLoading sound(TileSetToLoad(Game.TileSetName), BoardToLoad(Game.BoardName),
                      MusicVolume > 0 ? &Game.MusicName : nullptr);
  LoadTileSetAndBoard(Game.TileSetName, Game.BoardName);
  BuildAssetCatalogue();
  NewGame();
  InitDrawing();
  sound.Finish();
  if (FullScreen) SwitchFullScreen(false);
  RestoreLastGame();
  SnapshotStartBoard();
  Game.ScreenMode = ModeNewBoard;
  MenuState.NameBuffer = Game.PlayerName;
  if (MusicOn) StartMusic();
  HiTimer.Tick();
  InstallFrameLoop();
  // The whole board goes into the scene before the toggles, so that the pause screen of a name
  // entry is not drawn over by the first frame's full board (which also wiped the counters).
  DrawSceneBoard();
  // A page whose script cannot be built is reported and leaves its rescue open; the start goes on.
  RunGuarded([this] {
    if (TrimBlanks(Game.PlayerName).empty()) {
      ToggleMenu(true);
    } else {
      ToggleMenu(false);
      ToggleMenu(false);
    }
  });
}

void TMainForm::InstallFrameLoop() {
  FWindow.SetFrameHandler([this] { FrameLoop(); });
  FWindow.SetScheduleHandler([this] { return FrameDue(); });
  FWindow.SetWakeHandler([this] { CatchUpClock(); });
}

void TMainForm::ApplyCursor(std::uint8_t kind) { FWindow.SetCursor(kind); }

void TMainForm::PrintManual() {
  PrintDialog1.Texts = LanguageNumber == 1 ? GermanPrintDialogTexts() : TPrintDialogTexts{};
  PrintDialog1.Execute(Menu.RichEdit1.Document(), "Tessaline", HolderFont().Name);
}

// ---- The frame loop.

void TMainForm::FrameLoop() {
  if (!Drawing.SceneInitialised) DrawSceneBoard();
  switch (Game.ScreenMode) {
    case ModePlaying: PlayingStep(); break;
    case ModePaused: PausedStep(); break;
    case ModeReshuffling: ReshufflingStep(); break;
    case ModeNewBoard: IntroStep(); break;
    case ModeGameOver: GameOverStep(); break;
    default: break;
  }
  if (Game.ScreenMode != ModeNewBoard && Game.ScreenMode != ModeReshuffling)
    ReleaseTransitionSnapshots();
  PressUnseen = false;
  if (ReleaseDue) {
    ReleaseDue = false;
    ButtonPressed = ClickTaken = false;
  }
  NameCaretStep();
  PresentScene();
  HiTimer.Tick();
  Game.GameClock = AdvanceGameClock(Game.GameClock - FCaughtUpMs, HiTimer.ElapsedSeconds());
  FCaughtUpMs = 0;
}

void TMainForm::CatchUpClock() {
  // The frame's own rounding stays the only one: the catch-up is taken back at its tick.
  const std::uint32_t since = FrameMilliseconds(HiTimer.SecondsSinceTick());
  if (since <= FCaughtUpMs) return;
  Game.GameClock = CheckedAdd<std::uint32_t>(Game.GameClock, since - FCaughtUpMs, "GameClock");
  FCaughtUpMs = since;
}

std::uint32_t TMainForm::FrameDue() const {
  if (!Menu.MenuPanel.Showing()) return NextFrameDue();
  if (Controls.NeedsPaint()) return kFrameEveryRefresh;
  const std::optional<std::uint32_t> tooltip = Controls.TooltipDueIn(TickCount());
  return std::min(NextFrameDue(), tooltip.value_or(kNoFrameDue));
}

void TMainForm::PlayingStep() {
  PlayFrameSteps();
  if (InfoKeyHeld) DrawFrameRate(true, HiTimer.ElapsedSeconds());
  HandleButtonBar();
  NoMovesCheck();
}

void TMainForm::PausedStep() {
  if (MenuOpen) {
    ApplyCursor(CursorKind);
    return;
  }
  if (!Game.NoAnimations) PauseLineStep();
  HandleButtonBar();
  DrawButtons();
}

void TMainForm::ReshufflingStep() {
  ReshuffleStep();
  AnimateScore();
  DrawCounters();
}

void TMainForm::GameOverStep() {
  ApplyCursor(CursorKind);
  if (Game.NewRecord && !Game.NoAnimations) NewRecordStep();
  if (std::uint64_t{Game.GameEndedAt} + kEndPromptDelay < Game.GameClock) {
    DrawEndPrompt();
    Game.GameEndedAt = kEndPromptShown;
    PlayEffect("Button");
  }
  HandleButtonBar();
  DrawButtons();
  AnimateScore();
  DrawCounters();
}

void TMainForm::NameCaretStep() {
  if (!MenuState.NameEntryEnabled) return;
  const bool on = MenuOpen && MenuState.NameEditing && (Game.GameClock / kCaretPhaseMs) % 2 == 0;
  TbsSkinStdLabel& field = Menu.Label1;
  const bool shown = field.Caption().ends_with('_');
  if (on && !shown) field.SetCaption(MenuState.NameBuffer + "_");
  if (!on && shown) field.SetCaption(MenuState.NameBuffer);
}

void TMainForm::PresentScene() {
  Controls.Idle(TickCount());
  const bool input = std::exchange(FInputSinceFrame, false);
  if (!Menu.MenuPanel.Showing()) {
    // The menu's two scene-sized layers are only kept while it shows.
    FLayer.SetSize(0, 0);
    FPresented.SetSize(0, 0);
    // A paused frame that came by the clock alone changes the pulsing line and nothing else.
    const bool pulseOnly =
        Game.ScreenMode == ModePaused && !MenuOpen && !Game.NoAnimations && !input;
    FWindow.Present(SceneBitmap, pulseOnly ? std::optional(PauseLineArea()) : std::nullopt);
    return;
  }
  if (FLayer.Empty()) {
    FLayer.SetSize(kSceneWidth, kSceneHeight);
    Controls.Invalidate();
  }
  if (Controls.NeedsPaint()) Controls.PaintLayer(FLayer);
  FPresented.SetSize(kSceneWidth, kSceneHeight);
  FPresented.Draw(0, 0, SceneBitmap);
  FLayer.DrawMode = dmBlend;
  FPresented.Draw(0, 0, FLayer);
  FWindow.Present(FPresented);
}

// ---- Input.

void TMainForm::HandleEvent(const TAppEvent& event) {
  FInputSinceFrame = true;
  const TInputEvent& input = event.Input;
  switch (event.Kind) {
    case TAppEventKind::KeyUp: FormKeyUp(input.Key); return;
    case TAppEventKind::Window:
      if (event.Window == TWindowEventKind::CloseRequested) FormCloseQuery();
      // A game left running in a window out of sight would lose its time: it pauses.
      if ((event.Window == TWindowEventKind::FocusLost ||
           event.Window == TWindowEventKind::Minimised) &&
          Game.ScreenMode == ModePlaying && PauseAllowed()) {
        PauseGame();
      }
      return;
    case TAppEventKind::Input: break;
  }
  switch (input.Kind) {
    case TInputKind::MouseMove:
      if (!Controls.HandleInput(input)) SceneMouseMove(input.X, input.Y);
      return;
    case TInputKind::MouseDown:
      if (!Controls.HandleInput(input)) SceneMouseDown();
      return;
    case TInputKind::MouseUp:
      // A press that began on the scene ends there wherever it is released.
      Controls.HandleInput(input);
      SceneMouseUp();
      return;
    case TInputKind::KeyDown: {
      // The window sees keys before its controls; the panel's own navigation comes last, and
      // not while the name field takes the keys.
      const bool typing = NameEditingActive();
      FormKeyDown(input.Key);
      if (FShutDown || Controls.HandleInput(input)) return;
      if (!typing && Menu.MenuPanel.Showing() && input.Key != vkEscape)
        NavigateByKey(Controls, input.Key, input.Shift);
      return;
    }
    case TInputKind::TextInput:
      if (NameEditingActive()) {
        NameTextInput(event.TextCp1252, event.TextLost);
        return;
      }
      Controls.HandleInput(input);
      return;
    case TInputKind::MouseWheel: Controls.HandleInput(input); return;
  }
}

void TMainForm::SceneMouseMove(int x, int y) {
  Game.PointerX = PointerCoordinate(x);
  Game.PointerY = PointerCoordinate(y);
}

void TMainForm::SceneMouseDown() {
  ButtonPressed = PressUnseen = true;
  ReleaseDue = false;
  if (Game.ScreenMode == ModePlaying && Game.HoverTile != 0) {
    ClickTile();
  } else if (Game.ScreenMode == ModeGameOver && Game.GameEndedAt == kEndPromptShown &&
             StrictlyInside(PlayArea)) {
    ToggleMenu(false);
  }
}

void TMainForm::SceneMouseUp() {
  if (PressUnseen) {
    ReleaseDue = true;
    return;
  }
  ButtonPressed = ClickTaken = false;
}

bool TMainForm::PauseAllowed() const {
  const std::uint8_t mode = Game.ScreenMode;
  return !MenuOpen && mode != ModeNewBoard && mode != ModeReshuffling && mode != ModeGameOver;
}

// Runs button i's command when its condition holds; a refusal for the screen mode or the open
// menu releases the press, while a button with nothing left to spend keeps it taken.
void TMainForm::RunButtonCommand(int button) {
  const bool playing = Game.ScreenMode == ModePlaying;
  bool allowed = playing;
  switch (button) {
    case 1:
      if (playing && Game.ShufflesLeft != 0) RequestReshuffle(ReshuffleRequest::Player);
      break;
    case 2:
      if (playing && Game.HintsLeft != 0) RequestHint();
      break;
    case 3:
      if (playing) Undo();
      break;
    case 4:
      allowed = PauseAllowed();
      if (allowed) TogglePause();
      break;
    case 5:
      allowed = !MenuOpen;
      if (allowed) ToggleMenu(false);
      break;
    default: break;
  }
  if (!allowed) ButtonPressed = ClickTaken = false;
}

void TMainForm::HandleButtonBar() {
  HoveredButton = 0;
  for (int i = 1; i <= 5; ++i) {
    if (!OnButton(ButtonRects[static_cast<std::size_t>(i)])) continue;
    HoveredButton = static_cast<std::uint8_t>(i);
    if (ButtonPressed && !ClickTaken) {
      ClickTaken = true;
      RunButtonCommand(i);
    }
    Panel.ButtonMarked[static_cast<std::size_t>(i)] = true;
  }
}

void TMainForm::FormKeyDown(int key) {
  if (Game.ScreenMode == ModePlaying) {
    if (key == vkH && Game.HintsLeft != 0) {
      RequestHint();
    } else if (key == vkI) {
      InfoKeyHeld = true;
    } else if (key == vkS && Game.ShufflesLeft != 0) {
      RequestReshuffle(ReshuffleRequest::Player);
    } else if (key == vkBack) {
      Undo();
    } else {
      PlayKey(key);
    }
  } else if (NameEditingActive()) {
    if (key == vkReturn && MenuState.CurrentMenu == kNameEntryMenu) {
      AcceptName();
      return;
    }
    if (key == vkReturn && TrimBlanks(MenuState.NameBuffer).empty()) return;
    NameEntryKey(key);
  }
  if (key == vkEscape) ToggleMenu(false);
  if (key == vkP && PauseAllowed()) TogglePause();
}

// Enter on the name-entry page: blanks alone make the default player.
void TMainForm::AcceptName() {
  const std::string name = TrimBlanks(MenuState.NameBuffer);
  Game.PlayerName = name.empty() ? std::string(kDefaultPlayerName) : name;
  MenuState.NameEditing = false;
  if (Menu.Button1.Tag == 0) {
    ToggleMenu(false);
  } else {
    Button1Click(Menu.Button1);
  }
}

// The board by keyboard: the arrows move the focus, Tab jumps to the hinted tile, Space and
// Return click the focused tile.
void TMainForm::PlayKey(int key) {
  std::uint16_t& focus = Game.FocusTile;
  switch (key) {
    case vkLeft: focus = NextFocus(focus, TFocusMove::Left); break;
    case vkRight: focus = NextFocus(focus, TFocusMove::Right); break;
    case vkUp: focus = NextFocus(focus, TFocusMove::Up); break;
    case vkDown: focus = NextFocus(focus, TFocusMove::Down); break;
    case vkTab: focus = HintFocus(focus); break;
    case vkSpace:
    case vkReturn: ClickFocusedTile(); break;
    default: break;
  }
}

bool TMainForm::NameEditingActive() const {
  return MenuOpen && MenuState.NameEntryEnabled && MenuState.NameEditing;
}

// Return and Backspace; the characters come as typed text.
void TMainForm::NameEntryKey(int key) {
  std::string& buffer = MenuState.NameBuffer;
  if (key == vkReturn) {
    Game.PlayerName = TrimBlanks(buffer);
    MenuState.NameEditing = false;
  } else if (key == vkBack) {
    if (!buffer.empty()) buffer.pop_back();
  } else {
    return;
  }
  Menu.Label1.SetCaption(buffer);
}

// Text as the keyboard's layout typed it: what the code page holds is taken, anything else is
// refused with the error sound.
void TMainForm::NameTextInput(const std::string& cp1252, bool lost) {
  std::string& buffer = MenuState.NameBuffer;
  bool refused = lost;
  for (const char c : cp1252) {
    if (NameByte(c)) {
      buffer += c;
    } else {
      refused = true;
    }
  }
  if (refused) PlayEffect("Error");
  if (buffer.size() > kNameLimit) {
    PlayEffect("Button");
    buffer.resize(kNameLimit);
  }
  Menu.Label1.SetCaption(buffer);
}

void TMainForm::FormKeyUp(int key) {
  if (key != vkI) return;
  InfoKeyHeld = false;
  DrawFrameRate(false, HiTimer.ElapsedSeconds());
}

// ---- Pause, menu, full screen and shutdown.

void TMainForm::TogglePause() {
  if (Game.ScreenMode != ModePlaying) {
    ResumeGame();
  } else {
    PauseGame();
  }
}

void TMainForm::ResumeGame() {
  ResumeGameSound();
  Game.ScreenMode = ModePlaying;
  ShiftRunningStamps(Game.GameClock - Game.PausedAt);
  Game.RestoredPair = {};
  // The slots show something else than the pause left: -1 is no tile's index.
  Panel.SlotShownA = Panel.SlotShownB = -1;
  RedrawPanelAfterPause();
}

void TMainForm::PauseGame() {
  PauseSound();
  Game.ScreenMode = ModePaused;
  // A menu opened over a pause keeps the pause's first start.
  if (!MenuOpenedWhilePaused) Game.PausedAt = Game.GameClock;
  if (Game.DisplayedScore != Game.Score) {
    Game.DisplayedScore = Game.Score;
    DrawCounters();
  }
  Game.HoverTile = 0;
  DrawPauseScreen(MenuOpen);
  DrawTileViews();
}

void TMainForm::ToggleMenu(bool nameEntry) {
  TbsSkinExPanel& panel = Menu.MenuPanel;
  if (MenuOpen) {
    MenuOpen = false;
    panel.SetEnabled(false);
    panel.SetVisible(false);
    if (Game.ScreenMode != ModeGameOver) {
      if (MenuOpenedWhilePaused) {
        DrawPauseScreen(false);
      } else {
        TogglePause();
      }
    }
    MenuOpenedWhilePaused = false;
    return;
  }
  MenuOpen = true;
  MenuOpenedWhilePaused = Game.ScreenMode == ModePaused;
  MenuState.CurrentMenu = nameEntry ? kNameEntryMenu : kMainMenu;
  if (Game.ScreenMode == ModeGameOver) {
    PauseSound();
  } else {
    // Through play into the pause, so that an intro or a reshuffle ends here.
    const bool intro = Game.ScreenMode == ModeNewBoard;
    Game.ScreenMode = ModePlaying;
    TogglePause();
    // An intro cut short (the name page of a first start) has not drawn the panel yet.
    if (intro) RedrawPausedScene();
    HoveredButton = 0;
  }
  DrawButtons();
  // A page whose script fails still shows what it built, so that its buttons can be used.
  struct TShowPanel {
    TbsSkinExPanel& Panel;
    ~TShowPanel() {
      Panel.SetVisible(true);
      Panel.SetEnabled(true);
    }
  } show{panel};
  BuildMenu(MenuState.CurrentMenu);
}

void TMainForm::SwitchFullScreen(bool toggle) {
  if (toggle) FullScreen = !FullScreen;
  if (FullScreen) {
    FWindow.EnterFullScreen();
  } else {
    FWindow.LeaveFullScreen(WindowHasBorder);
  }
}

void TMainForm::FormCloseQuery() {
  // Favourites edited on the new-game page but not yet taken over.
  if (MenuState.CurrentMenu == 2 && MenuOpen && FavouritesChanged) StoreFavourites();
  const std::string name = TrimBlanks(MenuState.NameBuffer);
  MenuState.NameBuffer = name;
  if (!name.empty()) Game.PlayerName = name;
  ShutDown();
}

void TMainForm::ShutDown() {
  if (FShutDown) return;
  FShutDown = true;
  FWindow.SetFrameHandler({});
  // The music's device takes about half a second to close: it closes while the files are written.
  StopMusicForEnd();
  // A file that cannot be written is reported, and the others are still written.
  RunGuarded(WriteFirstSettings);
  RunGuarded([] { SaveFavourites(Favourites); });
  RunGuarded(SaveOrDeleteLastGame);
  RunGuarded(WriteGameSettings);
  RunGuarded(WriteSolverSettings);
  if (FullScreen) SwitchFullScreen(true);
  FWindow.Hide();
  ReleaseSound();
  AssetCatalogue.Clear();
  Favourites.Clear();
  ReleaseImages();
  ApplyCursor(0);
  FWindow.Terminate();
}
