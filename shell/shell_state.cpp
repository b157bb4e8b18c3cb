// Start values of the shell's program-wide values.
#include "shell/shell_state.h"

void ResetShellState() {
  ClickTaken = InfoKeyHeld = PressUnseen = ReleaseDue = false;
  FullScreenForThisStart.reset();
  FullScreenStored = true;
}
