// The start of the targets that read files from a data folder: their own copy of the built one.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::UseCopyOfTheDataFolder();
  return 0;
}
