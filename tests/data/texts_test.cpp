// The shipped language texts, information texts and manuals, checked in their source form under
// data/files: every file the game looks up is there, the game-text tables hold every line the
// program reads and compose into readable captions, the German texts keep their umlauts through
// the Windows-1252 conversion, the manuals are 7-bit RTF that a rich-text reader accepts, and every
// text follows its language's glossary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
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
      case 0xC4:
      case 0xD6:
      case 0xDC:
      case 0xDF:
      case 0xE4:
      case 0xF6:
      case 0xFC: return true;
      default: break;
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
      {"levels", {9, 10, 11}},      {"assistance", {12, 13, 14}},  {"play styles", {15, 16, 17}},
      {"matching rules", {18, 19}}, {"tile shapes", {25, 26, 27}},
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

// ---------------------------------------------------------------------------------------------
// The glossaries: data/glossary-en.md and data/glossary-de.md

struct GlossaryEntry {
  std::string term;
  std::vector<std::string> retired;  // the forms the term replaced
};

std::string ReadRepoFile(const std::string& relative) {
  std::ifstream in(fs::path(TESSALINE_SOURCE_DIR) / relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing " << relative;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows of the glossary's table: the term in the first column, the retired forms as the
// `quoted` spans of the last.
std::vector<GlossaryEntry> ReadGlossary(const std::string& relative) {
  std::vector<GlossaryEntry> entries;
  std::istringstream in(ReadRepoFile(relative));
  bool inBody = false;  // past the line under the column heads
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("|---", 0) == 0) inBody = true;
    if (!inBody || line.rfind("| ", 0) != 0) continue;
    const std::size_t firstEnd = line.find(" |", 2);
    const std::size_t lastStart = line.rfind("| ", line.size() - 2);
    GlossaryEntry entry{line.substr(2, firstEnd - 2), {}};
    const std::string last = line.substr(lastStart);
    for (std::size_t open = last.find('`'); open != std::string::npos;
         open = last.find('`', open)) {
      const std::size_t close = last.find('`', open + 1);
      entry.retired.push_back(last.substr(open + 1, close - open - 1));
      open = close + 1;
    }
    entries.push_back(entry);
  }
  return entries;
}

// The text a reader sees of an RTF document, in UTF-8: escapes decoded, tabs and paragraph ends
// as blanks, other control words and group braces dropped.
std::string RtfText(const std::string& rtf) {
  std::string cp1252;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{' || c == '}' || c == '\r' || c == '\n') continue;
    if (c != '\\') {
      cp1252 += c;
    } else if (i + 3 < rtf.size() && rtf[i + 1] == '\'') {
      cp1252 += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else if (i + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      cp1252 += rtf[++i];
    } else {
      std::size_t end = i + 1;
      while (end < rtf.size() &&
             (std::isalnum(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
        ++end;
      const std::string word = rtf.substr(i + 1, end - i - 1);
      if (word == "tab" || word == "par" || word == "line") cp1252 += ' ';
      if (end < rtf.size() && rtf[end] == ' ') ++end;
      i = end - 1;
    }
  }
  return Cp1252ToUtf8(cp1252);
}

// The code point of UTF-8 text that starts at byte `at`.
char32_t CodePointAt(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length && at + k < text.size(); ++k)
    cp = cp << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
  return cp;
}

std::size_t StartOfCodePointBefore(const std::string& text, std::size_t at) {
  do --at;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return at;
}

// Letters and digits, the accented ones too; quotes, dashes and the ellipsis are no letters.
bool IsLetter(char32_t cp) {
  return cp < 0x80 ? std::isalnum(static_cast<int>(cp)) != 0 : cp >= 0xC0 && cp < 0x2000;
}

// Where `word` occurs in `text` (UTF-8), ASCII letters without regard to case, starting a word
// (and, with wholeWord, ending one); edges that are no letters need no boundary.
bool Occurs(const std::string& text, const std::string& word, bool wholeWord) {
  const std::string haystack = AsciiUpperCase(text), needle = AsciiUpperCase(word);
  const bool startsWithLetter = IsLetter(CodePointAt(needle, 0));
  const bool endsWithLetter =
      IsLetter(CodePointAt(needle, StartOfCodePointBefore(needle, needle.size())));
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    const std::size_t end = at + needle.size();
    const bool startOk = !startsWithLetter || at == 0 ||
                         !IsLetter(CodePointAt(haystack, StartOfCodePointBefore(haystack, at)));
    const bool endOk = !wholeWord || !endsWithLetter || end == haystack.size() ||
                       !IsLetter(CodePointAt(haystack, end));
    if (startOk && endOk) return true;
  }
  return false;
}

struct GlossaryLanguage {
  const char* glossary;
  std::vector<std::string> texts;  // data/files/... sources, or the README
};

const GlossaryLanguage kGlossaries[] = {
    {"data/glossary-en.md",
     {"Langs/GAME.txt", "Langs/SPLASH.txt", "Info/info.txt", "Info/manual.rtf", "Menu/1.txt",
      "Menu/2.txt", "Menu/10.txt", "Menu/11.txt", "Menu/97.txt", "Menu/98.txt", "Menu/99.txt",
      "README.md"}},
    {"data/glossary-de.md",
     {"Langs/GAME1.txt", "Langs/SPLASH1.txt", "Info/info1.txt", "Info/manual1.rtf", "Menu/1-L1.txt",
      "Menu/2-L1.txt", "Menu/10-L1.txt", "Menu/11-L1.txt", "Menu/97-L1.txt", "Menu/98-L1.txt",
      "Menu/99-L1.txt"}},
};

std::string TextOf(const std::string& source) {
  if (source == "README.md") return ReadRepoFile(source);
  const std::optional<std::string> raw = ReadSource(source);
  if (!raw) return {};
  return source.size() > 4 && source.substr(source.size() - 4) == ".rtf" ? RtfText(*raw) : *raw;
}

TEST(TextsGlossary, TheRtfReaderOfTheCheckSeesTheWordsAsPrinted) {
  EXPECT_EQ(RtfText("{\\rtf1\\ansi {\\b\\cf3 Mischen}\\tab gel\\'f6st \\'84Tipp\\'93\\par\r\n}"),
            "Mischen gelöst „Tipp“ ");
  EXPECT_TRUE(Occurs("Das Spielfeld.", "spielfeld", true));
  EXPECT_FALSE(Occurs("aufs Spielfeld", "Feld", true));
  EXPECT_FALSE(Occurs("Ohne Zeitlimit", "Ohne Zeit", true));
  EXPECT_TRUE(Occurs("die Mischvorgänge", "Mischvorg", false));
  EXPECT_TRUE(Occurs("Print...", "...", true));
  EXPECT_TRUE(Occurs("Spiel wählen…", "…", false));
  EXPECT_TRUE(Occurs("die Schaltfläche „Zurück-Schaltfläche“", "Zurück-Schaltfläche", true));
  EXPECT_FALSE(Occurs("Rückgängig", "gängig", false));
}

// Every term of a glossary appears in the texts of its language (the panel's words count), and
// none of the forms it retired appears in any of them.
TEST(TextsGlossary, EveryTermIsUsedAndNoRetiredFormIs) {
  const std::string panelWords = ReadRepoFile("tools/art/board_parts.cpp");
  for (const GlossaryLanguage& language : kGlossaries) {
    SCOPED_TRACE(language.glossary);
    const std::vector<GlossaryEntry> entries = ReadGlossary(language.glossary);
    ASSERT_FALSE(entries.empty());
    std::string all = panelWords;
    for (const std::string& source : language.texts) {
      const std::string text = TextOf(source);
      all += "\n" + text;
      for (const GlossaryEntry& entry : entries)
        for (const std::string& retired : entry.retired)
          EXPECT_FALSE(Occurs(text, retired, true))
              << source << " says \"" << retired << "\", not \"" << entry.term << "\"";
    }
    for (const GlossaryEntry& entry : entries)
      EXPECT_TRUE(Occurs(all, entry.term, false)) << "unused: " << entry.term;
  }
}

}  // namespace
