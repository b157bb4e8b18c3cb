// The game executable: everything runs from the start-up sequence.
#include "shell/WhileLoadingForm.h"

int main() { return RunTessaline(); }
