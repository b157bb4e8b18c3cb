// The menu script format on its own: the file choice by language, the section keywords, the field
// types with their errors naming script and line, and the hint notation.
#include "menus/menu_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/support/menu_fixture.h"

namespace {

// One FormatHint call: the raw script field and the exact text it must give, with CR LF between
// the lines.
struct HintCase {
  const char* field;
  const char* hint;
};

// A field that ends in a tilde is cut into lines at its tildes, and empty lines go on top until
// there are three. "A~B~" has two lines, so one line break comes first: "\r\nA\r\nB". An empty
// field stays empty without padding, a lone "~" counts as one empty line, and four lines are kept
// without being cut to three.
TEST(MenuHintNotation, FillsTheBottomOfThreeLines) {
  const HintCase cases[] = {
      {"", ""},
      {"A", "\r\n\r\nA"},
      {"A~", "\r\n\r\nA"},
      {"A~B~", "\r\nA\r\nB"},
      {"A~B~C~", "A\r\nB\r\nC"},
      {"A~~B~", "A\r\n\r\nB"},
      {"~", "\r\n\r\n"},
      // A tilde that is not the last character is kept as text.
      {"A~B", "\r\n\r\nA~B"},
      // Blanks are text too.
      {" A ~ B ~", "\r\n A \r\n B "},
      {"A~B~C~D~", "A\r\nB\r\nC\r\nD"},
  };
  for (const HintCase& c : cases) {
    EXPECT_EQ(FormatHint(c.field), c.hint) << "field '" << c.field << "'";
  }
}

// Only the bracket and the next three letters decide, so "[SET" is enough while "[BU" is too
// short. "[MENUIMAGE]" begins with "[MEN" and is no image section, and "[RICHEDIT1]" is told from
// "[EDIT1]" by its start. A leading blank or a lower-case letter among those four characters also
// gives None.
TEST(MenuSectionKeywords, FirstFourCharactersCaseCounts) {
  const struct {
    const char* line;
    TMenuSection section;
  } cases[] = {
      {"[SETTINGS]", TMenuSection::Settings},
      {"[SET", TMenuSection::Settings},
      {"[BUTTON1]", TMenuSection::Button},
      {"[Button1]", TMenuSection::None},
      {"[LABEL2]", TMenuSection::Label},
      {"[CHECKRADIOBOX11]", TMenuSection::CheckBox},
      {"[LISTBOX3]", TMenuSection::ListBox},
      {"[EDIT1]", TMenuSection::Edit},
      {"[COMBOBOX1]", TMenuSection::ComboBox},
      {"[IMAGE1]", TMenuSection::Image},
      {"[MENUIMAGE]", TMenuSection::None},
      {"[TRACKBAR1]", TMenuSection::TrackBar},
      {"[RICHEDIT1]", TMenuSection::RichText},
      {"[ACTION 1]", TMenuSection::Action},
      {"[END CODE 7]", TMenuSection::End},
      {" [BUTTON1]", TMenuSection::None},
      {"[BU", TMenuSection::None},
      {"", TMenuSection::None},
      {"; remark", TMenuSection::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SectionOf(c.line), c.section) << "line '" << c.line << "'";
  }
}

// Adds nothing to its base; the derived name only groups the file-based tests below into a suite
// of their own.
class MenuScriptFile : public MenuFolderTest {};

// Menu 5 has a plain file and one for language 1. Language 2 has no file, so it falls back to the
// plain name just as language 0 does.
TEST_F(MenuScriptFile, LanguageFileIsUsedOnlyForItsLanguage) {
  WriteLines("Menu\\5.txt", {"plain"});
  WriteLines("Menu\\5-L1.txt", {"German"});
  const struct {
    std::uint8_t menu, language;
    const char* name;
  } cases[] = {
      {5, 0, "Menu\\5.txt"},
      {5, 1, "Menu\\5-L1.txt"},
      {5, 2, "Menu\\5.txt"},
      // Without any file the plain name is still formed; loading it then fails.
      {6, 1, "Menu\\6.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MenuScriptName(c.menu, c.language), c.name);
  }
  // Opens the chosen name as well, to show that it leads to the German text. Line counts from 0
  // here, while the error messages count from 1.
  EXPECT_EQ(TMenuScript(MenuScriptName(5, 1)).Line(0), "German");
  EXPECT_THROW(TMenuScript(MenuScriptName(6, 1)), EFileOpenError);
}

TEST_F(MenuScriptFile, FieldTypes) {
  // The tests below address these lines by index from 0: 0 to 7 are integers, 8 to 11 flags, 12
  // and 13 plain text, 14 to 16 alignments. Inserting a line shifts every index after it.
  WriteLines("Menu\\1.txt",
             {"  42", "-17", "+5", "$1F", "$FFFFFFFF", "$ff00000f", "2147483647", "-2147483648",
              "TRUE", "false", "0", "-1", "  text kept  ", "", "3", "7", "-1"});
  const TMenuScript script("Menu\\1.txt");
  // Hexadecimal fields may use all 32 bits and are read as a signed pattern, so $FFFFFFFF becomes
  // -1. The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
  // an int.
  const std::int32_t integers[] = {
      42, -17, 5, 31, -1, static_cast<std::int32_t>(0xFF00000Fu), 2147483647, -2147483647 - 1};
  for (std::size_t line = 0; line < std::size(integers); ++line) {
    EXPECT_EQ(script.Integer(line), integers[line]) << "line " << line;
  }
  EXPECT_TRUE(script.Flag(8));
  EXPECT_FALSE(script.Flag(9));
  EXPECT_FALSE(script.Flag(10));
  EXPECT_TRUE(script.Flag(11));
  EXPECT_TRUE(script.Flag(0));
  EXPECT_EQ(script.Line(12), "  text kept  ");
  EXPECT_EQ(script.Line(13), "");
  EXPECT_EQ(script.Hint(13), "");
  EXPECT_EQ(script.Alignment(14), std::nullopt);
  EXPECT_EQ(script.Alignment(10), 0);
  EXPECT_EQ(script.Alignment(15), std::nullopt);
  EXPECT_EQ(script.Alignment(16), std::nullopt);
}

// Each bad field names the script and the line (counted from 1) in its error.
TEST_F(MenuScriptFile, BadFieldsNameScriptAndLine) {
  // Twelve lines, each bad in its own way for the reader used on it below. "$100000000" is one
  // more than 32 bits can hold, and 70000 is a good integer that fails only against the range 0 to
  // 65535.
  WriteLines("Menu\\3-L1.txt", {"12a", "", "2147483648", "$100000000", "yes", "+-3", "$", "70000",
                                "[ACTION 256]", "[ACTION x]", "[ENDCODE #-1]", "[END"});
  LanguageNumber = 1;
  const TMenuScript script(MenuScriptName(3, 1));
  const auto expectError = [&](auto&& read, const std::string& where) {
    try {
      read();
      ADD_FAILURE() << where << " was accepted";
    } catch (const EPlatformError& e) {
      EXPECT_NE(std::string(e.what()).find("Menu\\3-L1.txt, " + where + ":"), std::string::npos)
          << e.what();
    }
  };
  expectError([&] { script.Integer(0); }, "line 1");
  expectError([&] { script.Integer(1); }, "line 2");
  expectError([&] { script.Integer(2); }, "line 3");
  expectError([&] { script.Integer(3); }, "line 4");
  expectError([&] { script.Flag(4); }, "line 5");
  expectError([&] { script.Integer(5); }, "line 6");
  expectError([&] { script.Integer(6); }, "line 7");
  expectError([&] { script.IntegerIn(7, 0, 65535); }, "line 8");
  expectError([&] { script.ActionCode(8); }, "line 9");
  expectError([&] { script.ActionCode(9); }, "line 10");
  // Six characters after "[END" are skipped, here "CODE #", which leaves "-1" as the number, and a
  // negative exit code is refused.
  expectError([&] { script.ExitCode(10); }, "line 11");
  expectError([&] { script.ExitCode(11); }, "line 12");
  expectError([&] { script.Line(12); }, "line 13");
  // The kinds of error differ: text that is no number is a conversion error, a number too large is
  // a range error, and a line that does not exist is an index error.
  EXPECT_THROW(script.Integer(0), EConvertError);
  EXPECT_THROW(script.Integer(2), ERangeError);
  EXPECT_THROW(script.IntegerIn(7, 0, 65535), ERangeError);
  EXPECT_THROW(script.Line(12), EListIndexError);
}

// An action number starts after seven characters and an exit number after ten, whatever those
// characters are. In "[ACTxyz255)" the reader passes "[ACT" and "xyz", drops the final ")" and
// gets 255; in "[ENDabcdef200x" it passes "abcdef" and gets 200.
TEST_F(MenuScriptFile, ActionAndEndNumbersSkipTheirFixedCharacters) {
  // The characters after the keyword and the closing one are not read: any will do.
  WriteLines("Menu\\1.txt", {"[ACTION1]", "[ACTxyz255)", "[ACT   07]", "[END CODE 0]",
                             "[ENDabcdef200x", "[BUTTON1]", "[B]", "[]"});
  const TMenuScript script("Menu\\1.txt");
  EXPECT_EQ(script.ActionCode(0), 1);
  EXPECT_EQ(script.ActionCode(1), 255);
  EXPECT_EQ(script.ActionCode(2), 7);
  EXPECT_EQ(script.ExitCode(3), 0);
  EXPECT_EQ(script.ExitCode(4), 200);
  // The control name is the line without its first and last character, so "[]" gives an empty name
  // rather than an error.
  EXPECT_EQ(script.ControlName(5), "BUTTON1");
  EXPECT_EQ(script.ControlName(6), "B");
  EXPECT_EQ(script.ControlName(7), "");
}

}  // namespace
