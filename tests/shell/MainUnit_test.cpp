// Tests of the main window run headless in-process on SDL's dummy drivers with a test clock,
// recorded sound and recorded message boxes, over a copy of the data folder that the build makes.
#include "shell/MainUnit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/list_box.h"
#include "datafiles/u_Encrypt.h"
#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_state.h"
#include "menus/page_actions.h"
#include "platform/audio_recorder.h"
#include "platform/data_folder.h"
#include "platform/input_events.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/sdl_input.h"
#include "render/u_Graphix.h"
#include "shell/asset_catalogue.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "sound/effects_music.h"
#include "sound/u_Q7Sound.h"
#include "tests/support/program_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// ---- The main window, headless.

class TTestClock final : public TTimeSource {
 public:
  std::int64_t CounterFrequency() const override { return 1000000; }
  std::int64_t CounterNow() const override { return Micros; }
  std::uint32_t MillisecondsNow() const override {
    return static_cast<std::uint32_t>(Micros / 1000);
  }
  std::int64_t Micros = 1000000;
};

TAppEvent InputEvent(TInputEvent input) {
  TAppEvent event;
  event.Kind = TAppEventKind::Input;
  event.Input = std::move(input);
  return event;
}

TAppEvent WindowEvent(TWindowEventKind kind) {
  TAppEvent event;
  event.Kind = TAppEventKind::Window;
  event.Window = kind;
  return event;
}

class ShellMainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FData = new fs::path(MakeTempFolder("shell-datas"));
    fs::copy(TESSALINE_DATA_FOLDER, *FData, fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*FData);
    delete FData;
  }

  void SetUp() override {
    for (const char* player : {"FIRSTINT.CFG", "GAME.CFG", "FavList.lst", "SAVED", "HiScore"}) {
      fs::remove_all(*FData / player);
    }
    SetDataFolder(*FData);
    RecordMessageBoxes(true);
    ClearRecordedMessageBoxes();
    auto recorder = std::make_unique<TAudioRecorder>();
    Rec = recorder.get();
    UseAudioBackend(std::move(recorder));
    SetRandomSeed(20240611);
    FreshProcess();
    WriteKnownPlayer();
    FSession = std::make_unique<TSdlSession>();
    FWindow = std::make_unique<TAppWindow>("Tessaline");
    Start();
  }

  void TearDown() override {
    // The sound's slots outlive the form; a process would end here.
    if (FForm && !FForm->ShutDownDone()) ReleaseSound();
    FForm.reset();
    FWindow.reset();
    FSession.reset();
    UseAudioBackend(nullptr);
    RecordMessageBoxes(false);
  }

  // What a fresh process starts with, in a window.
  static void FreshProcess() {
    ResetProgramState();
    FullScreen = false;
  }

  // "GAME.CFG" of the defaults with a player, so that the game starts playing.
  static void WriteKnownPlayer() {
    SetDefaults();
    Game.PlayerName = "Tester";
    CursorKind = 1;
    MusicVolume = kDefaultMusicVolume;
    WriteGameSettings();
  }

  void Start() {
    FForm = std::make_unique<TMainForm>(*FWindow, Clock);
    Frame();
  }

  // A new process over what the last one wrote, in a new window (a shut-down loop stays ended).
  void Restart() {
    FForm.reset();
    FWindow = std::make_unique<TAppWindow>("Tessaline");
    FreshProcess();
    Start();
  }

  // One frame that lasted ms milliseconds.
  void Frame(double ms = 16) {
    Clock.Micros += static_cast<std::int64_t>(ms * 1000);
    FForm->FrameLoop();
  }
  void Frames(int count, double ms) {
    for (int k = 0; k < count; ++k) Frame(ms);
  }

  void Send(TInputEvent input) { FForm->HandleEvent(InputEvent(std::move(input))); }
  void Key(int key, bool shift = false) { Send(KeyDownEvent(key, shift)); }
  // Text as SDL delivers it, through the window's translation.
  void Type(const std::string& utf8) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", utf8.c_str());
    const std::optional<TAppEvent> event = TranslateEvent(typed, {0, 0, 800, 600});
    ASSERT_TRUE(event.has_value());
    FForm->HandleEvent(*event);
  }
  void MoveTo(TPoint p) { Send(MouseMoveEvent(p.X, p.Y)); }
  void Click(TPoint p) {
    MoveTo(p);
    Frame();  // the hit test of the frame finds the tile under the pointer
    Send(MouseDownEvent(p.X, p.Y));
    Send(MouseUpEvent(p.X, p.Y));
  }

  // The middle of the tile's clickable area, from the tile-set and board metrics.
  static TPoint TileCentre(int tile) {
    const THitMetrics m = TileHitMetrics();
    const TTile& t = Game.Tiles[tile];
    return {t.X * m.HalfW + m.OriginX + t.Layer * m.LayerDX + m.HitDX + m.HitW / 2,
            t.Y * m.HalfH + m.OriginY + t.Layer * m.LayerDY + m.HitDY + m.HitH / 2};
  }

  // A free tile with a free partner that the hit test finds at its own centre (no tile above covers
  // that point).
  int ClickableFreeTile() {
    for (int t = 1; t <= Game.TileCount; ++t) {
      if (Game.Tiles[t].Face <= 0 || !Game.Tiles[t].Free || !HasFreePartner(t)) continue;
      MoveTo(TileCentre(t));
      Frame();
      if (Game.HoverTile == t) return t;
    }
    return 0;
  }

  static TPoint ButtonCorner(int button) {
    const TRect& r = ButtonRects[static_cast<std::size_t>(button)];
    return {r.Right, r.Bottom};  // edges belong to the button
  }

  static fs::path DataPath(const char* name) { return ResolveDataName(name); }

  static fs::path* FData;
  TTestClock Clock;
  TAudioRecorder* Rec = nullptr;
  std::unique_ptr<TSdlSession> FSession;
  std::unique_ptr<TAppWindow> FWindow;
  std::unique_ptr<TMainForm> FForm;
};

fs::path* ShellMainWindow::FData = nullptr;

TEST_F(ShellMainWindow, CreationLeavesAKnownPlayerPlayingWithEverythingLoaded) {
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_FALSE(MenuOpen);
  EXPECT_FALSE(FForm->Menu.MenuPanel.Visible());
  EXPECT_TRUE(Drawing.SceneInitialised);
  EXPECT_EQ(Game.TilesLeft, 144);
  EXPECT_EQ(MenuState.NameBuffer, Game.PlayerName);
  // The catalogue's sections in order, each sorted.
  ASSERT_GT(MusicCount, 0);
  EXPECT_EQ(AssetCatalogue.At(0), "Autumn");
  EXPECT_LT(MusicCount, BoardsEnd);
  EXPECT_LT(BoardsEnd, TileSetsEnd);
  EXPECT_LT(TileSetsEnd, LayoutsEnd);
  EXPECT_GE(AssetCatalogue.IndexOfNoCase("Traditional"), TileSetsEnd);
  EXPECT_GE(AssetCatalogue.IndexOfNoCase("MahJongg"), BoardsEnd);
  EXPECT_LT(AssetCatalogue.IndexOfNoCase("MahJongg"), TileSetsEnd);
  for (const std::int32_t end : {MusicCount, BoardsEnd, TileSetsEnd, LayoutsEnd}) {
    const std::int32_t begin = end == MusicCount    ? 0
                               : end == BoardsEnd   ? MusicCount
                               : end == TileSetsEnd ? BoardsEnd
                                                    : TileSetsEnd;
    TStringList section;
    section.Lines.assign(AssetCatalogue.Lines.begin() + begin, AssetCatalogue.Lines.begin() + end);
    TStringList sorted = section;
    sorted.Sort();
    EXPECT_EQ(section.Lines, sorted.Lines);
  }
  // The music plays at its volume, and nothing went wrong on the way.
  EXPECT_NE(Rec->PlayingStream, 0u);
  EXPECT_EQ(Rec->MusicVolume, kDefaultMusicVolume);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ShellMainWindow, ClockAdvancesByEachFrameRoundedHalfToEven) {
  struct TCase {
    double Ms;
    std::uint32_t Added;
  };
  for (const TCase c :
       {TCase{0.4, 0}, TCase{0.5, 0}, TCase{1.5, 2}, TCase{2.5, 2}, TCase{16.7, 17}}) {
    const std::uint32_t before = Game.GameClock;
    Frame(c.Ms);
    EXPECT_EQ(Game.GameClock - before, c.Added) << c.Ms << " ms";
  }
}

TEST_F(ShellMainWindow, IntroFadesInAndEndsIntoPlay) {
  NewGame();
  PrepareNewBoardScene();
  Game.ScreenMode = ModeNewBoard;
  Game.AnimStartedAt = Game.GameClock;
  // A frame's step sees the clock as the frames before it left it.
  Frames(46, 20);  // the last step saw 900 ms: d = 300
  EXPECT_EQ(Game.ScreenMode, ModeNewBoard);
  EXPECT_FALSE(BoardSnapshot->Empty());
  Frame(20);  // 920 ms: d = 306
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_EQ(Game.GameStartedAt, Game.GameClock - 20);
  EXPECT_TRUE(BoardSnapshot->Empty()) << "play keeps no snapshot of the intro";
}

TEST_F(ShellMainWindow, ClickOnAFreeTileSelectsItAndShowsIt) {
  const int tile = ClickableFreeTile();
  ASSERT_NE(tile, 0);
  const TPoint at = TileCentre(tile);
  Send(MouseDownEvent(at.X, at.Y));
  EXPECT_EQ(Game.Selection.First, tile);
  EXPECT_TRUE(ButtonPressed);
  Send(MouseUpEvent(at.X, at.Y));
  Frame();
  EXPECT_FALSE(ButtonPressed);
  EXPECT_EQ(Panel.SlotShownA, tile);
}

TEST_F(ShellMainWindow, HintKeyShowsAPairOnlyWithAHintLeft) {
  Game.HintsLeft = 0;
  Key('H');
  EXPECT_EQ(Game.Hint.First, 0);
  Game.HintsLeft = 1;
  Game.HintsAllowed = 1;
  Key('H');
  EXPECT_NE(Game.Hint.First, 0);
  EXPECT_TRUE(TilesMatch(Game.Hint.First, Game.Hint.Second));
  EXPECT_EQ(Game.HintsLeft, 0);
}

TEST_F(ShellMainWindow, GameKeysOnlyInPlay) {
  Key('P');
  ASSERT_EQ(Game.ScreenMode, ModePaused);
  const std::uint8_t hints = Game.HintsLeft;
  Key('H');
  Key('I');
  EXPECT_EQ(Game.HintsLeft, hints);
  EXPECT_FALSE(InfoKeyHeld);
}

TEST_F(ShellMainWindow, PauseStopsTheGameClockAndResumeShiftsTheStamps) {
  Frames(10, 100);
  const std::uint32_t started = Game.GameStartedAt, lastAction = Game.LastActionAt;
  const std::uint32_t anim = Game.AnimStartedAt;
  Key('P');
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_EQ(Rec->PlayingStream, 0u);
  const std::uint32_t pausedAt = Game.PausedAt;
  Frames(100, 100);  // ten seconds
  Key('P');
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  const std::uint32_t pause = Game.GameClock - pausedAt;
  EXPECT_EQ(pause, 10000u);
  EXPECT_EQ(Game.GameStartedAt, started + pause);
  EXPECT_EQ(Game.LastActionAt, lastAction + pause);
  EXPECT_EQ(Game.AnimStartedAt, anim);
  EXPECT_NE(Rec->PlayingStream, 0u);
}

TEST_F(ShellMainWindow, PauseAndResumeRedrawTheBoard) {
  Frame();
  const TBitmap32 playing = SceneBitmap;
  Key('P');
  Frame();
  const TPoint middle{(PlayArea.Left + PlayArea.Right) / 2, (PlayArea.Top + PlayArea.Bottom) / 2};
  bool concealed = false;
  for (int x = PlayArea.Left; x < PlayArea.Right && !concealed; ++x) {
    concealed = SceneBitmap.Pixel(x, middle.Y) != playing.Pixel(x, middle.Y);
  }
  EXPECT_TRUE(concealed);
  Key('P');
  Frame();
  EXPECT_EQ(SceneBitmap.Pixel(middle.X, middle.Y), playing.Pixel(middle.X, middle.Y));
}

TEST_F(ShellMainWindow, FocusLossPausesARunningGameOnly) {
  FForm->HandleEvent(WindowEvent(TWindowEventKind::FocusLost));
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  FForm->HandleEvent(WindowEvent(TWindowEventKind::FocusGained));
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  Key('P');
  EndGame(true);
  FForm->HandleEvent(WindowEvent(TWindowEventKind::Minimised));
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
}

TEST_F(ShellMainWindow, EscapeOpensTheMenuOverThePausedGameAndClosesIt) {
  Key(vkEscape);
  EXPECT_TRUE(MenuOpen);
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_EQ(MenuState.CurrentMenu, 1);
  EXPECT_TRUE(MenuState.MenuReady);
  EXPECT_TRUE(FForm->Menu.MenuPanel.Showing());
  Frame();
  // The presented picture is the scene with the panel's layer over it.
  const TRect panel = FForm->Menu.MenuPanel.LayerRect();
  const TBitmap32 shown = FWindow->Screenshot();
  const TRect fitted = FWindow->SceneRect();
  ASSERT_EQ(fitted.Width(), 800);
  const int x = panel.Left + panel.Width() / 2, y = panel.Top + panel.Height() / 2;
  EXPECT_NE(shown.Pixel(fitted.Left + x, fitted.Top + y) & 0xFFFFFF,
            SceneBitmap.Pixel(x, y) & 0xFFFFFF);
  // A press on the panel belongs to its controls, not to the scene.
  Send(MouseDownEvent(x, y));
  EXPECT_FALSE(ButtonPressed);
  Send(MouseUpEvent(x, y));
  Key(vkEscape);
  EXPECT_FALSE(MenuOpen);
  EXPECT_FALSE(FForm->Menu.MenuPanel.Visible());
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  // Opened again after frames without it, the menu shows as it did the first time.
  Frame();
  Key(vkEscape);
  Frame();
  EXPECT_EQ(FWindow->Screenshot().Pixel(fitted.Left + x, fitted.Top + y),
            shown.Pixel(fitted.Left + x, fitted.Top + y));
}

// A board confirmed on the options page shows behind the menu at once, the game still concealed.
TEST_F(ShellMainWindow, OptionsConfirmedOverAPausedGameRedrawTheSceneBehindTheMenu) {
  Key(vkEscape);
  Frame();
  const TPoint panelEdge{2, 300};
  const std::uint32_t purple = SceneBitmap.Pixel(panelEdge.X, panelEdge.Y);
  MenuState.CurrentMenu = 10;
  BuildMenu(10);
  TbsSkinListBox& boards = FForm->Menu.ListBox2;
  boards.SetItemIndex(boards.Items.IndexOf("Teak"));
  ListBox1ListBoxClick(boards);
  TbsSkinButton* ok = nullptr;
  for (TbsSkinButton* b : {&FForm->Menu.Button1, &FForm->Menu.Button2, &FForm->Menu.Button3}) {
    if (b->Caption() == "OK") ok = b;
  }
  ASSERT_NE(ok, nullptr);
  Button1Click(*ok);
  Frame();
  ASSERT_EQ(Game.BoardName, "Teak");
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_NE(SceneBitmap.Pixel(panelEdge.X, panelEdge.Y), purple);
  EXPECT_EQ(SceneBitmap.Pixel(panelEdge.X, panelEdge.Y),
            BoardImage->Pixel(panelEdge.X, panelEdge.Y));
}

TEST_F(ShellMainWindow, MenuOpenedOverAPauseKeepsThePause) {
  Key('P');
  const std::uint32_t pausedAt = Game.PausedAt;
  Frames(5, 100);
  Key(vkEscape);
  Frames(5, 100);
  Key(vkEscape);
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_EQ(Game.PausedAt, pausedAt);
  const std::uint32_t started = Game.GameStartedAt;
  Key('P');
  EXPECT_EQ(Game.GameStartedAt, started + 1000);
}

TEST_F(ShellMainWindow, ButtonBarTakesOnePressPerButtonAndRefusesWhatTheModeForbids) {
  MoveTo(ButtonCorner(4));
  Send(MouseDownEvent(ButtonCorner(4).X, ButtonCorner(4).Y));
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_EQ(HoveredButton, 4);
  Frame();  // the same press does not resume
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  Send(MouseUpEvent(ButtonCorner(4).X, ButtonCorner(4).Y));
  Send(MouseDownEvent(ButtonCorner(4).X, ButtonCorner(4).Y));
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  Send(MouseUpEvent(ButtonCorner(4).X, ButtonCorner(4).Y));
  // With no reshuffle left the press stays taken: dragged onto the hint button it does nothing.
  Game.ShufflesLeft = 0;
  const std::uint8_t hints = Game.HintsLeft;
  MoveTo(ButtonCorner(1));
  Send(MouseDownEvent(ButtonCorner(1).X, ButtonCorner(1).Y));
  Frame();
  EXPECT_TRUE(ClickTaken);
  MoveTo(ButtonCorner(2));
  Frame();
  EXPECT_EQ(Game.HintsLeft, hints);
  Send(MouseUpEvent(ButtonCorner(2).X, ButtonCorner(2).Y));
  // The pause button on the end screen is refused and releases the press.
  EndGame(true);
  MoveTo(ButtonCorner(4));
  Send(MouseDownEvent(ButtonCorner(4).X, ButtonCorner(4).Y));
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_FALSE(ButtonPressed);
  EXPECT_FALSE(ClickTaken);
}

// A click whose press and release both arrive between two frames still presses the button, once,
// and is released by that frame.
TEST_F(ShellMainWindow, AQuickClickBetweenFramesPressesAButtonOnce) {
  const TPoint pause = ButtonCorner(4);
  MoveTo(pause);
  Frame();
  Send(MouseDownEvent(pause.X, pause.Y));
  Send(MouseUpEvent(pause.X, pause.Y));
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  EXPECT_FALSE(ButtonPressed);
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  // A release after a frame has seen the press takes effect at once.
  Send(MouseDownEvent(pause.X, pause.Y));
  Frame();
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  Send(MouseUpEvent(pause.X, pause.Y));
  EXPECT_FALSE(ButtonPressed);
}

TEST_F(ShellMainWindow, EndScreenTakesAClickOnlyAfterItsPrompt) {
  EndGame(true);
  ASSERT_EQ(Game.ScreenMode, ModeGameOver);
  const TPoint inside{PlayArea.Left + 1, PlayArea.Top + 1};
  Frames(240, 20);  // 4.8 s
  Click(inside);
  EXPECT_FALSE(MenuOpen);
  for (TAudioRecorder::TChannel& channel : Rec->Channels) channel.Playing = false;
  const auto buttonSounds = [&] {
    const std::vector<TAudioHandle> sounding = Rec->SoundingSamples();
    return std::count(sounding.begin(), sounding.end(), EffectSamples[EffectSlot("Button")]);
  };
  Frames(15, 20);
  EXPECT_EQ(Game.GameEndedAt, kEndPromptShown);
  EXPECT_EQ(buttonSounds(), 1);
  Frames(10, 20);
  EXPECT_EQ(buttonSounds(), 1);
  Click({PlayArea.Left, PlayArea.Top + 1});  // the edge is outside
  EXPECT_FALSE(MenuOpen);
  Click(inside);
  EXPECT_TRUE(MenuOpen);
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
  EXPECT_EQ(Rec->PlayingStream, 0u);
  Key(vkEscape);
  EXPECT_EQ(Game.ScreenMode, ModeGameOver);
}

TEST_F(ShellMainWindow, NameFieldTakesTextAsTypedOnAnyLayout) {
  // The text two layouts type at the same key positions reaches the game as text events: what
  // Windows-1252 holds is taken, anything else refused with the error sound.
  struct TCase {
    const char* Layout;
    std::string Utf8, Taken;
    bool Refused;
  };
  const TCase cases[] = {
      {"us", "a", "a", false},
      {"us", "A", "A", false},
      {"us", "7", "7", false},
      {"us", " ", " ", false},
      {"us", ";'[", ";'[", false},
      {"us", ". ! '", ". ! '", false},
      {"us", "P", "P", false},
      {"us", "\xC3\xA9", "\xE9", false},  // é
      {"us", "\xC3\xB1", "\xF1", false},
      {"us", "\xC3\x85", "\xC5", false},      // ñ Å
      {"us", "\xE2\x82\xAC", "\x80", false},  // €
      {"pl", "\xC5\x81", "", true},
      {"pl", "Z\xC5\x82y", "Zy", true},      // Ł, Zły
      {"pl", "\xC3\xB3", "\xF3", false},     // ó
      {"pl", "\xF0\x9F\x99\x82", "", true},  // an emoji
  };
  Key(vkEscape);
  const auto errorSounds = [&] {
    const std::vector<TAudioHandle> sounding = Rec->SoundingSamples();
    return std::count(sounding.begin(), sounding.end(), EffectSamples[EffectSlot("Error")]);
  };
  for (const TCase& c : cases) {
    MenuState.NameEntryEnabled = MenuState.NameEditing = true;
    MenuState.NameBuffer = "x";
    for (TAudioRecorder::TChannel& channel : Rec->Channels) channel.Playing = false;
    Type(c.Utf8);
    EXPECT_EQ(MenuState.NameBuffer, "x" + c.Taken) << c.Layout << " " << c.Utf8;
    EXPECT_EQ(FForm->Menu.Label1.Caption(), MenuState.NameBuffer);
    EXPECT_EQ(errorSounds(), c.Refused ? 1 : 0) << c.Layout << " " << c.Utf8;
  }
  // Keys alone type nothing: the key positions no longer stand for letters.
  Key('A', true);
  Key(222);
  EXPECT_EQ(MenuState.NameBuffer, "x");
  EXPECT_TRUE(MenuOpen);  // P typed into the name did not pause or resume anything
}

TEST_F(ShellMainWindow, NameFieldKeepsFifteenBytesAndEnterTakesTheName) {
  Key(vkEscape);
  MenuState.NameEntryEnabled = MenuState.NameEditing = true;
  MenuState.NameBuffer.clear();
  Type("ABCDEFGH");
  Type("IJKLMNOP");
  EXPECT_EQ(MenuState.NameBuffer, "ABCDEFGHIJKLMNO");
  Key(vkBack);
  EXPECT_EQ(MenuState.NameBuffer, "ABCDEFGHIJKLMN");
  // Blanks alone on a page other than the name entry keep the player and the editing.
  const std::string player = Game.PlayerName;
  MenuState.NameBuffer = "   ";
  Key(vkReturn);
  EXPECT_EQ(Game.PlayerName, player);
  EXPECT_TRUE(MenuState.NameEditing);
  MenuState.NameBuffer = " Mia ";
  Key(vkReturn);
  EXPECT_EQ(Game.PlayerName, "Mia");
  EXPECT_FALSE(MenuState.NameEditing);
}

TEST_F(ShellMainWindow, CaretBlinksOnlyWhileEditing) {
  Key(vkEscape);
  MenuState.NameEntryEnabled = true;
  MenuState.NameBuffer = "Mia";
  MenuState.NameEditing = true;
  Game.GameClock = 600;
  Frame(0);
  EXPECT_EQ(FForm->Menu.Label1.Caption(), "Mia_");
  Game.GameClock = 900;
  Frame(0);
  EXPECT_EQ(FForm->Menu.Label1.Caption(), "Mia");
  Game.GameClock = 1200;
  MenuState.NameEditing = false;
  Frame(0);
  EXPECT_EQ(FForm->Menu.Label1.Caption(), "Mia");
}

TEST_F(ShellMainWindow, ShutdownWritesTheFilesAndARestartRestoresTheGame) {
  Key('H');
  const TPair<std::uint16_t> pair = Game.Hint;
  ASSERT_NE(pair.Second, 0);
  Click(TileCentre(pair.First));
  Click(TileCentre(pair.Second));
  ASSERT_EQ(Game.MoveCount, 1);
  ASSERT_EQ(Game.TilesLeft, 142);
  MenuState.NameBuffer = "  Ada ";
  FForm->HandleEvent(WindowEvent(TWindowEventKind::CloseRequested));
  EXPECT_TRUE(FForm->ShutDownDone());
  for (const char* file : {"FIRSTINT.CFG", "GAME.CFG", "SAVED\\LASTGAME.SVE"}) {
    EXPECT_TRUE(DataFileExists(file)) << file;
  }
  EXPECT_FALSE(DataFileExists("FavList.lst"));
  EXPECT_FALSE(Rec->IsOpen);

  FForm.reset();
  FreshProcess();
  Start();
  EXPECT_EQ(Game.PlayerName, "Ada");
  EXPECT_EQ(Game.MoveCount, 1);
  EXPECT_EQ(Game.TilesLeft, 142);
  EXPECT_LT(Game.Tiles[pair.First].Face, 0);
  EXPECT_LT(Game.Tiles[pair.Second].Face, 0);
  EXPECT_EQ(Game.ScreenMode, ModePlaying);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// Each of the files in turn cannot be written (a folder stands where it goes).
TEST_F(ShellMainWindow, AFileThatCannotBeWrittenAtShutdownIsReportedAndTheOthersAreWritten) {
  const std::vector<std::string> files = {"FIRSTINT.CFG", "SAVED\\LASTGAME.SVE", "GAME.CFG"};
  for (const std::string& blocked : files) {
    SCOPED_TRACE(blocked);
    for (const std::string& file : files) fs::remove_all(DataPath(file.c_str()));
    fs::create_directories(DataPath(blocked.c_str()));
    ClearRecordedMessageBoxes();
    FForm->ShutDown();
    EXPECT_TRUE(FForm->ShutDownDone());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].Text.find(blocked), std::string::npos);
    for (const std::string& file : files) {
      if (file == blocked) continue;
      EXPECT_TRUE(DataFileExists(file)) << file;
    }
    EXPECT_FALSE(Rec->IsOpen);
    fs::remove_all(DataPath(blocked.c_str()));
    Restart();
  }
}

// A favourite added on the new-game page and not yet stored is kept by the close request.
TEST_F(ShellMainWindow, CloseRequestStoresTheNewGamePagesUnstoredFavourites) {
  struct TCase {
    std::uint8_t Menu;
    bool Changed;
    bool Stored;
  };
  for (const TCase c : {TCase{2, true, true}, TCase{2, false, false}, TCase{1, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Menu) * 10 + c.Changed);
    DeleteDataFile("FavList.lst");
    Favourites.Clear();
    Key(vkEscape);
    ASSERT_TRUE(MenuOpen);
    MenuState.CurrentMenu = c.Menu;
    FForm->Menu.ListBox2.Items.Clear();
    FForm->Menu.ListBox2.Items.Add("Castle");
    FavouritesChanged = c.Changed;
    FForm->HandleEvent(WindowEvent(TWindowEventKind::CloseRequested));
    ASSERT_TRUE(FForm->ShutDownDone());
    EXPECT_EQ(DataFileExists("FavList.lst"), c.Stored);
    Restart();
    EXPECT_EQ(Favourites.IndexOfNoCase("Castle") >= 0, c.Stored);
  }
}

// The handlers only raise a flag; the window's next turn makes it the close request.
TEST_F(ShellMainWindow, TerminationSignalsBecomeTheCloseRequestAtTheLoopsNextTurn) {
  struct sigaction savedTerm {
  }, savedInt{};
  sigaction(SIGTERM, nullptr, &savedTerm);
  sigaction(SIGINT, nullptr, &savedInt);
  CatchTerminationSignals();
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    DeleteDataFile("GAME.CFG");
    FWindow->SetEventHandler([this](const TAppEvent& event) { FForm->HandleEvent(event); });
    std::raise(signal);
    EXPECT_FALSE(FForm->ShutDownDone());
    FWindow->RunOnce();
    EXPECT_TRUE(FForm->ShutDownDone());
    EXPECT_TRUE(DataFileExists("GAME.CFG"));
    Restart();
  }
  sigaction(SIGTERM, &savedTerm, nullptr);
  sigaction(SIGINT, &savedInt, nullptr);
}

TEST_F(ShellMainWindow, ShutdownAfterTheEndDeletesTheLastGame) {
  WriteDataFile("SAVED\\LASTGAME.SVE", {1});
  EndGame(true);
  FForm->ShutDown();
  EXPECT_FALSE(DataFileExists("SAVED\\LASTGAME.SVE"));
}

TEST_F(ShellMainWindow, AnUnknownPlayerStartsOnTheNameEntryPage) {
  FForm.reset();
  FreshProcess();
  DeleteDataFile("GAME.CFG");
  Start();
  EXPECT_TRUE(MenuOpen);
  EXPECT_EQ(MenuState.CurrentMenu, 98);
  EXPECT_EQ(Game.ScreenMode, ModePaused);
  // The panel beside the name page shows the game's counters although no intro frame ran.
  EXPECT_EQ(Panel.ShownTiles, Game.TilesLeft);
  EXPECT_EQ(Panel.ShownScore, Game.DisplayedScore);
  // Enter with nothing typed makes the default player.
  MenuState.NameEntryEnabled = MenuState.NameEditing = true;
  MenuState.NameBuffer = "  ";
  Key(vkReturn);
  EXPECT_EQ(Game.PlayerName, "John Doe");
  EXPECT_FALSE(MenuState.NameEditing);
}

}  // namespace
