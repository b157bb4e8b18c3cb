// Connects the rules' sound hooks (game/game.h) to the effect slots: effects by their suffixes,
// and the effects of a tile set that a restored game brings along.
#pragma once

// Hooks.PlayEffect, Hooks.StopEffect and Hooks.EffectPlaying.
void ConnectSoundHooks();
// The sound's part of Hooks.ReloadAssets: the effects' files are named after the tile set and the
// board, so they follow a new tile set; a new board alone keeps them.
void ReloadSoundAssets(bool tileSet);
