// tessaline-boards: draws every board with its screen-layout files, the default board pictures,
// the preview background, the start pictures and the menu backgrounds into a source tree.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/art/board_pictures.h"
#include "tools/art/board_sheets.h"

namespace {

using art::Hex;
using boardart::Texture;
using boardart::Theme;

const std::vector<Theme>& Themes() {
  // Name, seed, texture; gradient; panel, tray; caption, digits; accent; button face, ink;
  // the big words' fill (top, bottom) and rim.
  static const std::vector<Theme> themes{
      {"Purple", 11, Texture::Silk, Hex(0x432858), Hex(0x1f1231), Hex(0x2b1a3c), Hex(0x150b21),
       Hex(0xcdb6e8), Hex(0xf6ecff), Hex(0xb58cf2), Hex(0x4d3169), Hex(0xf3e8ff), Hex(0xfff0b8),
       Hex(0xe9b84e), Hex(0x2a0f38)},
      {"Jade Garden", 23, Texture::Leaves, Hex(0x24604f), Hex(0x0d3027), Hex(0x163b31),
       Hex(0x0a211b), Hex(0xaad9c5), Hex(0xecfff6), Hex(0x62d6a5), Hex(0x276552), Hex(0xeafff6),
       Hex(0xfff4c6), Hex(0xf0c65c), Hex(0x0a2a1f)},
      {"Night Sky", 37, Texture::Stars, Hex(0x1e2f56), Hex(0x070c1e), Hex(0x111a34), Hex(0x070b18),
       Hex(0xa9b8e2), Hex(0xeff3ff), Hex(0xf2d27a), Hex(0x26385f), Hex(0xebf0ff), Hex(0xfff7d2),
       Hex(0xf2c85a), Hex(0x0a1026)},
      {"Teak", 41, Texture::Grain, Hex(0x7d4c2b), Hex(0x4a2914), Hex(0x3a2212), Hex(0x1e1007),
       Hex(0xe5c69c), Hex(0xfff2de), Hex(0xf2aa4c), Hex(0x6c4022), Hex(0xfff1de), Hex(0xfff2ca),
       Hex(0xf2b44e), Hex(0x2a1406)},
      {"Slate", 53, Texture::Stone, Hex(0x4c5864), Hex(0x252c34), Hex(0x2a3139), Hex(0x14191e),
       Hex(0xb8c5d0), Hex(0xf2f7fb), Hex(0x5ccad2), Hex(0x45525e), Hex(0xeef6fb), Hex(0xffffff),
       Hex(0xbfe9ef), Hex(0x0e1921)},
      {"Sand", 67, Texture::Ripples, Hex(0xc8ab7c), Hex(0x9c7d53), Hex(0x6c5031), Hex(0x382816),
       Hex(0xf2ddb8), Hex(0xfff7e8), Hex(0xeaa646), Hex(0x8a6941), Hex(0xfff7ea), Hex(0xfff8de),
       Hex(0xf4c25a), Hex(0x3a2410)},
  };
  return themes;
}

// The board picture, the layout files and the language pictures of one board; withDefaults
// also writes the "Default" fallbacks in its look.
void WriteBoard(const art::SourceTree& tree, const Theme& theme, bool withDefaults) {
  art::Canvas background(boardart::kSceneW, boardart::kSceneH);
  boardart::PaintBackground(background, theme);
  const std::string base = "Boards/" + theme.Name;
  tree.Write(base + ".Q7G", JpegBytes(background.ToBitmap(), 93));
  tree.Write(base + "Pr.Q7B", BmpBytes(boardart::BoardPreview(background), 24));
  for (int language = 0; language <= 1; ++language) {
    const boardart::LanguageArt la = boardart::DrawLanguageArt(background, theme, language);
    const std::string n = std::to_string(language);
    tree.WriteText(base + (language == 0 ? ".crd" : ".cr1"),
                   boardart::ScreenLayoutText(theme.Name, language, la.Glyphs));
    auto writeSet = [&](const std::string& glyphs, const std::string& panel,
                        const std::string& buttons) {
      tree.Write(glyphs + ".Q7B", BmpBytes(la.GlyphSheet, 24));
      tree.Write(glyphs + "a.Q7B", art::MaskBytes(la.GlyphSheet));
      tree.Write(panel, JpegBytes(la.Panel, 93));
      tree.Write(buttons, BmpBytes(la.ButtonSheet, 24));
    };
    writeSet(base + "N_" + n, base + "_L" + n + ".Q7G", base + "B_L" + n + ".Q7B");
    if (!withDefaults) continue;
    writeSet("Boards/DefaultN_L" + n, "Boards/Default_L" + n + ".Q7G",
             "Boards/DefaultB_L" + n + ".Q7B");
    // The last glyph fallback, for a language without sheets of its own.
    if (language == 0) {
      tree.Write("Boards/DefaultN.Q7B", BmpBytes(la.GlyphSheet, 24));
      tree.Write("Boards/DefaultNa.Q7B", art::MaskBytes(la.GlyphSheet));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tessaline-boards TREE\n", stderr);
    return 2;
  }
  try {
    // Without these fonts pango would quietly draw every word in some other face.
    for (const char* family : {"Linux Libertine O", "Linux Biolinum O"}) {
      if (!art::FontHasText(family, "Tessaline ÄÖÜäöüß„“…")) {
        throw std::runtime_error(std::string("font '") + family +
                                 "' is missing (fonts-linuxlibertine)");
      }
    }
    const art::SourceTree tree(argv[1]);
    for (const Theme& theme : Themes()) WriteBoard(tree, theme, theme.Name == "Purple");
    boardart::WritePictures(tree, Themes().front());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-boards: %s\n", error.what());
    return 1;
  }
  return 0;
}
