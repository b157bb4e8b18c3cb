// The game executable: everything runs from the start-up sequence.
#include <string_view>
#include <vector>

#include "shell/WhileLoadingForm.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures, layers and sounds come and go by the megabyte. With a fixed threshold each gets a
  // mapping of its own that goes back to the system when freed, instead of a hole in the heap
  // that stays resident.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return RunTessaline(arguments);
}
