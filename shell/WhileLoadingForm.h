// WhileLoadingForm: the start-up sequence from the system probes to the running message loop,
// with the start picture shown while the main window loads.
#pragma once

#include <memory>

#include "platform/bitmap32.h"

// The probes, the language, the data folder and the completeness check; false when the
// installation is incomplete (its message box has been shown). Needs a TSdlSession.
bool PrepareStartUp();

// The start picture of LanguageNumber, or the common one when there is none for it.
std::unique_ptr<TBitmap32> LoadStartPicture();

// The whole program: start-up, the main window and its loop. The process's exit code.
int RunTessaline();
