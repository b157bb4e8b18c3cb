// Reading menu scripts: the file choice, the section keywords, the field types and the hint
// notation.
#include "menus/menu_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "datafiles/u_Encrypt.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"

namespace {

// Turns the lines of a loaded menu script into typed values. The constructor loads the whole
// script, and callers then ask by line index: the table below classifies a header by its first
// four characters, the header readers cut a name or a number out of it, and the field readers
// parse a line as an integer, flag, alignment or hint. Every read goes through Line, so a script
// that ends too early is reported there. Errors take their text from Where, which puts the script
// name and line number first.
constexpr std::array<std::pair<std::string_view, TMenuSection>, 12> kKeywords{{
    {"[SET", TMenuSection::Settings},
    {"[BUT", TMenuSection::Button},
    {"[LAB", TMenuSection::Label},
    {"[CHE", TMenuSection::CheckBox},
    {"[LIS", TMenuSection::ListBox},
    {"[EDI", TMenuSection::Edit},
    {"[COM", TMenuSection::ComboBox},
    {"[IMA", TMenuSection::Image},
    {"[TRA", TMenuSection::TrackBar},
    {"[RIC", TMenuSection::RichText},
    {"[ACT", TMenuSection::Action},
    {"[END", TMenuSection::End},
}};

constexpr std::string_view kLineBreak = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // The result is a view into the caller's text, so it lives no longer than that text does.
  return text;
}

// Integer and EmbeddedNumber raise EConvertError for NotANumber and ERangeError for OutOfRange;
// Flag treats both alike.
enum class TNumberFault { None, NotANumber, OutOfRange };

// Decimal with an optional sign, or "$" and hexadecimal digits; blanks around it are allowed.
// Hexadecimal numbers are 32-bit patterns, so $FF000000 and above are negative, as the
// system-colour codes are written.
TNumberFault ParseScriptInteger(std::string_view text, std::int32_t& value) {
  std::string_view digits = TrimBlanks(text);
  if (digits.empty()) return TNumberFault::NotANumber;
  const char* end = digits.data() + digits.size();
  if (digits.front() == '$') {
    digits.remove_prefix(1);
    std::uint32_t pattern = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, pattern, 16);
    // Requiring stop to reach the end rejects trailing characters, as in "$1G". A lone "$" leaves
    // no digits and stop equals end there, so the empty test is what catches it. On overflow
    // from_chars still passes over all the digits, so "$1FFFFFFFF" gets past this line and is
    // reported as out of range.
    if (digits.empty() || stop != end) return TNumberFault::NotANumber;
    if (error == std::errc::result_out_of_range) return TNumberFault::OutOfRange;
    // $FF000005 is 4278190085 unsigned and becomes -16777211 here.
    value = static_cast<std::int32_t>(pattern);
    return TNumberFault::None;
  }
  // from_chars takes a minus but no plus; one sign at most.
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // With the plus removed, from_chars would accept a minus, and "+-5" would read as -5 without
    // this test.
    if (digits.empty() || digits.front() == '-') return TNumberFault::NotANumber;
  }
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (stop != end) return TNumberFault::NotANumber;
  if (error == std::errc::result_out_of_range) return TNumberFault::OutOfRange;
  return error == std::errc{} ? TNumberFault::None : TNumberFault::NotANumber;
}

// The cut comes before the conversion: in the single-byte code page 40 bytes are 40 characters,
// while a cut in UTF-8 text could split one.
std::string Quoted(std::string_view text) { return "'" + Cp1252ToUtf8(text.substr(0, 40)) + "'"; }

}  // namespace

std::string MenuScriptName(std::uint8_t menu, std::uint8_t language) {
  const std::string base = "Menu\\" + std::to_string(menu);
  const std::string localised = base + "-L" + std::to_string(language) + ".txt";
  // Menu 10 in language 1 looks for "Menu\10-L1.txt" first. The fallback name is not checked, so a
  // page with neither file fails only when its script is loaded.
  return DataFileExists(localised) ? localised : base + ".txt";
}

TMenuSection SectionOf(std::string_view line) {
  // substr stops at the end of a shorter line, which then matches no keyword. What follows the
  // fourth character plays no part in the choice.
  const std::string_view head = line.substr(0, 4);
  for (const auto& [keyword, section] : kKeywords) {
    if (head == keyword) return section;
  }
  return TMenuSection::None;
}

std::string FormatHint(std::string_view field) {
  if (field.empty()) return {};
  const std::string twoBreaks = std::string(kLineBreak) + std::string(kLineBreak);
  // Without a closing "~" the field is a single line, and any "~" inside it stays in the text.
  if (field.back() != '~') return twoBreaks + std::string(field);
  std::string joined;
  std::size_t pieces = 0;
  std::size_t start = 0;
  for (std::size_t tilde = field.find('~'); tilde != std::string_view::npos;
       tilde = field.find('~', start)) {
    // Breaks go between pieces only. The field ends in "~", so the last piece ends at that mark
    // and nothing is left over after the loop.
    if (pieces++ > 0) joined += kLineBreak;
    joined += field.substr(start, tilde - start);
    start = tilde + 1;
  }
  // "A~" gives two breaks and A, "A~B~" gives a break, A, a break and B, and "A~B~C~" already has
  // three lines and gets no padding.
  if (pieces == 1) return twoBreaks + joined;
  if (pieces == 2) return std::string(kLineBreak) + joined;
  return joined;
}

TMenuScript::TMenuScript(std::string name) : FName(std::move(name)) {
  LoadScrambledList(FName, DataFileSeed, FLines);
}

// Only the script name is converted to UTF-8 here. The detail is appended as it stands, so script
// text in it must be converted beforehand, as Quoted does.
std::string TMenuScript::Where(std::size_t line, std::string_view detail) const {
  return Cp1252ToUtf8(FName) + ", line " + std::to_string(line + 1) + ": " + std::string(detail);
}

const std::string& TMenuScript::Line(std::size_t line) const {
  if (line >= FLines.Count()) {
    throw EListIndexError(Where(line, "the section needs this line, but the script has only " +
                                          std::to_string(FLines.Count()) + " lines"));
  }
  // The reference points into FLines and must not outlive the script.
  return FLines.Lines[line];
}

std::string TMenuScript::ControlName(std::size_t header) const {
  const std::string& line = Line(header);
  // "[Button1]" gives "Button1". The last character is dropped whatever it is, so a blank after
  // the bracket would leave the bracket in the name. The size test keeps size() - 2 from wrapping
  // around.
  return line.size() < 2 ? std::string() : line.substr(1, line.size() - 2);
}

// With first = 7, "[ACTxxx12]" has 10 characters, so 10 - 7 - 1 = 2 of them are taken from index
// 7, giving "12". A header too short to hold a number gives an empty text, which is reported as
// not a valid number.
std::uint8_t TMenuScript::EmbeddedNumber(std::size_t header, std::size_t first,
                                         std::string_view what) const {
  const std::string& line = Line(header);
  // The number runs from `first` to the last character but one; the last is not read.
  const std::string number =
      line.size() > first + 1 ? line.substr(first, line.size() - first - 1) : std::string();
  std::int32_t value = 0;
  const TNumberFault fault = ParseScriptInteger(number, value);
  if (fault == TNumberFault::NotANumber) {
    throw EConvertError(
        Where(header, std::string(what) + " " + Quoted(number) + " is not a valid number"));
  }
  if (fault == TNumberFault::OutOfRange || value < 0 || value > 255) {
    throw ERangeError(
        Where(header, std::string(what) + " " + Quoted(number) + " is outside 0 to 255"));
  }
  return static_cast<std::uint8_t>(value);
}

std::uint8_t TMenuScript::ActionCode(std::size_t header) const {
  return EmbeddedNumber(header, 7, "the action number");
}

std::uint8_t TMenuScript::ExitCode(std::size_t header) const {
  return EmbeddedNumber(header, 10, "the exit code");
}

std::int32_t TMenuScript::Integer(std::size_t line) const {
  const std::string& text = Line(line);
  std::int32_t value = 0;
  switch (ParseScriptInteger(text, value)) {
    case TNumberFault::None: return value;
    case TNumberFault::OutOfRange:
      throw ERangeError(Where(line, Quoted(text) + " does not fit a 32-bit integer"));
    case TNumberFault::NotANumber: break;
  }
  // Only NotANumber gets here; the other two cases have already left the function.
  throw EConvertError(Where(line, Quoted(text) + " is not a valid number"));
}

std::int32_t TMenuScript::IntegerIn(std::size_t line, std::int32_t low, std::int32_t high) const {
  const std::int32_t value = Integer(line);
  if (value < low || value > high) {
    throw ERangeError(Where(line, std::to_string(value) + " is outside " + std::to_string(low) +
                                      " to " + std::to_string(high)));
  }
  return value;
}

bool TMenuScript::Flag(std::size_t line) const {
  const std::string_view word = TrimBlanks(Line(line));
  if (AsciiEqualNoCase(word, "true")) return true;
  if (AsciiEqualNoCase(word, "false")) return false;
  std::int32_t value = 0;
  // Any number but 0 counts as true, so "1", "-1" and "$1" all switch the flag on. A number too
  // large for 32 bits raises the same EConvertError as plain text.
  if (ParseScriptInteger(word, value) != TNumberFault::None) {
    throw EConvertError(Where(line, Quoted(word) + " is not a valid flag"));
  }
  return value != 0;
}

std::optional<std::uint8_t> TMenuScript::Alignment(std::size_t line) const {
  const std::int32_t value = Integer(line);
  // Only a number outside 0 to 2 is tolerated; text that is no number has already raised an error
  // in Integer.
  if (value < 0 || value > 2) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}
