// BuildMenu on the real panel: pages built from small scripts in a temporary data folder, the
// controls' properties they leave, the background and placement rules, script errors stopping
// at their line, and the click, option, hover and volume handlers with the navigation by tags.
#include "menus/menu_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/control.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/skin.h"
#include "controls/skin_form.h"
#include "controls/track_bar.h"
#include "game/game.h"
#include "menus/menu_panel.h"
#include "menus/texts.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/input_events.h"
#include "render/bmp_file.h"
#include "tests/support/menu_page_fixture.h"

namespace {

// Takes the left side by value, so the sections joined in a chain stay unchanged and the sum is a
// new list; the order of the operands is the order of the lines in the script.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines SettingsSection(const std::string& picture = "none.Q7G", bool centre = false, int x = 0,
                      int y = 0, bool hoverHelp = true, int imageTop = 21) {
  return {"[SETTINGS]",
          "Caption",
          "0",
          std::to_string(imageTop),
          picture,
          "-1",
          centre ? "-1" : "0",
          std::to_string(x),
          std::to_string(y),
          hoverHelp ? "-1" : "0"};
}

// Fourteen lines: the header, then skin name, caption, font size, bold, tag, left, top, width,
// height, enabled, visible, hint and whether the hint shows. The order is the script's format, and
// a line added here would shift the line numbers that the error tests expect.
Lines ButtonSection(const std::string& header, const std::string& caption = "Go", int tag = 0,
                    const std::string& hint = "") {
  return {header, "button", caption, "10", "0", std::to_string(tag), "10", "30", "100",
          "25",   "-1",     "-1",    hint, "0"};
}

// Sixteen lines, header included. Group 0 makes a check box and a group above 0 a radio button.
// Every box gets the same place, 20, 60 and 150 by 20, so a page with two of them has one covering
// the other until a test moves it.
Lines CheckBoxSection(const std::string& header, int group, int tag, bool checked) {
  return {header, std::to_string(group), "Option", "9",  "0",
          "0",    std::to_string(tag),   "20",     "60", "150",
          "20",   checked ? "-1" : "0",  "-1",     "-1", "",
          "0"};
}

// The values differ from those of ButtonSection, so a field read from the wrong line shows up as a
// wrong property.
TEST_F(MenuPageTest, ButtonSectionSetsEveryField) {
  WriteScript(
      3, SettingsSection() + Lines{"[BUTTON2]", "bigbutton", "  Start  ", "14", "true", "1203",
                                   "40", "70", "120", "30", "0", "-1", "Starts~the game~", "-1"});
  Build(3);
  const TbsSkinButton& b = Panel->Button2;
  EXPECT_EQ(b.SkinDataName(), "bigbutton");
  EXPECT_EQ(b.Caption(), "  Start  ");
  EXPECT_EQ(b.Font().Size(), 14);
  EXPECT_TRUE(b.Font().Bold);
  EXPECT_EQ(b.Tag, 1203);
  // The script gives left, top, width and height, while TRect holds the right and bottom edges: 40
  // + 120 = 160 and 70 + 30 = 100.
  EXPECT_EQ(b.BoundsRect(), (TRect{40, 70, 160, 100}));
  EXPECT_FALSE(b.Enabled());
  EXPECT_TRUE(b.Visible());
  // A tilde in the script ends a hint line, and the hint is filled up with empty lines in front
  // until it has three. Two lines of text thus get one leading break, and the tilde at the end
  // adds nothing.
  EXPECT_EQ(b.Hint, "\r\nStarts\r\nthe game");
  EXPECT_TRUE(b.ShowHint);
  EXPECT_TRUE(MenuState.MenuReady);
  EXPECT_EQ(MenuState.MenuExitCode, 0);
}

// The caption lines, then the font size right after them; width 0 sizes the label itself and
// skips its height line unread.
TEST_F(MenuPageTest, LabelLineCountsAndAutoSize) {
  const struct {
    Lines captionLines;
    std::string width, height;
    std::string caption;
    bool autoSize;
  } cases[] = {
      {{}, "200", "40", "", false},
      {{"One"}, "200", "40", "One", false},
      {{"One", "", "Three"}, "200", "40", "One\r\n\r\nThree", false},
      {{"Wide caption"}, "0", "not read", "Wide caption", true},
  };
  for (const auto& c : cases) {
    // The number after the alignment says how many caption lines follow, so with 0 the font size
    // 11 comes at once. The height "not read" is no number: if the builder tried to parse it for
    // width 0, the build would stop with an error.
    const Lines label =
        Lines{"[LABEL5]", "2", std::to_string(c.captionLines.size())} + c.captionLines +
        Lines{"11", "-1", "15", "25", c.width, c.height, "$0000FF", "-1", "-1", "Help~", "0"};
    WriteScript(4, SettingsSection() + label);
    Build(4);
    const TbsSkinStdLabel& l = Panel->Label5;
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(l.Caption(), c.caption);
    EXPECT_EQ(l.Alignment(), taRightJustify);
    EXPECT_EQ(l.Font().Size(), 11);
    EXPECT_TRUE(l.Font().Bold);
    // The lowest byte of the script's colour is the first component of Color32, so $0000FF gives
    // 255, 0, 0 and not 0, 0, 255.
    EXPECT_EQ(l.Font().Color, Color32(255, 0, 0));
    EXPECT_EQ(l.Left(), 15);
    EXPECT_EQ(l.Top(), 25);
    EXPECT_EQ(l.AutoSize(), c.autoSize);
    // An auto-sized label gets its size from its text and font, so only the fixed labels have
    // numbers to compare.
    if (!c.autoSize) {
      EXPECT_EQ(l.Width(), 200);
      EXPECT_EQ(l.Height(), 40);
    }
    // One line of text gets two empty lines in front.
    EXPECT_EQ(l.Hint, "\r\n\r\nHelp");
    EXPECT_TRUE(MenuState.MenuReady);
  }
}

// The two scripts differ only in the alignment: 1 centres, 7 stands for nothing. The panel's
// controls live on from page to page, so after page 5 the label still has what page 4 gave it.
TEST_F(MenuPageTest, UnknownAlignmentKeepsTheLabelsAlignment) {
  WriteScript(4, SettingsSection() + Lines{"[LABEL4]", "1", "1", "x", "9", "0", "1", "1", "0", "0",
                                           "0", "-1", "-1", "", "0"});
  WriteScript(5, SettingsSection() + Lines{"[LABEL4]", "7", "1", "x", "9", "0", "1", "1", "0", "0",
                                           "0", "-1", "-1", "", "0"});
  Build(4);
  Build(5);
  EXPECT_EQ(Panel->Label4.Alignment(), taCenter);
}

// Both sections of a case name the same track bar in one script, so the second is applied on top
// of the first. A value of 150 is over the new maximum of 100 and the earlier 40 stays; 100 lies
// on the bound and is taken. With a range of 50 to 100, 49 is refused, but the earlier 40 is
// itself below the new minimum and becomes 50.
TEST_F(MenuPageTest, TrackBarValueOutsideTheNewRangeKeepsThePreviousValue) {
  const auto trackBar = [](const std::string& min, const std::string& max,
                           const std::string& value) {
    return Lines{"[TRACKBAR1]", "20",  "200", "180", "24",     min,
                 max,           value, "-1",  "-1",  "Volume", "0"};
  };
  const struct {
    Lines first, second;
    int min, max, value;
  } cases[] = {
      {trackBar("0", "255", "40"), trackBar("0", "100", "150"), 0, 100, 40},
      {trackBar("0", "255", "40"), trackBar("0", "100", "100"), 0, 100, 100},
      {trackBar("0", "255", "40"), trackBar("50", "100", "49"), 50, 100, 50},
  };
  for (const auto& c : cases) {
    WriteScript(6, SettingsSection() + c.first + c.second);
    Build(6);
    EXPECT_EQ(Panel->Trackbar1.MinValue(), c.min);
    EXPECT_EQ(Panel->Trackbar1.MaxValue(), c.max);
    EXPECT_EQ(Panel->Trackbar1.Value(), c.value);
    // A hint without a closing tilde is filled up in the same way as one with it.
    EXPECT_EQ(Panel->Trackbar1.Hint, "\r\n\r\nVolume");
  }
}

// Filling up to three lines applies only to a hint that has text: an empty field must give an
// empty string, not two bare line breaks.
TEST_F(MenuPageTest, EmptyHintFieldClearsTheHint) {
  WriteScript(2, SettingsSection() + ButtonSection("[BUTTON1]", "Go", 0, "A~B~C~") +
                     ButtonSection("[BUTTON2]", "Go", 0, "Other"));
  WriteScript(3, SettingsSection() + ButtonSection("[BUTTON1]"));
  Build(2);
  // Three lines already, so nothing is put in front.
  EXPECT_EQ(Panel->Button1.Hint, "A\r\nB\r\nC");
  Build(3);
  EXPECT_EQ(Panel->Button1.Hint, "");
  // Untouched by page 3, Button2 keeps what page 2 gave it, hidden.
  EXPECT_EQ(Panel->Button2.Hint, "\r\n\r\nOther");
  EXPECT_FALSE(Panel->Button2.Visible());
}

// The last end line decides, here 17 and not 5, and the lines after the first one are still
// scanned. Page 3 comes second to show that the code starts from 0 in each build and isn't carried
// over from the page before.
TEST_F(MenuPageTest, LaterEndLineCountsAndNoEndLineMeansZero) {
  WriteScript(2, SettingsSection() + Lines{"[END CODE 5]", "remark", "[ENDCODE #17]"});
  WriteScript(3, SettingsSection());
  Build(2);
  EXPECT_EQ(MenuState.MenuExitCode, 17);
  Build(3);
  EXPECT_EQ(MenuState.MenuExitCode, 0);
}

// Field lines are scanned too: a caption that reads like an end line is one.
TEST_F(MenuPageTest, FieldThatReadsLikeAKeywordIsAlsoAHeader) {
  WriteScript(2, SettingsSection() + ButtonSection("[BUTTON3]", "[ENDLESS #42]"));
  Build(2);
  // The same line serves twice: the button shows it whole, and the number in it becomes the exit
  // code of the page.
  EXPECT_EQ(Panel->Button3.Caption(), "[ENDLESS #42]");
  EXPECT_EQ(MenuState.MenuExitCode, 42);
}

// Headers are matched with their case. An unmatched one like this is passed over together with its
// field lines and the build still finishes, whereas [BUTTON9] in the error test stops it.
TEST_F(MenuPageTest, LowerCaseHeaderIsIgnored) {
  WriteScript(2, SettingsSection() + ButtonSection("[Button1]", "Lower"));
  Build(2);
  EXPECT_FALSE(Panel->Button1.Visible());
  EXPECT_NE(Panel->Button1.Caption(), "Lower");
  EXPECT_TRUE(MenuState.MenuReady);
}

TEST_F(MenuPageTest, EveryControlIsHiddenFirstButTheBackground) {
  // This button belongs to the form but has no parent, so it isn't on the panel. It must be hidden
  // as well: the build hides the form's controls, not just the panel's children.
  TbsSkinButton& outside = Form.Create<TbsSkinButton>("LooseButton", nullptr);
  WriteScript(2, SettingsSection() + ButtonSection("[BUTTON4]", "Kept") +
                     CheckBoxSection("[CHECKRADIOBOX2]", 0, 1, true) +
                     Lines{"[IMAGE1]", "5", "5", "0", "0", "0", "-1", "0", "x", "x", "", "0"});
  WriteScript(3, SettingsSection());
  Build(2);
  EXPECT_TRUE(Panel->Image1.Visible());
  Build(3);
  EXPECT_FALSE(outside.Visible());
  // Page 3 has nothing but its settings, so whatever page 2 showed must be gone and only the
  // background image may be left.
  for (const TControl* c : Panel->MenuPanel.Children()) {
    EXPECT_EQ(c->Visible(), c == &Panel->MenuImage) << c->Name();
  }
  // Nothing else is reset.
  EXPECT_EQ(Panel->Button4.Caption(), "Kept");
  EXPECT_TRUE(Panel->CheckRadioBox2.Checked());
  EXPECT_EQ(Panel->MenuPanel.Children().front(), &Panel->MenuImage);
}

// The group decides three things together: whether the control acts as a radio button, its group
// index and its skin.
TEST_F(MenuPageTest, CheckBoxGroupChoosesCheckOrRadio) {
  WriteScript(2, SettingsSection() + CheckBoxSection("[CHECKRADIOBOX3]", 0, 7, true) +
                     CheckBoxSection("[CHECKRADIOBOX4]", 2, 8, false));
  Build(2);
  EXPECT_FALSE(Panel->CheckRadioBox3.Radio());
  EXPECT_EQ(Panel->CheckRadioBox3.SkinDataName(), "checkbox");
  EXPECT_TRUE(Panel->CheckRadioBox3.Checked());
  EXPECT_EQ(Panel->CheckRadioBox3.Tag, 7);
  EXPECT_TRUE(Panel->CheckRadioBox4.Radio());
  EXPECT_EQ(Panel->CheckRadioBox4.GroupIndex, 2);
  EXPECT_EQ(Panel->CheckRadioBox4.SkinDataName(), "radiobox");
}

// Page 3 gives a width of 0, so the 120 from page 2 stays and the right edge is 7 + 120 = 127. The
// height is taken as given: 8 + 40 = 48.
TEST_F(MenuPageTest, ImageWidthZeroKeepsTheWidth) {
  WriteScript(2, SettingsSection() +
                     Lines{"[IMAGE1]", "5", "6", "120", "90", "0", "-1", "0", "x", "x", "", "0"});
  WriteScript(3, SettingsSection() +
                     Lines{"[IMAGE1]", "7", "8", "0", "40", "0", "-1", "0", "x", "x", "", "0"});
  Build(2);
  Build(3);
  EXPECT_EQ(Panel->Image1.BoundsRect(), (TRect{7, 8, 127, 48}));
}

TEST_F(MenuPageTest, ListBoxSection) {
  // An item from before the build, to show that the section empties the list.
  Panel->ListBox2.Items.Add("old");
  WriteScript(2,
              SettingsSection() + Lines{"[LISTBOX2]", "1", "10", "-1", "18", "2", "20", "40", "150",
                                        "200", "$00FF00", "-1", "-1", "-1", "Pick~", "0"});
  Build(2);
  const TbsSkinListBox& l = Panel->ListBox2;
  EXPECT_EQ(l.Alignment(), taCenter);
  EXPECT_EQ(l.DefaultItemHeight(), 18);
  EXPECT_EQ(l.Tag, 2);
  // Left, top, width and height again: 20 + 150 = 170 and 40 + 200 = 240.
  EXPECT_EQ(l.BoundsRect(), (TRect{20, 40, 170, 240}));
  EXPECT_EQ(l.Font().Color, Color32(0, 255, 0));
  EXPECT_EQ(l.Items.Count(), 0u);
}

// The script has no section for the scroll bar; the rich text section shows and places it. It
// stands 5 to the right of the text, 20 + 300 + 5 = 325, with the same top and height.
TEST_F(MenuPageTest, RichTextSectionPlacesItsScrollBar) {
  Panel->RichEdit1.Lines.Add("left over");
  WriteScript(11, SettingsSection() + Lines{"[RICHEDIT1]", "0", "9", "0", "4", "20", "40", "300",
                                            "200", "0", "$00FFFFFF", "x", "x", "-1", "-1"});
  Build(11);
  EXPECT_EQ(Panel->RichEdit1.Lines.Count(), 0u);
  EXPECT_EQ(Panel->RichEdit1.BoundsRect(), (TRect{20, 40, 320, 240}));
  EXPECT_TRUE(Panel->ScrollBar1.Visible());
  EXPECT_EQ(Panel->ScrollBar1.Left(), 325);
  EXPECT_EQ(Panel->ScrollBar1.Top(), 40);
  EXPECT_EQ(Panel->ScrollBar1.Height(), 200);
  EXPECT_EQ(Panel->ScrollBar1.Width(), 19);
}

// ---- Background picture and placement.

TEST_F(MenuPageTest, MissingPictureShowsTheDefaultAndSizesThePanel) {
  // The spaces around the name are part of the test: the lookup fails and the default picture
  // takes its place.
  WriteScript(2, SettingsSection("  Missing.Q7G  "));
  Build(2);
  EXPECT_EQ(MenuState.MenuImageName, "DEFAULT.Q7G");
  EXPECT_EQ(Panel->MenuImage.Width(), 473);
  EXPECT_EQ(Panel->MenuImage.Height(), 324);
  EXPECT_EQ(Panel->MenuPanel.Width(), 473);
  // The image starts at 21 and is 324 high, so the panel ends at 345.
  EXPECT_EQ(Panel->MenuPanel.Height(), 345);
}

// Three pages in a row: one with its own picture, one that falls back to the default, and one that
// falls back again while the default is already loaded. Only the last may skip the loading.
TEST_F(MenuPageTest, DefaultPictureIsNotLoadedTwice) {
  WritePicture("Menu\\Own.Q7B", SolidBitmap(300, 200, Color32(10, 20, 30)));
  WriteScript(2, SettingsSection("Own.Q7B"));
  WriteScript(3, SettingsSection("Missing.Q7G"));
  WriteScript(4, SettingsSection("AlsoMissing.Q7G", false, 0, 0, true, 40));
  Build(2);
  EXPECT_EQ(Panel->MenuPicture.Picture.Pixel(0, 0), Color32(10, 20, 30));
  EXPECT_EQ(Panel->MenuPanel.Height(), 221);
  Build(3);
  EXPECT_EQ(MenuState.MenuImageName, "DEFAULT.Q7G");
  EXPECT_EQ(Panel->MenuPicture.Picture.Width(), 473);
  // Were the default loaded again, this picture would show; and the panel keeps its size
  // although the image moved down.
  WritePicture("Menu\\DEFAULT.Q7G", SolidBitmap(100, 100, Color32(0, 0, 0)));
  Build(4);
  EXPECT_EQ(Panel->MenuPicture.Picture.Width(), 473);
  EXPECT_EQ(Panel->MenuImage.Top(), 40);
  // Sizing the panel anew would give 40 + 324 = 364; 345 is still the 21 + 324 of page 3.
  EXPECT_EQ(Panel->MenuPanel.Height(), 345);
}

// A picture of the page's own is read again in each build, even under the same name, unlike the
// default. The file is replaced between the builds, so the pixel and the size tell which one is
// shown; the new height is 21 + 210 = 231.
TEST_F(MenuPageTest, SameNamedPictureIsLoadedAgain) {
  WritePicture("Menu\\Own.Q7B", SolidBitmap(300, 200, Color32(10, 20, 30)));
  WriteScript(2, SettingsSection("Own.Q7B"));
  WriteScript(3, SettingsSection("Own.Q7B"));
  Build(2);
  WritePicture("Menu\\Own.Q7B", SolidBitmap(310, 210, Color32(40, 50, 60)));
  Build(3);
  EXPECT_EQ(Panel->MenuPicture.Picture.Pixel(0, 0), Color32(40, 50, 60));
  EXPECT_EQ(Panel->MenuPanel.Width(), 310);
  EXPECT_EQ(Panel->MenuPanel.Height(), 231);
}

TEST_F(MenuPageTest, JpegPictureByItsLastLetter) {
  WritePicture("Menu\\Photo.q7g", SolidBitmap(64, 48, Color32(250, 250, 250)));
  WriteScript(2, SettingsSection("Photo.q7g"));
  Build(2);
  EXPECT_EQ(MenuState.MenuImageName, "Photo.q7g");
  EXPECT_EQ(Panel->MenuImage.Width(), 64);
  // JPEG doesn't keep pixels exactly, so 250 may come back a little lower.
  EXPECT_GE(RedOf(Panel->MenuPicture.Picture.Pixel(10, 10)), 245);
}

// The numbers fit a space of 800 by 600. Centred, 473 wide gives 327 / 2 = 163 with the half
// dropped, the same as 474, and the height of 324 + 21 = 345 gives 127. The script's x and y are
// then added: 163 - 13 = 150 and 127 + 20 = 147. Without centring they are the position itself. A
// panel wider than the space gets a negative left: -100 / 2 = -50.
TEST_F(MenuPageTest, PanelPlacement) {
  const struct {
    int pictureWidth;
    bool centre;
    int x, y;
    int left, top;
  } cases[] = {
      {473, true, 0, 0, 163, 127},  {474, true, 0, 0, 163, 127}, {473, true, -13, 20, 150, 147},
      {473, false, 30, 40, 30, 40}, {900, true, 0, 0, -50, 127},
  };
  for (const auto& c : cases) {
    WritePicture("Menu\\P.Q7B", SolidBitmap(c.pictureWidth, 324, Color32(1, 2, 3)));
    WriteScript(2, SettingsSection("P.Q7B", c.centre, c.x, c.y));
    Build(2);
    EXPECT_EQ(Panel->MenuPanel.Left(), c.left) << c.pictureWidth << " " << c.x;
    EXPECT_EQ(Panel->MenuPanel.Top(), c.top) << c.pictureWidth << " " << c.y;
  }
}

// With no default to fall back on, the error leaves the build while it handles the settings
// section, so the button after it is never reached and the page never counts as ready.
TEST_F(MenuPageTest, MissingDefaultPictureStopsTheBuild) {
  std::filesystem::remove(Folder / "Menu" / "DEFAULT.Q7G");
  WriteScript(2, SettingsSection("Missing.Q7G") + ButtonSection("[BUTTON1]"));
  EXPECT_THROW(Build(2), EFileOpenError);
  EXPECT_FALSE(MenuState.MenuReady);
  EXPECT_FALSE(Panel->Button1.Visible());
}

// A picture name that would leave the data folder is refused at its line.
TEST_F(MenuPageTest, PictureNameLeavingTheDataFolderIsRefused) {
  WriteScript(2, SettingsSection("..\\..\\outside.Q7G"));
  const std::string error = BuildError(2);
  EXPECT_NE(error.find("Menu\\2.txt, line 5:"), std::string::npos) << error;
  EXPECT_FALSE(MenuState.MenuReady);
}

// ---- Script errors.

TEST_F(MenuPageTest, ScriptErrorStopsAtItsLineAndNamesScriptAndLine) {
  // A control of the form whose name resembles a section header. [BUTTONLIKE] must be reported as
  // an error and must not reach it, so it has to stay hidden.
  TbsSkinStdLabel& stranger = Form.Create<TbsSkinStdLabel>("ButtonLike", nullptr);
  stranger.SetVisible(false);
  const Lines before = SettingsSection() + ButtonSection("[BUTTON1]", "Before");
  const Lines after = ButtonSection("[BUTTON3]", "After");
  // The faulty part comes at line 25 of the file (after 10 + 14 lines).
  const struct {
    Lines faulty;
    int line;
  } cases[] = {
      {{"[BUTTON2]", "button", "x", "ten"}, 28},
      {{"[BUTTON2]", "button", "x", "500"}, 28},  // a font larger than a page may ask for
      {{"[BUTTON9]"}, 25},
      {{"[BUTTONLIKE]"}, 25},
      {{"[ACTION 256]"}, 25},
      {{"[LABEL1]", "0", "65536"}, 27},
      {{"[IMAGE1]", "0", "0", "65536"}, 28},
      {{"[TRACKBAR1]", "1", "2", "3", "4", "0", "100", "5", "maybe"}, 33},
  };
  for (const auto& c : cases) {
    WriteScript(4, before + c.faulty + after);
    const std::string error = BuildError(4);
    EXPECT_NE(error.find("Menu\\4.txt, line " + std::to_string(c.line) + ":"), std::string::npos)
        << error;
    EXPECT_FALSE(MenuState.MenuReady);
    // A failed build isn't rolled back: the section before the fault stays applied and the one
    // after it is never read.
    EXPECT_TRUE(Panel->Button1.Visible());
    EXPECT_EQ(Panel->Button1.Caption(), "Before");
    EXPECT_FALSE(Panel->Button3.Visible());
    EXPECT_FALSE(stranger.Visible());
  }
}

TEST_F(MenuPageTest, SectionRunningPastTheEndStopsTheBuild) {
  WriteScript(4, SettingsSection() + Lines{"[BUTTON1]", "button", "Cut short"});
  const std::string error = BuildError(4);
  EXPECT_NE(error.find("Menu\\4.txt, line 14:"), std::string::npos) << error;
  EXPECT_EQ(Panel->Button1.Caption(), "Cut short");
  EXPECT_FALSE(MenuState.MenuReady);
}

TEST_F(MenuPageTest, MissingScriptIsAFileOpenError) {
  EXPECT_THROW(Build(44), EFileOpenError);
  EXPECT_FALSE(MenuState.MenuReady);
}

// A script with no section at all, or none on disk, leaves a rescue page in place of a half-built
// one. In the second case "; [BUTTON1]" doesn't count as a section, since a header has to open its
// line. BuildError still returns the message, so the caller learns of the failure too.
TEST_F(MenuPageTest, UnusableScriptNamesItselfAndLeavesAWayBackAndOut) {
  std::vector<std::string> calls;
  MenuHooks.RunButtonAction = [&](std::uint8_t menu, std::uint8_t code) {
    calls.push_back(std::to_string(menu) + "/" + std::to_string(code));
  };
  MenuHooks.ToggleMenu = [&](bool) { calls.push_back("back"); };
  const struct {
    const char* what;
    std::optional<Lines> script;
    std::string error;
  } cases[] = {
      {"empty", Lines{}, "Menu\\4.txt: no section in its 0 lines"},
      {"not a script", Lines{"\x8F\x01garbage", "x]", "; [BUTTON1]"},
       "Menu\\4.txt: no section in its 3 lines"},
      {"missing", std::nullopt, "Menu\\4.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file of the case before must go, or the last case, which writes none, would find it.
    DeleteDataFile("Menu\\4.txt");
    if (c.script) WriteScript(4, *c.script);
    calls.clear();
    EXPECT_NE(BuildError(4).find(c.error), std::string::npos);
    EXPECT_FALSE(MenuState.MenuReady);
    EXPECT_EQ(Panel->MenuPanel.Caption(), "Menu\\4.txt");
    EXPECT_TRUE(Panel->MenuPanel.ShowCloseButton());
    ASSERT_TRUE(Panel->Button5.Visible() && Panel->Button6.Visible());
    EXPECT_EQ(Panel->Button5.Caption(), "Back to the game");
    EXPECT_EQ(Panel->Button6.Caption(), "Quit");
    // The page says what happened, not only how to leave it.
    ASSERT_TRUE(Panel->Label4.Visible());
    EXPECT_EQ(Panel->Label4.Caption(), "This menu page could not be read.");
    EXPECT_EQ(Panel->Label4.Font().Color, skin::Text);
    Button1Click(Panel->Button6);
    Button1Click(Panel->Button5);
    // The rescue counts as page 99. Quit runs action 1 there and nothing more; the way back runs
    // action 0 and then toggles the menu.
    EXPECT_EQ(calls, (std::vector<std::string>{"99/1", "99/0", "back"}));
  }
}

TEST_F(MenuPageTest, LanguageScriptIsChosenByTheLanguage) {
  WriteScript(5, SettingsSection() + ButtonSection("[BUTTON1]", "English"));
  WriteLines("Menu\\5-L1.txt", SettingsSection() + ButtonSection("[BUTTON1]", "Deutsch"));
  Build(5);
  EXPECT_EQ(Panel->Button1.Caption(), "English");
  LanguageNumber = 1;
  Build(5);
  EXPECT_EQ(Panel->Button1.Caption(), "Deutsch");
  // There is no script for language 2, so the plain one is used.
  LanguageNumber = 2;
  Build(5);
  EXPECT_EQ(Panel->Button1.Caption(), "English");
}

// ---- The start action and the option clicks during a build.

TEST_F(MenuPageTest, StartActionRunsInPlaceWithThePageNumber) {
  std::vector<std::string> seen;
  MenuHooks.RunStartAction = [&](std::uint8_t menu, std::uint8_t code) {
    seen.push_back(std::to_string(menu) + "/" + std::to_string(code) + " " +
                   Panel->Button1.Caption() + (MenuState.MenuReady ? " ready" : " building"));
    Panel->Button1.SetCaption("from action");
    Panel->Button2.SetCaption("from action");
  };
  WriteScript(7, SettingsSection() + ButtonSection("[BUTTON1]", "Above") + Lines{"[ACTION 9]"} +
                     ButtonSection("[BUTTON2]", "Below"));
  Build(7);
  EXPECT_EQ(seen, std::vector<std::string>{"7/9 Above building"});
  EXPECT_EQ(Panel->Button1.Caption(), "from action");
  EXPECT_EQ(Panel->Button2.Caption(), "Below");
}

TEST_F(MenuPageTest, OptionClicksAreIgnoredWhileThePageIsBuilt) {
  std::vector<std::pair<int, int>> options;
  MenuHooks.RunOptionAction = [&](std::uint8_t menu, std::uint8_t code) {
    options.emplace_back(menu, code);
  };
  // The start action checks a box as well, as page actions do.
  MenuHooks.RunStartAction = [&](std::uint8_t, std::uint8_t) {
    // Checking a box from code would otherwise count as a click on an option.
    Panel->CheckRadioBox5.SetChecked(true);
  };
  WriteScript(2, SettingsSection() + CheckBoxSection("[CHECKRADIOBOX4]", 1, 44, true) +
                     CheckBoxSection("[CHECKRADIOBOX5]", 1, 55, false) + Lines{"[ACTION 1]"});
  Build(2);
  EXPECT_TRUE(options.empty());
  // Both boxes were built at the same place; moving this one down lets the click reach
  // CheckRadioBox4.
  Panel->CheckRadioBox5.SetTop(90);
  ShowPanel();
  ClickAt(Panel->CheckRadioBox4);
  EXPECT_EQ(options, (std::vector<std::pair<int, int>>{{2, 44}}));
  // One sound, for the real click; the boxes checked during the build made none.
  EXPECT_EQ(Effects, std::vector<std::string>{"Button"});
}

// ---- Buttons and navigation.

TEST_F(MenuPageTest, ButtonTagNamesActionAndTargetPage) {
  std::vector<std::string> calls;
  MenuHooks.RunButtonAction = [&](std::uint8_t menu, std::uint8_t code) {
    calls.push_back("action " + std::to_string(menu) + "/" + std::to_string(code));
  };
  MenuHooks.RunStartAction = [&](std::uint8_t menu, std::uint8_t) {
    calls.push_back("build " + std::to_string(menu));
  };
  MenuHooks.ToggleMenu = [&](bool) { calls.push_back("toggle"); };
  WriteScript(1, SettingsSection() + ButtonSection("[BUTTON1]") + Lines{"[ACTION 1]"});
  WriteScript(12, SettingsSection() + Lines{"[ACTION 1]"});
  const struct {
    int tag;
    std::vector<std::string> calls;
    int pageAfter;
  } cases[] = {
      {1203, {"action 1/3", "build 12"}, 12},
      {3, {"action 1/3", "toggle"}, 1},
      {199, {"action 1/99"}, 1},
      // Page 255 has no script: its rescue stands as the quit page.
      {25599, {"action 1/99"}, 99},
  };
  for (const auto& c : cases) {
    Build(1);
    // Building page 1 records a call of its own, which must not count for the click.
    calls.clear();
    // Set after the build, since the button's section gives it tag 0.
    Panel->Button1.Tag = c.tag;
    if (c.tag == 25599) {
      EXPECT_THROW(Button1Click(Panel->Button1), EFileOpenError);
    } else {
      Button1Click(Panel->Button1);
    }
    EXPECT_EQ(calls, c.calls) << c.tag;
    EXPECT_EQ(MenuState.CurrentMenu, c.pageAfter) << c.tag;
  }
}

TEST_F(MenuPageTest, BadButtonTagIsAnErrorBeforeAnyAction) {
  int actions = 0;
  MenuHooks.RunButtonAction = [&](std::uint8_t, std::uint8_t) { ++actions; };
  WriteScript(1, SettingsSection() + ButtonSection("[BUTTON1]"));
  // Negative tags have no page and code, and 25600 would mean page 256, which doesn't fit the byte
  // that holds a page number.
  for (const int tag : {-1, -100, 25600}) {
    Build(1);
    // Switched on by hand so that the click can be seen to end it.
    MenuState.NameEditing = true;
    Panel->Button1.Tag = tag;
    EXPECT_THROW(Button1Click(Panel->Button1), ERangeError) << tag;
    // The steps before the split are done: the sound and the end of editing.
    EXPECT_FALSE(MenuState.NameEditing);
  }
  EXPECT_EQ(actions, 0);
  // One sound for each of the three tags.
  EXPECT_EQ(Effects.size(), 3u);
}

// Only a page with an exit code asks the hook. Page 1 has code 1: hook, then action 5. Page 2 has
// none: the action alone. On the last click the hook returns false and the action is left out. The
// tags 105 and 205 name the page they are on, so no other page is built.
TEST_F(MenuPageTest, ExitHookRunsFirstAndMayKeepThePage) {
  std::vector<std::string> calls;
  bool allow = true;
  MenuHooks.RunExitHook = [&](std::uint8_t code) {
    calls.push_back("exit " + std::to_string(code));
    return allow;
  };
  MenuHooks.RunButtonAction = [&](std::uint8_t, std::uint8_t code) {
    calls.push_back("action " + std::to_string(code));
  };
  WriteScript(1, SettingsSection() + ButtonSection("[BUTTON1]", "Go", 105) + Lines{"[END CODE 1]"});
  WriteScript(2, SettingsSection() + ButtonSection("[BUTTON1]", "Go", 205));
  Build(1);
  Button1Click(Panel->Button1);
  Build(2);
  Button1Click(Panel->Button1);
  Build(1);
  allow = false;
  Button1Click(Panel->Button1);
  EXPECT_EQ(calls, (std::vector<std::string>{"exit 1", "action 5", "action 5", "exit 1"}));
}

TEST_F(MenuPageTest, ListClickRunsTheListCode) {
  std::vector<std::pair<int, int>> lists;
  MenuHooks.RunListAction = [&](std::uint8_t menu, std::uint8_t code) {
    lists.emplace_back(menu, code);
  };
  WriteScript(2, SettingsSection());
  Build(2);
  Panel->ListBox3.Tag = 2;
  ListBox1ListBoxClick(Panel->ListBox3);
  // A list code has to fit a byte; 256 throws before the hook is called, so the list of calls
  // still has one entry.
  Panel->ListBox3.Tag = 256;
  EXPECT_THROW(ListBox1ListBoxClick(Panel->ListBox3), ERangeError);
  EXPECT_EQ(lists, (std::vector<std::pair<int, int>>{{2, 2}}));
}

// ---- Hover help, the name field and the volume readout.

TEST_F(MenuPageTest, HoverHelpShowsTheHintInLabel2) {
  // The second round has hover help switched off in the settings: the caption set beforehand must
  // then survive every move of the mouse.
  for (const bool hover : {true, false}) {
    WriteScript(2, SettingsSection("none.Q7G", false, 0, 0, hover) +
                       ButtonSection("[BUTTON1]", "Go", 0, "Helps") +
                       Lines{"[TRACKBAR1]", "20", "100", "180", "24", "0", "100", "5", "-1", "-1",
                             "Loud~", "0"});
    Build(2);
    ShowPanel();
    Panel->Label2.SetCaption("before");
    const TRect button = Panel->Button1.LayerRect();
    Form.HandleInput(MouseMoveEvent(button.Left + 5, button.Top + 5));
    EXPECT_EQ(Panel->Label2.Caption(), hover ? "\r\n\r\nHelps" : "before");
    Form.HandleInput(MouseMoveEvent(1, 1));
    // Leaving the button empties the label, so the text of the track bar below can't be mistaken
    // for a leftover.
    EXPECT_EQ(Panel->Label2.Caption(), hover ? "" : "before");
    const TRect bar = Panel->Trackbar1.LayerRect();
    Form.HandleInput(MouseMoveEvent(bar.Left + 5, bar.Top + 5));
    Form.HandleInput(MouseMoveEvent(1, 1));
    // The track bar has no leave handling.
    EXPECT_EQ(Panel->Label2.Caption(), hover ? "\r\n\r\nLoud" : "before");
  }
}

TEST_F(MenuPageTest, NameFieldEditingStartsOnPageOneAndStopsOnAnOptionPress) {
  // Both pages allow name entry through their start action, so only the page number can make the
  // difference between them.
  MenuHooks.RunStartAction = [](std::uint8_t, std::uint8_t) { MenuState.NameEntryEnabled = true; };
  const Lines page =
      SettingsSection() + CheckBoxSection("[CHECKRADIOBOX1]", 1, 1, false) + Lines{"[ACTION 1]"};
  WriteScript(1, page);
  WriteScript(3, page);
  Build(3);
  Label1Click(Panel->Label1);
  EXPECT_FALSE(MenuState.NameEditing);
  Build(1);
  // The handler is given another label here and editing starts all the same.
  Label1Click(Panel->Label4);
  EXPECT_TRUE(MenuState.NameEditing);
  ShowPanel();
  ClickAt(Panel->CheckRadioBox1);
  EXPECT_FALSE(MenuState.NameEditing);
  // One sound belongs to the option press, so the two label clicks together made only one.
  EXPECT_EQ(Effects, (std::vector<std::string>{"Button", "Button"}));
}

// The percentage is rounded, not cut: 191 of 255 is 74.9 and shows 75, 2 is 0.78 and shows 1. A
// value of 1 rounds to 0% but isn't "off", which is kept for exactly 0.
TEST_F(MenuPageTest, VolumeReadout) {
  Panel->Trackbar1.SetMaxValue(255);
  const struct {
    int value;
    const char* caption;
  } cases[] = {{0, "Volume: off"},   {255, "Volume: 100%"}, {128, "Volume: 50%"},
               {191, "Volume: 75%"}, {1, "Volume: 0%"},     {2, "Volume: 1%"}};
  for (const auto& c : cases) {
    // Moves the bar to a different value first, so that the next call is a real change even for 0.
    Panel->Trackbar1.SetValue(c.value == 0 ? 10 : 0);
    Panel->Trackbar1.SetValue(c.value);
    EXPECT_EQ(Panel->Label3.Caption(), c.caption);
  }
}

}  // namespace
