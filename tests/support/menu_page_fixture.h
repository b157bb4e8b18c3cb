// Shared by the tests of the page builder and of the shipped pages: the real panel over a
// temporary data folder with a default background and numbered game texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/skin_form.h"
#include "game/game.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/texts.h"
#include "platform/errors.h"
#include "tests/support/menu_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// The game texts the handlers read: text k is "T<k>", with text 3 and 28 as the volume shows.
inline Lines GameTexts() {
  Lines texts;
  for (int k = 0; k <= 28; ++k) texts.push_back("T" + std::to_string(k));
  texts[3] = "Volume: ";
  texts[28] = "off";
  return texts;
}

class MenuPageTest : public MenuFolderTest {
 protected:
  void SetUp() override {
    MenuFolderTest::SetUp();
    ResetMenuState();
    Hooks.PlayEffect = [this](std::string_view effect) { Effects.emplace_back(effect); };
    Panel = std::make_unique<TMenuPanel>(Form);
    WritePicture("Menu\\DEFAULT.Q7G", SolidBitmap(473, 324, Color32(200, 190, 160)));
    WriteLines("Langs\\GAME.txt", GameTexts());
    LoadTexts(false);
  }
  void TearDown() override {
    Panel.reset();
    ResetMenuState();
    MenuFolderTest::TearDown();
  }

  static void WriteScript(int menu, const Lines& lines) {
    WriteLines("Menu\\" + std::to_string(menu) + ".txt", lines);
  }
  static void Build(std::uint8_t menu) {
    MenuState.CurrentMenu = menu;
    BuildMenu(menu);
  }
  // The error of a build that must fail.
  std::string BuildError(std::uint8_t menu) {
    try {
      Build(menu);
    } catch (const EPlatformError& e) {
      return e.what();
    }
    ADD_FAILURE() << "page " << int(menu) << " was built";
    return {};
  }

  void ShowPanel() {
    Panel->MenuPanel.SetVisible(true);
    Panel->MenuPanel.SetEnabled(true);
  }
  void ClickAt(const TControl& control) {
    const TRect r = control.LayerRect();
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    Form.HandleInput(MouseMoveEvent(x, y));
    Form.HandleInput(MouseDownEvent(x, y));
    Form.HandleInput(MouseUpEvent(x, y));
  }

  TSkinForm Form;
  std::unique_ptr<TMenuPanel> Panel;
  std::vector<std::string> Effects;
};

}  // namespace
