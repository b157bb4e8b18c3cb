// The shipped language texts, information texts and manuals, checked in their source form under
// data/files: every file the game looks up is there, the game-text tables hold every line the
// program reads and compose into readable captions, the German texts keep their umlauts through
// the Windows-1252 conversion, and the manuals are 7-bit RTF that a rich-text reader accepts.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/string_list.h"

#ifndef TESSALINE_SOURCE_DIR
#error "TESSALINE_SOURCE_DIR must name the source tree"
#endif

namespace fs = std::filesystem;

namespace {

fs::path SourcePath(const std::string& relative) {
  return fs::path(TESSALINE_SOURCE_DIR) / "data" / "files" / relative;
}

// The raw bytes of a source file; a missing file fails the calling test.
std::optional<std::string> ReadSource(const std::string& relative) {
  std::ifstream in(SourcePath(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing source file data/files/" << relative;
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines as the game will see them: converted to Windows-1252 the way the data build stores
// .txt files, then split by the data files' line rules.
std::vector<std::string> GameLines(const std::string& relative) {
  const std::optional<std::string> source = ReadSource(relative);
  if (!source) return {};
  const std::optional<std::string> converted = Utf8ToCp1252(*source);
  if (!converted) {
    ADD_FAILURE() << relative << " is not UTF-8 made of Windows-1252 characters";
    return {};
  }
  TStringList list;
  list.SetText(*converted);
  return list.Lines;
}

bool HoldsGermanLetter(const std::string& cp1252) {
  for (const char c : cp1252) {
    switch (static_cast<unsigned char>(c)) {
      case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
        return true;
      default:
        break;
    }
  }
  return false;
}

struct Language {
  const char* name;
  const char* game;
  const char* splash;
  const char* info;
  const char* manual;
};

const Language kLanguages[] = {
    {"English", "Langs/GAME.txt", "Langs/SPLASH.txt", "Info/info.txt", "Info/manual.rtf"},
    {"German", "Langs/GAME1.txt", "Langs/SPLASH1.txt", "Info/info1.txt", "Info/manual1.rtf"},
};

TEST(TextsSources, EveryLookedUpFileIsShippedAndNotEmpty) {
  for (const Language& language : kLanguages) {
    for (const char* file : {language.game, language.splash, language.info, language.manual}) {
      const std::optional<std::string> source = ReadSource(file);
      if (source) {
        EXPECT_FALSE(source->empty()) << file;
      }
    }
  }
}

// Lines that the program puts in front of a value (a score, a name, a count, a volume, a tile
// shape): they must end with the blank that separates them from it.
const std::size_t kLabelLines[] = {1, 2, 3, 4, 5, 6, 7, 8, 24};
// Lines shown on their own or after a label.
const std::size_t kValueLines[] = {0,  9,  10, 11, 12, 13, 14, 15, 16,
                                   17, 18, 19, 22, 25, 26, 27, 28};

TEST(TextsGameTable, HoldsEveryReadLineWithLabelsReadyForTheirValues) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.game);
    const std::vector<std::string> lines = GameLines(language.game);
    ASSERT_GE(lines.size(), 29u);
    for (const std::size_t k : kLabelLines) {
      const std::string& label = lines[k];
      ASSERT_GE(label.size(), 2u) << "line " << k;
      EXPECT_EQ(label.back(), ' ')
          << "line " << k << " runs into its value: \"" << Cp1252ToUtf8(label) << "\"";
      EXPECT_NE(label[label.size() - 2], ' ') << "line " << k << " ends with two blanks";
      EXPECT_NE(label.front(), ' ') << "line " << k;
    }
    for (const std::size_t k : kValueLines) {
      const std::string& value = lines[k];
      ASSERT_FALSE(value.empty()) << "line " << k;
      EXPECT_NE(value.front(), ' ') << "line " << k;
      EXPECT_NE(value.back(), ' ') << "line " << k;
    }
  }
}

// Lines among which the program picks one by a setting: a repeated text would hide the setting.
struct Choice {
  const char* what;
  std::vector<std::size_t> lines;
};

TEST(TextsGameTable, AlternativesOfOneSettingDiffer) {
  const std::vector<Choice> choices = {
      {"levels", {9, 10, 11}},
      {"assistance", {12, 13, 14}},
      {"play styles", {15, 16, 17}},
      {"matching rules", {18, 19}},
      {"tile shapes", {25, 26, 27}},
  };
  for (const Language& language : kLanguages) {
    const std::vector<std::string> lines = GameLines(language.game);
    ASSERT_GE(lines.size(), 29u) << language.game;
    for (const Choice& choice : choices) {
      for (std::size_t a = 0; a < choice.lines.size(); ++a) {
        for (std::size_t b = a + 1; b < choice.lines.size(); ++b) {
          EXPECT_NE(lines[choice.lines[a]], lines[choice.lines[b]])
              << language.game << ": " << choice.what << ", lines " << choice.lines[a] << " and "
              << choice.lines[b];
        }
      }
    }
  }
}

TEST(TextsCodePage, EverySourceConvertsAndTheGermanOnesKeepTheirUmlauts) {
  for (const Language& language : kLanguages) {
    for (const char* file : {language.game, language.splash, language.info}) {
      const std::optional<std::string> source = ReadSource(file);
      if (!source) continue;
      const std::optional<std::string> converted = Utf8ToCp1252(*source);
      ASSERT_TRUE(converted.has_value()) << file << " holds a character outside Windows-1252";
      if (std::string(language.name) == "German") {
        EXPECT_TRUE(HoldsGermanLetter(*converted)) << file << " has no umlaut or sharp s";
      }
    }
  }
}

TEST(TextsStartup, BothMessageLinesArePresent) {
  for (const Language& language : kLanguages) {
    const std::vector<std::string> lines = GameLines(language.splash);
    ASSERT_GE(lines.size(), 2u) << language.splash;
    EXPECT_FALSE(lines[0].empty()) << language.splash;
    EXPECT_FALSE(lines[1].empty()) << language.splash;
  }
}

TEST(TextsInformation, FirstLineIsReadyForTheVersionAppendedToIt) {
  for (const Language& language : kLanguages) {
    const std::vector<std::string> lines = GameLines(language.info);
    ASSERT_FALSE(lines.empty()) << language.info;
    ASSERT_FALSE(lines[0].empty()) << language.info;
    EXPECT_EQ(lines[0].back(), ' ')
        << language.info << " would read \"" << Cp1252ToUtf8(lines[0]) << "Version 1.10d\"";
  }
}

// What a rich-text reader needs of a document: its group structure and its escapes.
struct RtfCheck {
  bool balanced = true;       // no group closes that was not opened, and all are closed
  bool oneOuterGroup = true;  // the outermost group ends with the document
  bool escapesWellFormed = true;
  std::string text;  // the bytes of the \'hh escapes, in Windows-1252
};

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

RtfCheck CheckRtf(const std::string& rtf) {
  RtfCheck check;
  long depth = 0;
  std::size_t end = rtf.find_last_not_of(" \r\n\t");
  if (end == std::string::npos) end = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      if (i + 1 >= rtf.size()) {
        check.escapesWellFormed = false;
        break;
      }
      if (rtf[i + 1] == '\'') {
        if (i + 3 >= rtf.size() || !IsHex(rtf[i + 2]) || !IsHex(rtf[i + 3])) {
          check.escapesWellFormed = false;
        } else {
          check.text.push_back(static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16)));
          i += 2;
        }
      }
      ++i;  // an escaped brace or backslash, or the first letter of a control word
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) check.balanced = false;
      if (depth == 0 && i != end) check.oneOuterGroup = false;
    }
  }
  if (depth != 0) check.balanced = false;
  return check;
}

struct RtfCase {
  const char* rtf;
  bool balanced;
  bool oneOuterGroup;
};

// The checker itself, so that a manual passing it means something.
TEST(TextsManual, CheckerTellsBrokenGroupsFromEscapedBraces) {
  const RtfCase cases[] = {
      {"{\\rtf1 {\\b a}b}\r\n", true, true},
      {"{\\rtf1 \\{ not a group \\}}", true, true},
      {"{\\rtf1 a backslash \\\\}", true, true},
      {"{\\rtf1 {\\b a}", false, true},
      {"{\\rtf1 a}}", false, false},
      {"{\\rtf1 a}{\\b b}", true, false},
  };
  for (const RtfCase& c : cases) {
    const RtfCheck check = CheckRtf(c.rtf);
    EXPECT_EQ(check.balanced, c.balanced) << c.rtf;
    EXPECT_EQ(check.oneOuterGroup, c.oneOuterGroup) << c.rtf;
  }
  EXPECT_EQ(CheckRtf("{\\rtf1 gel\\'f6st}").text, "\xF6");
  EXPECT_FALSE(CheckRtf("{\\rtf1 gel\\'f}").escapesWellFormed);
}

TEST(TextsManual, IsSevenBitRtfInOneBalancedGroupWithTheWindowsCodePage) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.manual);
    const std::optional<std::string> source = ReadSource(language.manual);
    if (!source) continue;
    for (std::size_t i = 0; i < source->size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>((*source)[i]);
      ASSERT_LT(byte, 0x80u) << "byte " << i << " is not 7-bit; write it as \\'hh";
    }
    EXPECT_EQ(source->rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(source->find("\\ansicpg1252"), std::string::npos);
    const RtfCheck check = CheckRtf(*source);
    EXPECT_TRUE(check.balanced);
    EXPECT_TRUE(check.oneOuterGroup);
    EXPECT_TRUE(check.escapesWellFormed);
    // Every escaped character must be one that Windows-1252 assigns.
    for (const char c : check.text) {
      const unsigned char byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 && byte != 0x9D)
          << "\\'" << std::hex << static_cast<int>(byte) << " is unassigned in Windows-1252";
    }
    if (std::string(language.name) == "German") {
      EXPECT_TRUE(HoldsGermanLetter(check.text)) << "no \\'e4, \\'f6, \\'fc or \\'df escapes";
    }
  }
}

}  // namespace
