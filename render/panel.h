// The play-screen panel around the board: counters, clock or time bar, buttons, allowance and
// level indicators and the two tile-view slots. Each element redraws only when what it shows
// changed since it last drew.
#pragma once

#include <array>
#include <cstdint>

#include "render/render_state.h"

// The three counters, then the clock or the time bar through the rules' second tick.
void DrawCounters();
// Digit glyphs from (x, y) to the right; value 0 to 99999.
void DrawNumber(int value, int x, int y);
// Minutes and seconds, mm:ss, stopping at 99:59.
void DrawClock(unsigned seconds, int x, int y);
// The time bar at percentage p (0 to 100).
void DrawTimeBar(int p, int x, int y);
// The clock of an untimed game at its place, over its restored background.
void ShowElapsed(std::uint16_t seconds);
// The time bar of a timed game at its place.
void ShowTimeBar(std::uint8_t p);
void DrawButtons();
void DrawShuffleIndicators();
void DrawHintIndicators();
void DrawLevelIndicator();
void DrawTileViews();
// The next DrawCounters redraws every counter and the clock or time bar.
void ForceCounterRedraw();
// The next frame redraws both allowance indicator rows.
void MarkAllowancesForRedraw();
