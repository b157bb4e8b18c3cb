// Speed of the readers on odd input of a few KB: the rich-text reader with its layout, and a
// menu page built from a script, each on shipped and on hostile bytes; and the shipped tile set.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "controls/rich_text.h"
#include "controls/skin_form.h"
#include "datafiles/u_Encrypt.h"
#include "menus/menu_builder.h"
#include "menus/menu_panel.h"
#include "menus/menu_state.h"
#include "menus/texts.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/memory_stream.h"
#include "platform/random.h"
#include "render/assets.h"

namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(TESSALINE_SOURCE_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hostile rich text: every run in a new font of a new size, long font names, deep groups.
std::string HostileRichText(std::size_t bytes) {
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int f = 0; f < 20; ++f)
    rtf += "{\\f" + std::to_string(f) + " Family" + std::string(20, 'a' + f) + ";}";
  rtf += "}";
  SetRandomSeed(7);
  while (rtf.size() < bytes) {
    rtf += "{\\f" + std::to_string(Random(20)) + "\\fs" + std::to_string(2 + Random(999)) +
           (Random(2) ? "\\b " : "\\i ") + "word\\par}";
  }
  return rtf + "}";
}

// A page of labels in ever new font sizes, captions and places: each label a valid section.
std::string HostileScript(std::size_t bytes) {
  SetRandomSeed(11);
  std::string script =
      "[SETTINGS]\r\nHostile\r\n0\r\n21\r\nnone.Q7G\r\n-1\r\n0\r\n0\r\n0\r\n-1\r\n";
  const auto line = [&script](const std::string& text) { script += text + "\r\n"; };
  while (script.size() < bytes) {
    line("[LABEL" + std::to_string(1 + Random(5)) + "]");
    line("0");
    line("1");
    line(
        std::string(static_cast<std::size_t>(1 + Random(60)), static_cast<char>('A' + Random(26))));
    line(std::to_string(1 + Random(96)));
    line(std::to_string(Random(2) - 1));
    for (int k = 0; k < 4; ++k) line(std::to_string(Random(800)));
    line("$00FFFFFF");
    line("-1");
    line("-1");
    line("hint");
    line("-1");
  }
  return script;
}

void ReadAndLayOut(benchmark::State& state, const std::string& bytes) {
  TFont font;
  for (auto _ : state) {
    const TRichDocument document = ReadRichText(bytes, TRichCharFormat{});
    benchmark::DoNotOptimize(LayoutRichText(document, 400, font).Height);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_RichTextManual(benchmark::State& state) {
  ReadAndLayOut(state, SourceFile("data/files/Info/manual.rtf"));
}
BENCHMARK(BM_RichTextManual)->Unit(benchmark::kMillisecond);

void BM_RichTextHostile(benchmark::State& state) {
  ReadAndLayOut(state, HostileRichText(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_RichTextHostile)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);
// Letters too large for a line: each word breaks into lines of one letter.
void BM_RichTextGiantLetters(benchmark::State& state) {
  std::string rtf = "{\\rtf1\\fs1000 ";
  for (char c = 'a'; rtf.size() < 2048; c = c == 'z' ? 'a' : static_cast<char>(c + 1)) rtf += c;
  ReadAndLayOut(state, rtf + "}");
}
BENCHMARK(BM_RichTextGiantLetters)->Unit(benchmark::kMillisecond);

// The built data folder with the page's script replaced.
class TMenuBench {
 public:
  TMenuBench() : FPanel(FForm) {
    SetDataFolder(TESSALINE_DATA_FOLDER);
    LoadTexts(false);
  }
  void Build(std::uint8_t page) {
    ResetMenuState();
    MenuState.CurrentMenu = page;
    try {
      BuildMenu(page);
    } catch (const EPlatformError&) {
    }
  }

 private:
  TSkinForm FForm;
  TMenuPanel FPanel;
};

void BM_MenuShippedPage(benchmark::State& state) {
  TMenuBench bench;
  for (auto _ : state) bench.Build(1);
}
BENCHMARK(BM_MenuShippedPage)->Unit(benchmark::kMillisecond);

// The shipped tile set's pictures and metrics, as the start loads them.
void BM_LoadShippedTileSet(benchmark::State& state) {
  SetDataFolder(TESSALINE_DATA_FOLDER);
  for (auto _ : state) LoadTileSet("MahJongg");
}
BENCHMARK(BM_LoadShippedTileSet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuHostileScript(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "tessaline-bench-menu";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(TESSALINE_DATA_FOLDER, folder, std::filesystem::copy_options::recursive);
  TMenuBench bench;
  SetDataFolder(folder);
  const std::string script = HostileScript(static_cast<std::size_t>(state.range(0)));
  TMemoryStream stream(std::vector<std::uint8_t>(script.begin(), script.end()));
  SaveScrambledStream("Menu\\50.txt", DataFileSeed, stream);
  for (auto _ : state) bench.Build(50);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MenuHostileScript)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
