// The scene of each screen mode and the transitions between them: the new-game intro, the
// reshuffle fade, the pause and end screens, the speed label and the frame-rate overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/bitmap32.h"
#include "render/render_state.h"

// Creates the work bitmaps, sizes the scene and marks it as not yet drawn.
void InitDrawing();
// Connects the rules' drawing hooks to the drawing.
void ConnectDrawingHooks();

// The bitmap over the scene at the top left of SceneArea at an opacity.
void BlendOverScene(TBitmap32& bitmap, std::uint8_t opacity);
// SceneArea of the board picture over the scene at an opacity.
void DimSceneArea(std::uint8_t opacity);

// A new game from the menu: the bare board picture, the indicators, and the new board in
// BoardSnapshot for the intro.
void PrepareNewBoardScene();
// One frame of the new-game intro (ModeNewBoard), with the rules' intro timeline.
void IntroStep();

// Gives back the snapshots the intro and the reshuffle draw from; each transition takes new ones
// before it starts.
void ReleaseTransitionSnapshots();

// The snapshots of the board before a reshuffle; the tile views show plain plates.
void PrepareReshuffleScene();
// The redistributed board into BoardSnapshot, and the counters.
void RedrawReshuffledBoard();
// One frame of the reshuffle transition (ModeReshuffling), with the rules' timeline.
void ReshuffleStep();

// The pulsing lines (pause, new record) change in eight steps a pulse, about four and a half a
// second, rather than at every refresh: the steps still read as a pulse and take in the line
// fully gone and fully shown, and the screen costs next to nothing between them.
// A pulsing line's opacity `elapsed` ms after its pulse began, held for each step.
std::uint8_t PulseOpacity(std::uint32_t elapsed);
// Milliseconds from `elapsed` until the pulse's next step, at least 1.
std::uint32_t UntilNextPulseStep(std::uint32_t elapsed);

// The concealed board, then the pause words, or the dimming while the menu covers it.
void DrawPauseScreen(bool menuOpen);
void PauseLineStep();
// Where the pause line lies in the scene: all that a step of its pulse changes.
TRect PauseLineArea();

void DrawEndScreen(bool lost);
// The end screen of the game that just ended, and plain tile views.
void ShowEndScreen();
void NewRecordStep();
void DrawEndPrompt();

void DrawSpeedLabel();
// What a play frame brings up to date beside the board: the panel's counters, tile views and
// buttons, the allowance rows that changed, and the speed label while it shows.
void DrawPlayPanel();
// One play frame's rule and drawing steps in their order: the score count, the hover test, the
// automatic hint and the stuck warning where they are on, the changed tiles and the panel.
void PlayFrameSteps();
// Restores the overlay's area; with show, writes the frame rate of a frame that took
// frameSeconds.
void DrawFrameRate(bool show, double frameSeconds);
