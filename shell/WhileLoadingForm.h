// WhileLoadingForm: the start-up sequence from the system probes to the running message loop,
// with the start picture shown while the main window loads.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/bitmap32.h"
#include "platform/single_instance.h"
#include "shell/command_line.h"

// The probes, the data folder and the player's, the language, the completeness check. The
// player's lock to hold for the run; nullptr when the game does not start (another game holds
// the player's files, or the installation is incomplete: the message has been shown). Needs a
// TSdlSession.
std::unique_ptr<TPlayerLock> PrepareStartUp(const TCommandLine& options);

// The start picture of LanguageNumber, or the common one when there is none for it.
std::unique_ptr<TBitmap32> LoadStartPicture();

// The whole program from its arguments (without the program's name): the command line, start-up,
// the main window and its loop. The process's exit code: 2 for a wrong command line.
int RunTessaline(std::span<const std::string_view> arguments);
