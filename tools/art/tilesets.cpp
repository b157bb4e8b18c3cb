// tessaline-tilesets: draws every tile set into a source tree for the data build.
#include <cstdio>
#include <exception>

#include "tools/art/art_canvas.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tessaline-tilesets TREE\n", stderr);
    return 2;
  }
  try {
    const art::SourceTree tree(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-tilesets: %s\n", error.what());
    return 1;
  }
  return 0;
}
