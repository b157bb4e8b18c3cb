// Connects the rules' effect hooks (game/game.h) to the effect slots, by the effects' suffixes.
#pragma once

// Hooks.PlayEffect, Hooks.StopEffect and Hooks.EffectPlaying; the shell calls this once.
void InstallSoundHooks();
