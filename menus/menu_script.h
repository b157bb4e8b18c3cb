// The menu script format: which file holds a page in a language, which lines head a section, and
// typed readers of the field lines whose errors name the script and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/string_list.h"

enum class TMenuSection : std::uint8_t {
  None,
  Settings,
  Button,
  Label,
  CheckBox,
  ListBox,
  Edit,
  ComboBox,
  Image,
  TrackBar,
  RichText,
  Action,
  End,
};

// "Menu\<menu>-L<language>.txt" when that file exists, else "Menu\<menu>.txt".
std::string MenuScriptName(std::uint8_t menu, std::uint8_t language);

// The section a line heads, judged by its first four characters (letter case counts).
TMenuSection SectionOf(std::string_view line);

// The hint notation: a field ending in "~" is cut into lines at each "~"; the result is padded
// with leading line breaks so that it fills the bottom of a three-line area.
std::string FormatHint(std::string_view field);

// One loaded script. Line numbers are indices into the file (0 is its first line); messages
// count from 1 as an editor does.
class TMenuScript {
 public:
  // Reads the scrambled script under its own name; EFileOpenError when it does not exist.
  explicit TMenuScript(std::string name);

  const std::string& Name() const { return FName; }
  std::size_t Count() const { return FLines.Count(); }

  // The line as stored; EListIndexError naming the script when the line is past the end.
  const std::string& Line(std::size_t line) const;

  // A control header without its first and last character.
  std::string ControlName(std::size_t header) const;
  // The number of an action line ("[ACT" + 3 characters + number + 1) or an end line
  // ("[END" + 6 characters + number + 1), 0 to 255.
  std::uint8_t ActionCode(std::size_t header) const;
  std::uint8_t ExitCode(std::size_t header) const;

  std::int32_t Integer(std::size_t line) const;
  // An integer within [low, high]; ERangeError naming the script and line otherwise.
  std::int32_t IntegerIn(std::size_t line, std::int32_t low, std::int32_t high) const;
  bool Flag(std::size_t line) const;
  std::string Hint(std::size_t line) const { return FormatHint(Line(line)); }
  // 0 left, 1 centred, 2 right; any other number leaves the alignment alone (nullopt).
  std::optional<std::uint8_t> Alignment(std::size_t line) const;

  // "Menu\1.txt, line 12: " + detail, for errors of this script.
  std::string Where(std::size_t line, std::string_view detail) const;

 private:
  std::uint8_t EmbeddedNumber(std::size_t header, std::size_t first, std::string_view what) const;

  std::string FName;
  TStringList FLines;
};

// The fields of one section: field k is the line k after the header.
struct TSectionFields {
  const TMenuScript& Script;
  std::size_t Header;

  std::size_t At(std::size_t field) const { return Header + field; }
  const std::string& Text(std::size_t field) const { return Script.Line(At(field)); }
  std::int32_t Integer(std::size_t field) const { return Script.Integer(At(field)); }
  std::int32_t IntegerIn(std::size_t field, std::int32_t low, std::int32_t high) const {
    return Script.IntegerIn(At(field), low, high);
  }
  bool Flag(std::size_t field) const { return Script.Flag(At(field)); }
  std::string Hint(std::size_t field) const { return Script.Hint(At(field)); }
  std::optional<std::uint8_t> Alignment(std::size_t field) const {
    return Script.Alignment(At(field));
  }
};
