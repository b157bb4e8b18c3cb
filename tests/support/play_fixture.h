// Shared by the tests of the player's side of the rules: a model in play with clicks, variants
// and the effects it played, and tiles placed apart on the lowest layer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/rules_fixture.h"

// Effects besides the ones a test looks at are part of the check: every list is compared whole.
using TEffects = std::vector<std::string>;

class PlayTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Game.ScreenMode = ModePlaying;
    Game.ShowPlayableTiles = false;
    UseVariant(2);  // no automatic help, limited hints
    Game.Score = Game.DisplayedScore = 1000;
  }

  // A click on a tile, as the mouse handler makes it after the hit test found the tile.
  void Click(int tile) {
    Game.HoverTile = static_cast<std::uint16_t>(tile);
    ClickTile();
  }

  void UseVariant(int code) {
    Game.VariantCode = static_cast<std::uint8_t>(code);
    ApplyVariant();
    ResetPlayState(true);
  }

  bool Removed(int tile) const { return Game.Tiles[tile].Face < 0; }

  TEffects TakeEffects() { return std::exchange(Effects, {}); }
};

namespace {

// Tiles spaced apart on layer 0 are free on both sides; tiles at X, X+2 touch.
inline TPlacedTile At(int x, int y, int face) { return {x, y, 0, face}; }

}  // namespace

using TPair16 = TPair<std::uint16_t>;
