// Connects the rules' sound hooks (game/game.h) to the effect slots: effects by their suffixes,
// and the effects of a tile set that a restored game brings along.
#pragma once

// Hooks.PlayEffect, Hooks.StopEffect and Hooks.EffectPlaying, and Hooks.ReloadAssets extended so
// that a reloaded tile set reloads the effects after the pictures. The shell calls this once,
// after the drawing's hooks are in place.
void InstallSoundHooks();
