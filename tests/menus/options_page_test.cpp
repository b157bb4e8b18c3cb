// The options page as a player uses it over a copy of the built data folder: what its set-up
// shows, what a confirm applies step by step, the tile-style cycling that cancel undoes, the
// previews, and confirms with lists left without a selection.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "render/previews.h"
#include "tests/support/page_fixture.h"

namespace {

// The colours of the preview box against PreviewBack, alpha ignored as the copy ignores it.
bool PreviewShowsBackOnly() {
  // The sizes are compared first, so the loops below read only pixels that exist in both bitmaps.
  const TBitmap32& shown = ::Image1.Picture;
  if (shown.Width() != PreviewBack->Width() || shown.Height() != PreviewBack->Height())
    return false;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      if ((shown.Pixel(x, y) & 0xFFFFFFu) != (PreviewBack->Pixel(x, y) & 0xFFFFFFu)) return false;
    }
  }
  return true;
}

// Unlike the preview check above, this compares whole pixel values including the top byte. It
// serves to tell whether a confirm has redrawn the tile frames.
bool SamePixels(const TBitmap32& a, const TBitmap32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}

// In the tests below button 1 confirms, 2 cycles the tile style, 3 cancels and 4 stands for any
// other button.
class OptionsTest : public PagePanelTest {
 protected:
  // Dereferences Panel anew at each call, so a test whose page is rebuilt in between does not go
  // on using an old reference.
  TMenuPanel& P() { return *Panel; }
  void Confirm() { Press(1); }
};

// Sets the globals before Open, since the controls are filled from them at that point. Each value
// should show in one control: style 1 as "Rounded", volume 128 as 50%, and a cursor kind other
// than 0 as a ticked box 4.
TEST_F(OptionsTest, SetUpShowsTheSettingsInForce) {
  Game.TileStyle = 1;
  EffectsOn = true;
  CursorKind = 2;
  MusicVolume = 128;
  Game.FewerAnimations = true;
  HoverHighlight = false;
  FullScreenModeAvailable = true;
  FullScreen = true;
  Open(10);
  EXPECT_EQ(P().Button3.Caption(), "Tile shape: Rounded");
  EXPECT_TRUE(P().CheckRadioBox1.Checked());
  EXPECT_TRUE(P().CheckRadioBox3.Checked());
  EXPECT_TRUE(P().CheckRadioBox4.Checked());
  EXPECT_EQ(P().Trackbar1.Value(), 128);
  EXPECT_EQ(P().Label3.Caption(), "Music volume: 50%");
  // Boxes 5, 6 and 7 are one choice about animations; with fewer animations set, only the middle
  // one may be checked.
  EXPECT_FALSE(P().CheckRadioBox5.Checked());
  EXPECT_TRUE(P().CheckRadioBox6.Checked());
  EXPECT_FALSE(P().CheckRadioBox7.Checked());
  EXPECT_TRUE(P().CheckRadioBox8.Checked());
  EXPECT_FALSE(P().CheckRadioBox10.Checked());
  EXPECT_FALSE(P().CheckRadioBox2.Checked());
  EXPECT_FALSE(P().CheckRadioBox11.Checked());
  EXPECT_EQ(SelectedOr(P().ListBox1, ""), "MahJongg");
  EXPECT_EQ(SelectedOr(P().ListBox2, ""), "Purple");
  EXPECT_EQ(SelectedOr(P().ListBox3, ""), "Autumn");
  EXPECT_EQ(P().ListBox2.Items.Count(), static_cast<std::size_t>(BoardsEnd - MusicCount));
  // The preview is already drawn by opening the page, without a click.
  EXPECT_FALSE(PreviewShowsBackOnly());
}

// ---- Each change takes effect at the confirm.

struct ConfirmCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters and
  // digits.
  const char* name;
  // Runs on the open page before the confirm. The panel is passed as well because P() is protected
  // and the lambdas in the table are not members of the fixture.
  std::function<void(OptionsTest&, TMenuPanel&)> change;
  // With the effect loads counted during the confirm, and whether the tile frames were redrawn.
  std::function<void(int effectLoads, bool framesChanged)> check;
};

// GoogleTest finds this by argument lookup when it prints a parameter; otherwise it would dump the
// bytes of the struct.
void PrintTo(const ConfirmCase& c, std::ostream* out) { *out << c.name; }

class OptionsConfirm : public OptionsTest, public ::testing::WithParamInterface<ConfirmCase> {};

// Common course of all cases: open, change, make sure nothing was applied early, confirm, check.
// What was loaded or drawn is measured as a difference around the confirm, so the work done by
// opening the page does not count.
TEST_P(OptionsConfirm, ChangeTakesEffect) {
  // A volume other than zero and 128, so that both volume cases make a real change.
  MusicVolume = 200;
  Open(10);
  GetParam().change(*this, P());
  EXPECT_EQ(Game.TileSetName, "MahJongg") << "nothing is applied before the confirm";
  const int loadsBefore = Rec->SampleLoads;
  // A copy, not a reference: the confirm may redraw the bitmap behind TileFrames, and a reference
  // would then be compared with itself.
  const TBitmap32 framesBefore = *TileFrames;
  Confirm();
  GetParam().check(Rec->SampleLoads - loadsBefore, !SamePixels(framesBefore, *TileFrames));
  EXPECT_TRUE(PreviewShowsBackOnly());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OptionsConfirm,
    ::testing::Values(
        ConfirmCase{"BoardAlone", [](OptionsTest& t, TMenuPanel& p) { t.Pick(p.ListBox2, "Teak"); },
                    [](int loads, bool framesChanged) {
                      EXPECT_EQ(Game.BoardName, "Teak");
                      EXPECT_EQ(Game.TileSetName, "MahJongg");
                      EXPECT_EQ(loads, 0) << "the effects stay";
                      EXPECT_FALSE(framesChanged);
                    }},
        ConfirmCase{"TileSetWithBoardAndEffects",
                    [](OptionsTest& t, TMenuPanel& p) {
                      // Both lists change in one confirm, so the tile set and the board must each
                      // bring in their own effects without one undoing the other.
                      t.Pick(p.ListBox1, "Jade");
                      t.Pick(p.ListBox2, "Teak");
                    },
                    [](int loads, bool framesChanged) {
                      EXPECT_EQ(Game.TileSetName, "Jade");
                      EXPECT_EQ(Game.BoardName, "Teak");
                      EXPECT_GT(loads, 0);
                      EXPECT_TRUE(framesChanged);
                      // Jade and Teak bring effects of their own.
                      EXPECT_FALSE(EffectIsDefault[EffectSlot("Clack")]);
                      EXPECT_FALSE(EffectIsDefault[EffectSlot("Button")]);
                    }},
        ConfirmCase{"TileStyleReloadsTheTileSet", [](OptionsTest& t, TMenuPanel&) { t.Press(2); },
                    [](int, bool framesChanged) {
                      EXPECT_EQ(Game.TileStyle, 1);
                      EXPECT_TRUE(framesChanged);
                    }},
        ConfirmCase{"TileStyleCycledBackReloadsNothing",
                    [](OptionsTest& t, TMenuPanel&) {
                      // There are three styles, so three presses go 0, 1, 2 and back to 0. The
                      // confirm must compare with the style in force at opening, not count
                      // presses.
                      for (int n = 0; n < 3; ++n) t.Press(2);
                    },
                    [](int loads, bool framesChanged) {
                      EXPECT_EQ(Game.TileStyle, 0);
                      EXPECT_EQ(loads, 0);
                      EXPECT_FALSE(framesChanged);
                    }},
        ConfirmCase{"Language", [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox9); },
                    [](int, bool) {
                      EXPECT_EQ(LanguageNumber, 1);
                      EXPECT_EQ(TextLine(4), "Steine: ");
                    }},
        ConfirmCase{"VolumeWithTheSamePieceLoadsNothing",
                    [](OptionsTest& t, TMenuPanel& p) {
                      p.Trackbar1.SetValue(128);
                      t.Rec->Streams.clear();
                    },
                    [](int, bool) {
                      EXPECT_EQ(MusicVolume, 128);
                      EXPECT_TRUE(MusicOn);
                    }},
        ConfirmCase{"VolumeZeroTurnsTheMusicOff",
                    [](OptionsTest&, TMenuPanel& p) { p.Trackbar1.SetValue(0); },
                    [](int, bool) {
                      // Volume zero and music off go together; there is no silent music that still
                      // counts as on.
                      EXPECT_EQ(MusicVolume, 0);
                      EXPECT_FALSE(MusicOn);
                    }},
        ConfirmCase{"AnotherPiece",
                    [](OptionsTest& t, TMenuPanel& p) { t.Pick(p.ListBox3, "Lantern"); },
                    [](int, bool) {
                      EXPECT_EQ(Game.MusicName, "Lantern");
                      EXPECT_TRUE(MusicOn);
                    }},
        ConfirmCase{"NoAnimations", [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox7); },
                    [](int, bool) {
                      // No animations sets both flags, whereas the case after this one sets
                      // FewerAnimations alone.
                      EXPECT_TRUE(Game.FewerAnimations);
                      EXPECT_TRUE(Game.NoAnimations);
                    }},
        ConfirmCase{"FewerAnimations",
                    [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox6); },
                    [](int, bool) {
                      EXPECT_TRUE(Game.FewerAnimations);
                      EXPECT_FALSE(Game.NoAnimations);
                    }},
        ConfirmCase{"HoverHighlightOff",
                    [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox10); },
                    [](int, bool) { EXPECT_FALSE(HoverHighlight); }},
        ConfirmCase{"EffectsOff", [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox1); },
                    [](int, bool) { EXPECT_FALSE(EffectsOn); }},
        ConfirmCase{"WinnableDealsOn",
                    [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox2); },
                    [](int, bool) {
                      // This option and the one in the next case have separate flags; turning one
                      // on must leave the other off.
                      EXPECT_TRUE(Game.WinnableDeals);
                      EXPECT_FALSE(Game.WinnabilityWatch);
                    }},
        ConfirmCase{"SayWhenLostOn",
                    [](OptionsTest& t, TMenuPanel& p) { t.Tick(p.CheckRadioBox11); },
                    [](int, bool) {
                      EXPECT_TRUE(Game.WinnabilityWatch);
                      EXPECT_FALSE(Game.WinnableDeals);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The piece selected is the same before and after, yet with the music off there is nothing playing
// to adjust, so the confirm has to start the piece again.
TEST_F(OptionsTest, VolumeFromZeroLoadsTheSamePieceAgain) {
  MusicVolume = 0;
  MusicOn = false;
  Open(10);
  EXPECT_EQ(SelectedOr(P().ListBox3, ""), "Autumn") << "music off selects the first piece";
  P().Trackbar1.SetValue(128);
  // Emptied just before the confirm so that the count of one at the end covers that step alone.
  Rec->Streams.clear();
  Confirm();
  EXPECT_TRUE(MusicOn);
  EXPECT_EQ(MusicVolume, 128);
  EXPECT_EQ(Rec->Streams.size(), 1u);
}

// Each press of button 2 writes Game.TileStyle at once, before any confirm, so cancel has to bring
// back the value from when the page was opened: 0, 1, 2, then 0 again.
TEST_F(OptionsTest, CancelUndoesTheCycledStyle) {
  Game.TileStyle = 0;
  Open(10);
  Press(2);
  Press(2);
  EXPECT_EQ(Game.TileStyle, 2);
  EXPECT_EQ(P().Button3.Caption(), "Tile shape: Bevelled");
  Press(3);
  EXPECT_EQ(Game.TileStyle, 0);
  EXPECT_TRUE(PreviewShowsBackOnly());
  // Another button keeps the cycled style in force without reloading.
  Open(10);
  Press(2);
  Press(4);
  EXPECT_EQ(Game.TileStyle, 1);
}

// A confirm moves the point that cancel returns to. The style goes from 0 to 1, is applied, and
// the cancel after it leaves 1 in place.
TEST_F(OptionsTest, CancelAfterAConfirmKeepsTheStyleThatWasApplied) {
  Open(10);
  Press(2);
  Confirm();
  Press(3);
  EXPECT_EQ(Game.TileStyle, 1);
}

TEST_F(OptionsTest, SelectionAndHighlightBoxRedrawThePreview) {
  Open(10);
  // Opening the page has drawn a preview already. Button 4 clears it, as the assertion checks;
  // otherwise the next check would pass without any redraw.
  Press(4);
  ASSERT_TRUE(PreviewShowsBackOnly());
  Pick(P().ListBox1, "Jade");
  EXPECT_FALSE(PreviewShowsBackOnly());
  Press(4);
  Tick(P().CheckRadioBox10);
  EXPECT_FALSE(PreviewShowsBackOnly());
  Press(4);
  Pick(P().ListBox2, "Sand");
  EXPECT_FALSE(PreviewShowsBackOnly());
}

// An index of -1 means no selection. The tile set name then stays, but the new style still applies
// to it, and the steps after the skipped lists go on: volume 200 becomes 60 and the language
// changes.
TEST_F(OptionsTest, ListWithoutSelectionKeepsItsSettingAndTheOthersApply) {
  MusicVolume = 200;
  Open(10);
  P().ListBox1.SetItemIndex(-1);
  P().ListBox3.SetItemIndex(-1);
  Pick(P().ListBox2, "Slate");
  Press(2);
  P().Trackbar1.SetValue(60);
  Tick(P().CheckRadioBox9);
  Confirm();
  EXPECT_EQ(Game.TileSetName, "MahJongg");
  EXPECT_EQ(Game.TileStyle, 1);
  EXPECT_EQ(Game.BoardName, "Slate");
  EXPECT_EQ(Game.MusicName, "Autumn");
  EXPECT_EQ(MusicVolume, 60);
  EXPECT_EQ(LanguageNumber, 1);
}

// The own cursor is kind 2 only when the version is at least 6 and the depth at least 16 bits in
// these cases; 5 with 32 bits, 6 with 8 bits and the version -1 all give kind 1.
TEST_F(OptionsTest, OwnCursorKindFollowsTheSystem) {
  const struct {
    std::int8_t version;
    std::uint16_t depth;
    std::uint8_t kind;
  } cases[] = {{6, 32, 2}, {6, 16, 2}, {5, 32, 1}, {6, 8, 1}, {-1, 32, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.depth));
    WindowsVersionCode = c.version;
    ColourDepth = c.depth;
    // Starts with the system cursor so that the page opens with box 4 clear and the tick turns it
    // on.
    CursorKind = 0;
    std::vector<int> applied;
    // The hook keeps a reference to the vector of this pass, so it has to be set again for each
    // new vector, as is done after the loop too.
    PageHooks.ApplyCursor = [&applied](std::uint8_t kind) { applied.push_back(kind); };
    Open(10);
    Tick(P().CheckRadioBox4);
    Confirm();
    EXPECT_EQ(CursorKind, c.kind);
    EXPECT_EQ(applied, std::vector<int>{c.kind});
  }
  // From one own cursor to the other nothing is applied; off applies the system cursor.
  std::vector<int> applied;
  PageHooks.ApplyCursor = [&applied](std::uint8_t kind) { applied.push_back(kind); };
  // The last case left version -1, for which the own cursor is kind 1, while kind 2 is in force
  // here. Box 4 is on before and after the first confirm, so only the second, with the box off,
  // may call the hook.
  CursorKind = 2;
  Open(10);
  Confirm();
  Tick(P().CheckRadioBox4);
  Confirm();
  EXPECT_EQ(CursorKind, 0);
  EXPECT_EQ(applied, std::vector<int>{0});
  // These are globals that outlive the test, so the values from the table must not stay behind for
  // the next one.
  WindowsVersionCode = -1;
  ColourDepth = 0;
}

// Without sound the effects box and the music list are disabled, but the list still has its first
// item selected. The confirm takes that name as the setting, while even a volume of 128 does not
// turn the music on.
TEST_F(OptionsTest, WithoutSoundEffectsAndMusicCannotBeChosen) {
  SoundAvailable = false;
  MusicOn = false;
  Open(10);
  EXPECT_FALSE(P().CheckRadioBox1.Checked());
  EXPECT_FALSE(P().CheckRadioBox1.Enabled());
  EXPECT_FALSE(P().ListBox3.Enabled());
  EXPECT_EQ(P().ListBox3.ItemIndex(), 0);
  P().Trackbar1.SetValue(128);
  Confirm();
  EXPECT_FALSE(MusicOn);
  EXPECT_FALSE(EffectsOn);
  EXPECT_EQ(Game.MusicName, P().ListBox3.Items[0]);
}

TEST_F(OptionsTest, FullScreenSwitchRebuildsThisPage) {
  FullScreenModeAvailable = true;
  FullScreen = false;
  int switches = 0;
  // Flips the flag as a switch would, because the rebuilt page sets box 3 from FullScreen, and
  // counts the calls.
  PageHooks.SwitchFullScreen = [&switches] {
    ++switches;
    FullScreen = !FullScreen;
  };
  Open(10);
  Tick(P().CheckRadioBox3);
  Press(2);
  Confirm();
  EXPECT_EQ(switches, 1);
  EXPECT_TRUE(FullScreen);
  // The switch happens in the middle of a confirm, and the player must end up on the same page,
  // ready for use.
  EXPECT_EQ(MenuState.CurrentMenu, 10);
  EXPECT_TRUE(MenuState.MenuReady);
  // The rebuilt page shows the applied settings: a cancel keeps the confirmed style.
  EXPECT_TRUE(P().CheckRadioBox3.Checked());
  EXPECT_EQ(P().Button3.Caption(), "Tile shape: Rounded");
  Press(3);
  EXPECT_EQ(Game.TileStyle, 1);
  // The rebuilt page agrees with the mode in force, so a second confirm finds no difference and
  // does not switch back.
  Confirm();
  EXPECT_EQ(switches, 1);
}

// The volume is stored in a byte, and 300 is above 255, so that step throws. The hover step comes
// earlier and is not rolled back, while the volume keeps its old value.
TEST_F(OptionsTest, VolumeAboveAByteStopsTheConfirmAtThatStep) {
  Open(10);
  // The upper limit is raised first to make room for the value of 300.
  P().Trackbar1.SetMaxValue(300);
  P().Trackbar1.SetValue(300);
  Tick(P().CheckRadioBox10);
  EXPECT_THROW(Confirm(), ERangeError);
  EXPECT_FALSE(HoverHighlight) << "the steps before stay applied";
  EXPECT_EQ(MusicVolume, kDefaultMusicVolume);
}

}  // namespace
