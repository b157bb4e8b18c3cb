// The tile-set and board assets: the operations that load the pictures, the tile-set metrics and
// the board's screen layout (held in render_state.h) from the data folder.
#pragma once

#include <string>

#include "game/game.h"
#include "platform/bitmap32.h"
#include "render/render_state.h"

// Makes the tile set current (falling back to "MahJongg" without its metrics file): the
// pictures, PreviewBack and the metrics. The board must be loaded again after it.
void LoadTileSet(const std::string& name);
// The tile set and the board that LoadTileSet and LoadBoard make current for these names.
std::string TileSetToLoad(const std::string& name);
std::string BoardToLoad(const std::string& name);
// Makes the board current (falling back to "Purple" without its picture): BoardImage with the
// view slots, panel and buttons painted on, and the screen layout with the tile set's
// adjustments.
void LoadBoard(const std::string& name);
// LoadTileSet then LoadBoard, the board's picture decoded meanwhile on a thread of its own.
void LoadTileSetAndBoard(const std::string& tileSetName, const std::string& boardName);
// Reads the screen layout of BoardName for LanguageNumber.
void ReadBoardLayout();
// Adds the current tile set's board adjustments (its metrics lines 42-48) to BoardOrigin and
// the view slots; every fresh ReadBoardLayout needs it once.
void ApplyTileSetAdjustments();
// Loads GlyphSheet and ButtonSheet and paints the language panel and buttons on BoardImage.
void LoadBoardLanguageImages(const std::string& name);
// The language switch: the layout of the new language with the tile set's adjustments, and the
// new language's pictures.
void SwitchBoardLanguage();
void ReleaseImages();

// The hit-test metrics of the current tile set and board.
THitMetrics TileHitMetrics();
