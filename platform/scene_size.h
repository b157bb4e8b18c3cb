// The size of the scene that the game draws and the window presents, in pixels.
#pragma once

constexpr int kSceneWidth = 800, kSceneHeight = 600;
