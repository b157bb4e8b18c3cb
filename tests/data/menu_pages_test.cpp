// The shipped menu pages in both languages: every control fits and has its help, every page is
// reached by buttons, and snapshots of the pages as the game shows them.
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
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/track_bar.h"
#include "game/game.h"
#include "menus/menu_panel.h"
#include "menus/texts.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "render/bmp_file.h"
#include "render/previews.h"
#include "tests/support/menu_page_fixture.h"

#ifndef TESSALINE_SOURCE_DIR
#error "TESSALINE_SOURCE_DIR must name the source tree"
#endif

// ---- The shipped pages 98 and 1, in both languages.

// The pages the game ships, on their backgrounds; the previewing pages show the preview box at
// its real size.
struct ShippedPage {
  std::uint8_t number;
  const char* picture;
  int width, height;
  bool preview;
};
constexpr ShippedPage kShippedPages[] = {
    {98, "Name.Q7G", 473, 345, false},  {1, "Main.Q7G", 473, 345, true},
    {2, "NewGame.Q7G", 620, 440, true}, {10, "Options.Q7G", 620, 440, true},
    {11, "Info.Q7G", 600, 440, false},  {97, "Assist.Q7G", 400, 220, false},
    {99, "Quit.Q7G", 400, 220, false},
};

class MenuShippedPages : public MenuPageTest {
 protected:
  void SetUp() override {
    MenuPageTest::SetUp();
    // The pages' own pictures come with the artwork; until then the default stands in.
    // A deep jade like theirs, under the light captions of the pages.
    TBitmap32 back(473, 345);
    for (int y = 0; y < back.Height(); ++y) {
      const auto shade = static_cast<std::uint8_t>(y / 8);
      back.FillRect({0, y, back.Width(), y + 1}, Color32(60 - shade, 100 - shade, 90 - shade));
    }
    WritePicture("Menu\\DEFAULT.Q7G", back);
    for (const ShippedPage& page : kShippedPages) {
      for (const std::string language : {"", "-L1"}) {
        InstallShipped(std::to_string(page.number) + language + ".txt");
      }
      InstallPicture(page.picture);
    }
  }

  // The built background as the data build scrambled it under the same name.
  static void InstallPicture(const std::string& file) {
    const std::filesystem::path built =
        std::filesystem::path(TESSALINE_DATA_FOLDER) / "Menu" / file;
    ASSERT_TRUE(std::filesystem::exists(built)) << built;
    std::filesystem::copy_file(built, ResolveDataName("Menu\\" + file),
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The script as the data build stores it: Windows-1252 lines.
  static void InstallShipped(const std::string& file) {
    const std::filesystem::path source =
        std::filesystem::path(TESSALINE_SOURCE_DIR) / "data" / "files" / "Menu" / file;
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << source;
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<std::string> text = Utf8ToCp1252(utf8);
    ASSERT_TRUE(text) << file << " holds a character Windows-1252 lacks";
    TStringList list;
    list.SetText(*text);
    WriteLines("Menu\\" + file, list.Lines);
  }

  std::vector<const TControl*> VisibleControls() const {
    std::vector<const TControl*> shown;
    for (const TControl* c : Panel->MenuPanel.Children()) {
      // The preview box is empty until a start action draws into it.
      if (c->Visible() && c != &Panel->MenuImage && !c->BoundsRect().Empty()) shown.push_back(c);
    }
    return shown;
  }

  static int WidestLine(const TFont& font, const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    int widest = 0;
    for (const std::string& line : lines.Lines) widest = std::max(widest, TextWidth(font, line));
    return widest;
  }

  // The panel over a plain scene, as the player sees it, written to the temporary folder
  // "tessaline-menu-pages" for a look.
  void Snapshot(const std::string& name) {
    ShowPanel();
    TBitmap32 layer(800, 600);
    Form.PaintLayer(layer);
    layer.DrawMode = dmBlend;
    TBitmap32 scene(800, 600);
    scene.Clear(Color32(30, 70, 60));
    scene.Draw(0, 0, layer);
    TMemoryStream bmp;
    SaveBmpStream(scene, bmp, 24);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tessaline-menu-pages";
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / (name + ".bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bmp.Bytes.data()),
              static_cast<std::streamsize>(bmp.Size()));
    EXPECT_TRUE(out.good()) << name;
  }
};

TEST_F(MenuShippedPages, EveryControlFitsAndHasHelp) {
  for (const std::uint8_t language : {0, 1}) {
    for (const ShippedPage& page : kShippedPages) {
      LanguageNumber = language;
      ::Image1.SetSize(page.preview ? 260 : 0, page.preview ? 194 : 0);
      Build(page.number);
      SCOPED_TRACE("page " + std::to_string(page.number) + " language " + std::to_string(language));
      ASSERT_TRUE(MenuState.MenuReady);
      // The picture stands below the caption bar.
      const int height = page.height + Panel->MenuPanel.DefaultCaptionHeight();
      EXPECT_EQ(Panel->MenuPanel.BoundsRect(),
                (TRect{(800 - page.width) / 2, (600 - height) / 2,
                       (800 - page.width) / 2 + page.width, (600 - height) / 2 + height}));
      EXPECT_TRUE(MenuState.HoverHelp);
      const TRect body{0, Panel->MenuPanel.DefaultCaptionHeight(), page.width, height};
      const std::vector<const TControl*> shown = VisibleControls();
      for (const TControl* c : shown) {
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(IntersectRect(c->BoundsRect(), body), c->BoundsRect());
        for (const TControl* other : shown) {
          if (other == c) continue;
          EXPECT_TRUE(IntersectRect(c->BoundsRect(), other->BoundsRect()).Empty()) << other->Name();
        }
        // The rich text section has no hint line, and its scroll bar none at all.
        if (c != &Panel->Label2 && c != &Panel->RichEdit1 && c != &Panel->ScrollBar1) {
          EXPECT_FALSE(c->Hint.empty());
        }
        if (dynamic_cast<const TbsSkinCheckRadioBox*>(c) != nullptr) {
          // Caption beside the box and its gap.
          EXPECT_LE(TextWidth(c->DrawFont(), c->Caption()) + 21, c->Width()) << c->Caption();
        }
        if (dynamic_cast<const TbsSkinButton*>(c) != nullptr) {
          EXPECT_LE(TextWidth(c->DrawFont(), c->Caption()) + 16, c->Width());
        }
        if (dynamic_cast<const TbsSkinButton*>(c) != nullptr ||
            dynamic_cast<const TbsSkinCheckRadioBox*>(c) != nullptr ||
            dynamic_cast<const TbsSkinListBox*>(c) != nullptr ||
            dynamic_cast<const TbsSkinTrackBar*>(c) != nullptr) {
          // Its hint shows in the three lines of Label2.
          EXPECT_LE(WidestLine(Panel->Label2.DrawFont(), c->Hint), Panel->Label2.Width());
          EXPECT_LE(3 * LineHeight(Panel->Label2.DrawFont()), Panel->Label2.Height());
        }
        if (const auto* label = dynamic_cast<const TbsSkinStdLabel*>(c)) {
          EXPECT_LE(WidestLine(label->DrawFont(), label->Caption()), label->Width());
        }
      }
      // A name of the longest length with the caret still fits the name field.
      if (page.number == 1 || page.number == 98) {
        EXPECT_LE(TextWidth(Panel->Label1.DrawFont(), "Alexandra Smith_"), Panel->Label1.Width());
      }
    }
  }
}

// The buttons lead from the start pages (the main menu and the name entry) to every page.
TEST_F(MenuShippedPages, EveryPageIsReachedByButtons) {
  for (const std::uint8_t language : {0, 1}) {
    LanguageNumber = language;
    std::set<int> reached{1, 98};
    std::vector<int> open{1, 98};
    while (!open.empty()) {
      const int page = open.back();
      open.pop_back();
      Build(static_cast<std::uint8_t>(page));
      for (const TbsSkinButton* b : {&Panel->Button1, &Panel->Button2, &Panel->Button3,
                                     &Panel->Button4, &Panel->Button5, &Panel->Button6}) {
        const int target = b->Tag / 100;
        if (b->Visible() && target != 0 && reached.insert(target).second) open.push_back(target);
      }
    }
    std::set<int> shipped;
    for (const ShippedPage& page : kShippedPages) shipped.insert(page.number);
    EXPECT_EQ(reached, shipped) << "language " << int(language);
  }
}

// What the start actions of the pages 2, 10 and 11 fill in, in a sample.
void FillByHand(std::uint8_t page) {
  TMenuPanel& p = MenuControls();
  const auto fill = [](TbsSkinListBox& list, const Lines& items, int chosen) {
    for (const std::string& item : items) list.Items.Add(item);
    list.SetItemIndex(chosen);
  };
  if (page == 2) {
    fill(p.ListBox1, {"Anchor", "Arch Bridge", "Colossus", "Half-Step Pyramid", "Traditional"}, 4);
    fill(p.ListBox2, {"Crab", "Traditional"}, -1);
    p.Label5.SetCaption("Tiles: 144\r\nRecord: 1520 by Alexandra Smith");
    for (TbsSkinCheckRadioBox* box :
         {&p.CheckRadioBox2, &p.CheckRadioBox4, &p.CheckRadioBox7, &p.CheckRadioBox10}) {
      box->SetChecked(true);
    }
  } else if (page == 10) {
    fill(p.ListBox1, {"Clear Suits", "High Contrast", "Jade", "MahJongg", "Midnight"}, 3);
    fill(p.ListBox2, {"Jade Garden", "Night Sky", "Purple", "Sand", "Slate", "Teak"}, 2);
    fill(p.ListBox3, {"Autumn", "Bamboo Rain", "Lantern", "Still Water"}, 0);
    p.Button3.SetCaption("Tile shape: Rounded");
    p.Trackbar1.SetValue(191);
    for (TbsSkinCheckRadioBox* box :
         {&p.CheckRadioBox1, &p.CheckRadioBox5, &p.CheckRadioBox8, &p.CheckRadioBox10}) {
      box->SetChecked(true);
    }
  } else if (page == 11) {
    p.Label1.SetCaption(
        "Tessaline \x96 Mahjong solitaire \x96 Version 1.10d\r\nClear the board by "
        "taking away matching pairs of free tiles.\r\n\r\nThank you for playing!");
    const std::filesystem::path manual =
        std::filesystem::path(TESSALINE_SOURCE_DIR) / "data" / "files" / "Info" / "manual.rtf";
    std::ifstream in(manual, std::ios::binary);
    TMemoryStream stream;
    stream.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    p.RichEdit1.LoadFromStream(stream);
  }
}

// What the start actions will fill in is set by hand here, so the pictures show whole pages.
TEST_F(MenuShippedPages, Snapshots) {
  ::Image1.SetSize(160, 120);
  ::Image1.Picture.Clear(Color32(90, 110, 100));
  const struct {
    std::uint8_t language;
    const char* name;
    const char* info;
  } languages[] = {
      {0, "Alexandra Smith",
       "Tiles: 144\r\nLevel: Medium\r\nHelp: Playable tiles marked\r\nMode: Untimed\r\n"
       "Rule: Identical tiles\r\n\r\nRecord: 1520\r\nby John Doe"},
      {1,
       "J\xFCrgen Stra\xDF"
       "er",
       "Steine: 144\r\nStufe: Mittel\r\nHilfe: Spielbare Steine markiert\r\nModus: Ohne Zeit\r\n"
       "Regel: Gleiche Steine\r\n\r\nRekord: 1520\r\nvon John Doe"},
  };
  for (const auto& l : languages) {
    LanguageNumber = l.language;
    for (const ShippedPage& shipped : kShippedPages) {
      const std::uint8_t page = shipped.number;
      ::Image1.SetSize(shipped.preview ? 260 : 160, shipped.preview ? 194 : 120);
      ::Image1.Picture.Clear(Color32(90, 110, 100));
      Build(page);
      ASSERT_TRUE(MenuState.MenuReady);
      if (page == 1 || page == 98) {
        Panel->Label1.SetCaption(std::string(l.name) + (page == 98 ? "_" : ""));
      }
      if (page == 1) {
        Panel->Label3.SetCaption(l.info);
        Panel->Image1.PictureChanged();
      }
      FillByHand(page);
      ShowPanel();
      // Away first: the same Button1 may stand elsewhere on the last page.
      Form.HandleInput(MouseMoveEvent(1, 1));
      const TRect button = Panel->Button1.LayerRect();
      Form.HandleInput(MouseMoveEvent(button.Left + 4, button.Top + 4));
      EXPECT_EQ(Panel->Label2.Caption(), Panel->Button1.Hint);
      Snapshot("page-" + std::to_string(page) + "-L" + std::to_string(l.language));
    }
  }
}
