// Shared test fixture for the rules: a fresh model, recorded effects, a temporary data folder and
// hand-made layouts placed straight into the model.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "tests/support/test_folder.h"

struct TPlacedTile {
  int X, Y, Layer, Face;
};

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    Hooks.PlayEffect = [this](std::string_view e) { Effects.emplace_back(e); };
    SetRandomSeed(12345);
    Folder = FreshTestFolder("tessaline-test");
    SetDataFolder(Folder);
  }
  void TearDown() override {
    ResetGameState();
    std::filesystem::remove_all(Folder);
  }

  // Puts the tiles on the board as a layout would, with their faces and groups, then refreshes.
  void Place(const std::vector<TPlacedTile>& tiles, bool refresh = true) {
    ClearGrid();
    Game.TileCount = static_cast<std::uint16_t>(tiles.size());
    for (std::size_t n = 0; n < tiles.size(); ++n) {
      const int i = static_cast<int>(n) + 1;
      TTile& t = Game.Tiles[i];
      t.X = static_cast<std::int8_t>(tiles[n].X);
      t.Y = static_cast<std::int8_t>(tiles[n].Y);
      t.Layer = static_cast<std::int8_t>(tiles[n].Layer);
      t.Face = static_cast<std::int8_t>(tiles[n].Face);
      t.Group = static_cast<std::int8_t>(GroupOfFace(std::abs(tiles[n].Face), Game.SumTen));
    }
    PlaceAllTiles();
    if (refresh) RefreshBoard(true);
  }

  std::vector<std::string> Effects;
  std::filesystem::path Folder;
};
