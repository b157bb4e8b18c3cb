// Reading RTF into the rich text document: one pass over the bytes with a stack of group states,
// bounded everywhere so that a damaged file gives what could be read and never more work.
#include "controls/rich_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "platform/cp1252.h"
#include "platform/string_list.h"

namespace {

// The longest distance any paragraph setting may take: 22 inches.
constexpr int kMaxTwips = 31680;
// RTF's limit on the letters of a control word; longer words are unknown.
constexpr std::size_t kMaxWordLetters = 32;
// Parameters saturate here, however many digits follow.
constexpr std::int64_t kMaxParameter = 1'000'000'000;
// Fallback characters after \uN are at most this many, whatever \ucN says.
constexpr int kMaxUnicodeSkip = 16;
// 12 points, the size text has until \fs says otherwise and again after \plain.
constexpr int kDefaultHalfPoints = 24;

// What becomes of a group's text: shown, thrown away, or gathered as font names or colour entries.
enum class TDestination : unsigned char { Text, Skip, FontTable, ColorTable };

// Character settings as the file states them; font and colour are table indices, resolved when
// text is added because the tables may in theory come later.
struct TCharState {
  int FontIndex = -1;  // -1: the document's default font (\deff)
  int ColorIndex = 0;
  int SizeHalfPoints = kDefaultHalfPoints;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

// Everything a group inherits and gives back. OpenGroup pushes a copy and CloseGroup pops it, so a
// setting made inside braces ends with them; what must outlast a group belongs in the reader's own
// fields.
struct TGroupState {
  TDestination Destination = TDestination::Text;
  TCharState Char;
  TRichParaFormat Para;
  int UnicodeSkip = 1;
};

enum class TWord : unsigned char {
  Par,
  Line,
  Tab,
  Character,
  Pard,
  Plain,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  FontSize,
  Color,
  Font,
  DefaultFont,
  LeftIndent,
  RightIndent,
  FirstIndent,
  SpaceBefore,
  SpaceAfter,
  AlignLeft,
  AlignCentre,
  AlignRight,
  AlignJustify,
  TabStop,
  KeepNext,
  UnicodeSkip,
  Unicode,
  Binary,
  Red,
  Green,
  Blue,
  FontTable,
  ColorTable,
  SkippedDestination
};

struct TWordInfo {
  TWord Kind;
  char32_t Character = 0;  // for TWord::Character
};

// Maps control words to meanings, built on first use. The keys are views of literals, which live
// as long as the program. Lookup is case-sensitive, and a word not listed is ignored while the
// text after it still shows. Table rows come out as paragraphs, with a tab after each cell.
const std::unordered_map<std::string_view, TWordInfo>& WordTable() {
  static const std::unordered_map<std::string_view, TWordInfo> table = {
      {"par", {TWord::Par}},
      {"page", {TWord::Par}},
      {"row", {TWord::Par}},
      {"line", {TWord::Line}},
      {"tab", {TWord::Tab}},
      {"cell", {TWord::Tab}},
      {"bullet", {TWord::Character, 0x2022}},
      {"emdash", {TWord::Character, 0x2014}},
      {"endash", {TWord::Character, 0x2013}},
      {"lquote", {TWord::Character, 0x2018}},
      {"rquote", {TWord::Character, 0x2019}},
      {"ldblquote", {TWord::Character, 0x201C}},
      {"rdblquote", {TWord::Character, 0x201D}},
      {"emspace", {TWord::Character, ' '}},
      {"enspace", {TWord::Character, ' '}},
      {"qmspace", {TWord::Character, ' '}},
      {"pard", {TWord::Pard}},
      {"plain", {TWord::Plain}},
      {"b", {TWord::Bold}},
      {"i", {TWord::Italic}},
      {"ul", {TWord::Underline}},
      {"uld", {TWord::Underline}},
      {"uldb", {TWord::Underline}},
      {"ulw", {TWord::Underline}},
      {"ulnone", {TWord::UnderlineNone}},
      {"fs", {TWord::FontSize}},
      {"cf", {TWord::Color}},
      {"f", {TWord::Font}},
      {"deff", {TWord::DefaultFont}},
      {"li", {TWord::LeftIndent}},
      {"ri", {TWord::RightIndent}},
      {"fi", {TWord::FirstIndent}},
      {"sb", {TWord::SpaceBefore}},
      {"sa", {TWord::SpaceAfter}},
      {"ql", {TWord::AlignLeft}},
      {"qc", {TWord::AlignCentre}},
      {"qr", {TWord::AlignRight}},
      {"qj", {TWord::AlignJustify}},
      {"tx", {TWord::TabStop}},
      {"keepn", {TWord::KeepNext}},
      {"uc", {TWord::UnicodeSkip}},
      {"u", {TWord::Unicode}},
      {"bin", {TWord::Binary}},
      {"red", {TWord::Red}},
      {"green", {TWord::Green}},
      {"blue", {TWord::Blue}},
      {"fonttbl", {TWord::FontTable}},
      {"colortbl", {TWord::ColorTable}},
      // Destinations whose text is never shown.
      {"stylesheet", {TWord::SkippedDestination}},
      {"info", {TWord::SkippedDestination}},
      {"pict", {TWord::SkippedDestination}},
      {"object", {TWord::SkippedDestination}},
      {"nonshppict", {TWord::SkippedDestination}},
      {"header", {TWord::SkippedDestination}},
      {"headerl", {TWord::SkippedDestination}},
      {"headerr", {TWord::SkippedDestination}},
      {"headerf", {TWord::SkippedDestination}},
      {"footer", {TWord::SkippedDestination}},
      {"footerl", {TWord::SkippedDestination}},
      {"footerr", {TWord::SkippedDestination}},
      {"footerf", {TWord::SkippedDestination}},
      {"footnote", {TWord::SkippedDestination}},
      {"fldinst", {TWord::SkippedDestination}},
      {"xe", {TWord::SkippedDestination}},
      {"tc", {TWord::SkippedDestination}},
      {"txe", {TWord::SkippedDestination}},
      {"rxe", {TWord::SkippedDestination}},
      {"pn", {TWord::SkippedDestination}},
      {"listtable", {TWord::SkippedDestination}},
      {"listoverridetable", {TWord::SkippedDestination}},
      {"revtbl", {TWord::SkippedDestination}},
      {"rsidtbl", {TWord::SkippedDestination}},
      {"filetbl", {TWord::SkippedDestination}},
      {"annotation", {TWord::SkippedDestination}},
  };
  return table;
}

// Clamps while the value is still 64 bits wide, so that the narrowing to int cannot overflow.
int Bounded(std::int64_t value, std::int64_t low, std::int64_t high) {
  return static_cast<int>(std::clamp(value, low, high));
}
int Twips(std::int64_t value) { return Bounded(value, -kMaxTwips, kMaxTwips); }
int PositiveTwips(std::int64_t value) { return Bounded(value, 0, kMaxTwips); }
int TableIndex(std::int64_t value) { return Bounded(value, 0, kMaxParameter); }

// Walks the bytes once and builds the document as it goes. Step sorts out braces, control words
// and text; Apply changes the top group state; AddText and EndParagraph turn text and state into
// runs and paragraphs. The input must begin with "{", as State needs a group on the stack. An
// object reads one document.
class TRtfReader {
 public:
  explicit TRtfReader(std::string_view bytes) : FIn(bytes) {}

  TRichDocument Read() {
    while (FPos < FIn.size() && !FDone) Step();
    // The stack is still filled when the bytes ran out before the last brace or a limit was
    // reached; text gathered so far then becomes the last paragraph. After a proper end CloseGroup
    // has done this already.
    if (!FStack.empty()) FinishPendingParagraph();
    return std::move(FDocument);
  }

 private:
  // Never called with an empty stack: the bytes begin with "{" and reading ends with its "}".
  TGroupState& State() { return FStack.back(); }
  bool InText() { return State().Destination == TDestination::Text; }

  void Step() {
    const char c = FIn[FPos++];
    switch (c) {
      case '{': OpenGroup(); break;
      case '}': CloseGroup(); break;
      case '\\': ReadControl(); break;
      case '\r':
      case '\n': break;
      default: TextByte(c);
    }
  }

  void OpenGroup() {
    FFallbackLeft = 0;
    if (FStack.size() >= static_cast<std::size_t>(kRtfMaxGroupDepth)) {
      // Groups beyond the depth limit are only counted, so that their closing braces are matched
      // and do not pop a real group. Their settings act on the deepest state kept.
      ++FOverflowDepth;
      return;
    }
    FStack.push_back(FStack.empty() ? TGroupState{} : FStack.back());
  }

  void CloseGroup() {
    FFallbackLeft = 0;
    if (FOverflowDepth > 0) {
      --FOverflowDepth;
      return;
    }
    // The last font of a table may lack its semicolon; the group's end completes it. After a
    // semicolon the name is empty and this does nothing.
    if (State().Destination == TDestination::FontTable) CommitFont();
    if (FStack.size() == 1) {
      // The document's own group ends: what follows is not part of it.
      FinishPendingParagraph();
      FDone = true;
    }
    FStack.pop_back();
  }

  // A text byte, an escaped byte or a control word all count as one fallback character.
  bool SkippedAsFallback() {
    if (FFallbackLeft == 0) return false;
    --FFallbackLeft;
    return true;
  }

  void TextByte(char c) {
    if (SkippedAsFallback()) return;
    switch (State().Destination) {
      case TDestination::Text:
        // Control bytes below 0x20 are dropped, apart from the tab.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') AddText(Cp1252ToUtf8({&c, 1}));
        break;
      case TDestination::FontTable:
        if (c == ';')
          CommitFont();
        else if (FFontName.size() < kRtfMaxFontNameBytes)
          FFontName += c;
        break;
      case TDestination::ColorTable:
        if (c == ';') CommitColor();
        break;
      case TDestination::Skip: break;
    }
  }

  void ReadControl() {
    if (FPos >= FIn.size()) return;
    const char c = FIn[FPos];
    // A backslash followed by letters is a control word with an optional number; with any other
    // character it is a symbol of just that one character.
    if (IsLetter(c)) {
      ReadWord();
      return;
    }
    ++FPos;
    if (c == '\'') {
      ReadHexByte();
      return;
    }
    if (SkippedAsFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      // The fallback count is 0 at this point, so TextByte does not count the character a second
      // time.
      case '}': TextByte(c); break;
      case '~': AddCodePoint(0x00A0); break;
      case '_': AddCodePoint('-'); break;
      // Marks a destination that readers may ignore; this one skips the whole group, whatever word
      // follows.
      case '*': State().Destination = TDestination::Skip; break;
      case '\r':
      case '\n':
        if (InText()) EndParagraph();
        break;
      default: break;  // \- optional hyphen, \| \: and unknown symbols show nothing
    }
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  void ReadWord() {
    const std::size_t start = FPos;
    while (FPos < FIn.size() && IsLetter(FIn[FPos])) ++FPos;
    const std::string_view name = FIn.substr(start, FPos - start);
    const std::optional<std::int64_t> parameter = ReadParameter();
    // One blank after a control word belongs to the word and is not text: "\b bold" shows "bold".
    if (FPos < FIn.size() && FIn[FPos] == ' ') ++FPos;
    if (name.size() > kMaxWordLetters) return;
    const auto found = WordTable().find(name);
    if (found == WordTable().end()) {
      // An unknown word still uses up one fallback character if any are due; the result does not
      // matter, as the word is ignored either way.
      SkippedAsFallback();
      return;
    }
    // \bin's bytes are data, never fallback text.
    if (found->second.Kind == TWord::Binary) {
      SkipBinary(parameter.value_or(0));
      return;
    }
    if (SkippedAsFallback()) return;
    Apply(found->second, parameter);
  }

  std::optional<std::int64_t> ReadParameter() {
    bool negative = false;
    // The minus counts only with a digit behind it; in "\tab-" the hyphen stays text.
    if (FPos + 1 < FIn.size() && FIn[FPos] == '-' && IsDigit(FIn[FPos + 1])) {
      negative = true;
      ++FPos;
    }
    if (FPos >= FIn.size() || !IsDigit(FIn[FPos])) return std::nullopt;
    // Saturating at every digit keeps value * 10 + 9 at about ten thousand million, far inside 64
    // bits, so a long row of digits cannot overflow.
    std::int64_t value = 0;
    for (; FPos < FIn.size() && IsDigit(FIn[FPos]); ++FPos)
      value = std::min(kMaxParameter, value * 10 + (FIn[FPos] - '0'));
    return negative ? -value : value;
  }

  void SkipBinary(std::int64_t count) {
    const auto left = static_cast<std::int64_t>(FIn.size() - FPos);
    // A negative count skips nothing, and one beyond the end stops at the end.
    FPos += static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, left));
  }

  static int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Not a hex digit; ReadHexByte tests for this.
    return -1;
  }

  // \'hh: a byte of the Windows-1252 code page. A broken escape shows nothing.
  void ReadHexByte() {
    if (FPos + 2 > FIn.size()) {
      FPos = FIn.size();
      return;
    }
    const int high = HexValue(FIn[FPos]), low = HexValue(FIn[FPos + 1]);
    // Both characters are consumed even if they turn out not to be hex digits.
    FPos += 2;
    if (high < 0 || low < 0) return;
    // \'e4 gives 14 * 16 + 4 = 228, the byte for a small a with umlaut.
    const char byte = static_cast<char>(high * 16 + low);
    if (SkippedAsFallback()) return;
    // The byte goes straight into the name and not through TextByte, where an escaped semicolon
    // would end the entry.
    if (State().Destination == TDestination::FontTable)
      FFontName += byte;
    else if (State().Destination == TDestination::Text)
      AddText(Cp1252ToUtf8({&byte, 1}));
  }

  void Apply(const TWordInfo& word, std::optional<std::int64_t> parameter) {
    TGroupState& state = State();
    const std::int64_t value = parameter.value_or(0);
    // Switches are on without a number or with any but zero: \b and \b1 turn bold on, \b0 turns it
    // off.
    const bool on = !parameter || value != 0;
    switch (word.Kind) {
      case TWord::Par:
        // Inside tables and skipped groups a paragraph end means nothing; AddCodePoint makes the
        // same check for breaks, tabs and special characters.
        if (InText()) EndParagraph();
        break;
      case TWord::Line: AddCodePoint('\n'); break;
      case TWord::Tab: AddCodePoint('\t'); break;
      case TWord::Character: AddCodePoint(word.Character); break;
      // Resets paragraph settings only; character settings are left to \plain.
      case TWord::Pard: state.Para = {}; break;
      case TWord::Plain: state.Char = {}; break;
      case TWord::Bold: state.Char.Bold = on; break;
      case TWord::Italic: state.Char.Italic = on; break;
      case TWord::Underline: state.Char.Underline = on; break;
      case TWord::UnderlineNone: state.Char.Underline = false; break;
      case TWord::FontSize:
        state.Char.SizeHalfPoints =
            value == 0 ? kDefaultHalfPoints : Bounded(value, kRtfMinHalfPoints, kRtfMaxHalfPoints);
        break;
      case TWord::Color: state.Char.ColorIndex = TableIndex(value); break;
      case TWord::Font: SelectFont(TableIndex(value)); break;
      case TWord::DefaultFont: FDefaultFont = TableIndex(value); break;
      case TWord::LeftIndent: state.Para.LeftIndent = Twips(value); break;
      case TWord::RightIndent: state.Para.RightIndent = Twips(value); break;
      case TWord::FirstIndent: state.Para.FirstIndent = Twips(value); break;
      case TWord::SpaceBefore: state.Para.SpaceBefore = PositiveTwips(value); break;
      case TWord::SpaceAfter: state.Para.SpaceAfter = PositiveTwips(value); break;
      case TWord::AlignLeft: state.Para.Alignment = TRichAlignment::Left; break;
      case TWord::AlignCentre: state.Para.Alignment = TRichAlignment::Centre; break;
      case TWord::AlignRight: state.Para.Alignment = TRichAlignment::Right; break;
      case TWord::AlignJustify: state.Para.Alignment = TRichAlignment::Justify; break;
      case TWord::TabStop: AddTabStop(state.Para.TabStops, PositiveTwips(value)); break;
      case TWord::KeepNext: state.Para.KeepWithNext = on; break;
      case TWord::UnicodeSkip: state.UnicodeSkip = Bounded(value, 0, kMaxUnicodeSkip); break;
      case TWord::Unicode: AddUnicode(value); break;
      case TWord::Red: SetChannel(FRed, value); break;
      case TWord::Green: SetChannel(FGreen, value); break;
      case TWord::Blue: SetChannel(FBlue, value); break;
      case TWord::FontTable: EnterTable(TDestination::FontTable); break;
      case TWord::ColorTable: EnterTable(TDestination::ColorTable); break;
      case TWord::SkippedDestination: state.Destination = TDestination::Skip; break;
      case TWord::Binary: break;  // handled before, as it is never a fallback character
    }
  }

  void EnterTable(TDestination table) {
    // A table inside a skipped group stays skipped, so its entries do not mix with the document's
    // real ones.
    if (State().Destination != TDestination::Skip) State().Destination = table;
  }

  static void AddTabStop(std::vector<int>& stops, int position) {
    if (stops.size() >= static_cast<std::size_t>(kRtfMaxTabStops)) return;
    // Keeps the stops in ascending order whatever order the file names them in; a repeated
    // position is simply stored twice. Stops beyond the limit are dropped above.
    stops.insert(std::upper_bound(stops.begin(), stops.end(), position), position);
  }

  // \fN has two meanings: inside the font table it opens the entry for font N, after storing the
  // one before; anywhere else it selects font N for the text that follows.
  void SelectFont(int index) {
    if (State().Destination == TDestination::FontTable) {
      CommitFont();
      FFontBeingDefined = index;
    } else {
      State().Char.FontIndex = index;
    }
  }

  // Stores the collected name, trimmed, under the font being defined. Nameless entries and names
  // before any \fN are dropped. With the table full, a known number may still be redefined but no
  // new one added. The name is cleared in each case, which makes repeated calls harmless.
  void CommitFont() {
    const auto first = FFontName.find_first_not_of(' ');
    const auto last = FFontName.find_last_not_of(' ');
    const bool room =
        FFontFamilies.size() < kRtfMaxFonts || FFontFamilies.count(FFontBeingDefined) != 0;
    if (FFontBeingDefined >= 0 && first != std::string::npos && room)
      FFontFamilies[FFontBeingDefined] = Cp1252ToUtf8(FFontName.substr(first, last - first + 1));
    FFontName.clear();
  }

  void SetChannel(std::uint8_t& channel, std::int64_t value) {
    channel = static_cast<std::uint8_t>(Bounded(value, 0, 255));
    FColorGiven = true;
  }

  // An entry without any colour word is the automatic colour.
  void CommitColor() {
    // The place in the table is the number \cf uses: in "\colortbl;\red255;" entry 0 has no colour
    // and entry 1 is pure red, its other channels being 0 from the reset below.
    FColors.push_back(FColorGiven ? std::optional(Color32(FRed, FGreen, FBlue)) : std::nullopt);
    FRed = FGreen = FBlue = 0;
    FColorGiven = false;
  }

  // \uN: N is a signed 16-bit value; a surrogate pair makes one character.
  void AddUnicode(std::int64_t value) {
    FFallbackLeft = State().UnicodeSkip;
    // Values above 32767 are written as negative numbers: -3913 stands for 61623, or 0xF0B7.
    const std::int64_t unit = value < 0 ? value + 65536 : value;
    if (unit <= 0 || unit > 0xFFFF) return;
    const auto cp = static_cast<char32_t>(unit);
    if (cp >= 0xD800 && cp < 0xDC00) {
      FHighSurrogate = cp;
      return;
    }
    if (cp < 0xDC00 || cp >= 0xE000) {
      AddCodePoint(cp);
    } else if (FHighSurrogate != 0) {
      // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AddCodePoint(0x10000 + ((FHighSurrogate - 0xD800) << 10) + (cp - 0xDC00));
    } else {
      // A second half without a first shows as the replacement character.
      AddCodePoint(0xFFFD);
    }
  }

  void AddCodePoint(char32_t cp) {
    if (!InText()) return;
    std::string text;
    AppendUtf8(text, cp);
    AddText(text);
  }

  // Looks the state's table numbers up as the tables stand now. A font number that was never
  // defined leaves the family empty, and a colour number past the table leaves the colour unset,
  // so that whoever lays out the document fills in a default.
  TRichCharFormat ResolvedFormat() const {
    const TCharState& c = FStack.back().Char;
    TRichCharFormat format;
    const auto font = FFontFamilies.find(c.FontIndex >= 0 ? c.FontIndex : FDefaultFont);
    if (font != FFontFamilies.end()) format.FontFamily = font->second;
    format.SizeHalfPoints = c.SizeHalfPoints;
    format.Bold = c.Bold;
    format.Italic = c.Italic;
    format.Underline = c.Underline;
    if (c.ColorIndex >= 0 && static_cast<std::size_t>(c.ColorIndex) < FColors.size())
      format.Color = FColors[static_cast<std::size_t>(c.ColorIndex)];
    return format;
  }

  void AddText(std::string_view utf8) {
    // Any text that arrives ends the wait for the second half of a surrogate pair.
    FHighSurrogate = 0;
    TRichCharFormat format = ResolvedFormat();
    std::vector<TRichRun>& runs = FParagraph.Runs;
    // Text in the format of the run before joins it; a new run starts only when the format differs
    // or the paragraph is still empty. This matters as TextByte delivers single characters.
    if (runs.empty() || !(runs.back().Format == format)) {
      // The limit covers the runs of the whole document, as FRuns is not reset between paragraphs.
      if (FRuns == kRtfMaxRuns) return Truncate();
      ++FRuns;
      runs.push_back({std::move(format), {}});
    }
    runs.back().Text += utf8;
  }

  void EndParagraph() {
    // The settings in force at the paragraph's end hold for all of it, even when they were changed
    // halfway through its text.
    FParagraph.Format = State().Para;
    FParagraph.MarkFormat = ResolvedFormat();
    FDocument.Paragraphs.push_back(std::move(FParagraph));
    FParagraph = {};
    // Truncate calls back into FinishPendingParagraph, which finds no runs left because the
    // paragraph was emptied above; the recursion ends there.
    if (FDocument.Paragraphs.size() == kRtfMaxParagraphs) Truncate();
  }

  // A limit reached: the document ends here, as if the file did.
  void Truncate() {
    FinishPendingParagraph();
    FDone = true;
  }

  // Text after the last \par still shows, as its own paragraph.
  void FinishPendingParagraph() {
    if (!FParagraph.Runs.empty()) EndParagraph();
  }

  std::string_view FIn;
  std::size_t FPos = 0;
  bool FDone = false;
  // The open groups, innermost last; empty before the first brace and after the one that closes
  // the document.
  std::vector<TGroupState> FStack;
  // Open groups beyond the depth limit, which have no entry on the stack.
  int FOverflowDepth = 0;
  int FFallbackLeft = 0;
  // The first half of a surrogate pair waiting for its second; 0 when there is none.
  char32_t FHighSurrogate = 0;

  int FDefaultFont = -1;
  std::map<int, std::string> FFontFamilies;  // UTF-8
  // -1 until the font table names its first font, so that stray text is not stored as one.
  int FFontBeingDefined = -1;
  std::string FFontName;

  std::vector<std::optional<TColor32>> FColors;
  std::uint8_t FRed = 0, FGreen = 0, FBlue = 0;
  // Tells an entry written as black from one without any colour word, as both leave the channels
  // at 0.
  bool FColorGiven = false;

  TRichParagraph FParagraph;
  TRichDocument FDocument;
  std::size_t FRuns = 0;
};

TRichParagraph PlainParagraph(std::string_view cp1252Text, const TRichCharFormat& format,
                              const TRichParaFormat& paraFormat) {
  TRichParagraph paragraph;
  paragraph.Format = paraFormat;
  paragraph.MarkFormat = format;
  // An empty line gets no run; its height then comes from MarkFormat.
  if (!cp1252Text.empty()) paragraph.Runs.push_back({format, Cp1252ToUtf8(cp1252Text)});
  return paragraph;
}

}  // namespace

// The runs' text joined as UTF-8, with tabs and line breaks inside the paragraph kept.
std::string TRichParagraph::PlainText() const {
  std::string text;
  for (const TRichRun& run : Runs) text += run.Text;
  return text;
}

TRichDocument ReadRichText(std::string_view bytes, const TRichCharFormat& plainFormat) {
  // Only this prefix decides. Anything else is plain Windows-1252 text, each line becoming a
  // paragraph in plainFormat with default paragraph settings.
  if (bytes.starts_with("{\\rtf")) return TRtfReader(bytes).Read();
  TStringList lines;
  lines.SetText(bytes);
  TRichDocument document;
  for (const std::string& line : lines.Lines)
    document.Paragraphs.push_back(PlainParagraph(line, plainFormat, {}));
  return document;
}

void AppendPlainParagraph(TRichDocument& document, std::string_view cp1252Text,
                          const TRichCharFormat& format, const TRichParaFormat& paraFormat) {
  document.Paragraphs.push_back(PlainParagraph(cp1252Text, format, paraFormat));
}

// ---- Layout.

namespace {

// Twips between the default tab stops: half an inch.
constexpr int kDefaultTabTwips = 720;

// Starts from the default font, so a family or colour the format leaves open comes from there,
// while size and style are the format's own.
TFont ScreenFont(const TRichCharFormat& format, const TFont& defaultFont) {
  TFont font = defaultFont;
  if (!format.FontFamily.empty()) font.Name = format.FontFamily;
  font.Height = HalfPointsToPixels(format.SizeHalfPoints);
  font.Bold = format.Bold;
  font.Italic = format.Italic;
  font.Underline = format.Underline;
  if (format.Color) font.Color = *format.Color;
  return font;
}

enum class TTokenKind : unsigned char { Word, Space, Tab, Break };

// Text of one run between break opportunities; consecutive words of different runs stay one
// unbreakable word.
struct TToken {
  TTokenKind Kind;
  // The number of the run the token comes from, which also indexes TParagraphLayout's FFonts and
  // FFaces.
  std::size_t Font;
  std::string Text;
  // Measured for words and blanks only; tabs and breaks keep 0, as their effect depends on where
  // the line stands.
  int Width = 0;
};

TTokenKind KindOf(char c) {
  switch (c) {
    case ' ': return TTokenKind::Space;
    case '\t': return TTokenKind::Tab;
    case '\n': return TTokenKind::Break;
    default: return TTokenKind::Word;
  }
}

// A piece while its line is being filled: its X is known only after a tab.
struct TPendingPiece {
  std::size_t Font;
  std::string Text;
  // Set for the first piece of a line and for one after a tab. Other pieces follow the one before,
  // once that has been measured in FinishLine.
  std::optional<int> TabX;
};

// The distinct faces one layout measures with: a few, whatever the document asks for. Their
// metrics and the widths of single characters (what breaking a long word measures) are taken
// once each.
class TLayoutFonts {
 public:
  explicit TLayoutFonts(const TFont& defaultFont) : FDefault(defaultFont) {}

  // The font a format is set in, and the index of its face.
  std::pair<TFont, std::size_t> For(const TRichCharFormat& format) {
    TFont font = ScreenFont(format, FDefault);
    // Faces are compared without their colour, so the caller's font is returned with its own
    // colour and shares the measurements.
    if (const auto seen = Find(font)) return {font, *seen};
    if (FFaces.size() < kRichMaxLayoutFonts) return {font, Add(font)};
    // Further faces are set in the showing control's, which may join as one more.
    TFont fallback = FDefault;
    fallback.Color = font.Color;
    const std::optional<std::size_t> face = Find(fallback);
    return {fallback, face ? *face : Add(fallback)};
  }

  int CharWidth(std::size_t face, char c) {
    // The cast matters: bytes from 0x80 up are negative where char is signed and would index
    // before the array.
    int& width = FFaces[face].CharWidths[static_cast<unsigned char>(c)];
    if (width < 0) width = TextWidth(FFaces[face].Font, std::string(1, c));
    return width;
  }
  int Width(std::size_t face, const std::string& text) {
    return text.size() == 1 ? CharWidth(face, text[0]) : TextWidth(FFaces[face].Font, text);
  }
  int Ascent(std::size_t face) {
    TFace& f = FFaces[face];
    if (f.Ascent < 0) f.Ascent = FontAscent(f.Font);
    return f.Ascent;
  }
  int LineHeight(std::size_t face) {
    TFace& f = FFaces[face];
    // The leading colons reach the global function, which this method's name hides.
    if (f.LineHeight < 0) f.LineHeight = ::LineHeight(f.Font);
    return f.LineHeight;
  }

 private:
  struct TFace {
    TFont Font;
    int Ascent = -1, LineHeight = -1;
    std::array<int, 256> CharWidths;
  };

  std::optional<std::size_t> Find(const TFont& font) const {
    for (std::size_t i = 0; i < FFaces.size(); ++i) {
      const TFont& seen = FFaces[i].Font;
      if (seen.Name == font.Name && seen.Height == font.Height && seen.Bold == font.Bold &&
          seen.Italic == font.Italic && seen.Underline == font.Underline)
        return i;
    }
    return std::nullopt;
  }
  // Faces are added at the end and not removed, so an index handed out stays good for the whole
  // layout. -1 marks what has not been measured yet.
  std::size_t Add(const TFont& font) {
    FFaces.push_back({font, -1, -1, {}});
    FFaces.back().CharWidths.fill(-1);
    return FFaces.size() - 1;
  }

  TFont FDefault;
  std::vector<TFace> FFaces;
};

// Breaks one paragraph into lines and appends them to the shared layout, whose Height serves as
// the running vertical position. Tokens cuts the runs up, Place and PlaceWord fill FPieces while
// FX moves right, and FinishLine turns the pieces into a finished line. Meant for a single Run per
// object; paragraphs must be run in document order, as each begins where the last one ended.
class TParagraphLayout {
 public:
  TParagraphLayout(const TRichParagraph& paragraph, std::size_t index, int width,
                   TLayoutFonts& fonts, TRichLayout& out)
      : FParagraph(paragraph), FIndex(index), FOut(out), FLayoutFonts(fonts) {
    const TRichParaFormat& format = paragraph.Format;
    const int last = std::max(0, width - 1);
    FRestLeft = std::clamp(TwipsToPixels(format.LeftIndent), 0, last);
    FFirstLeft = std::clamp(TwipsToPixels(format.LeftIndent + format.FirstIndent), 0, last);
    // Always at least one pixel right of both left edges, so indents that use up the width still
    // leave a line to fill. Right of that, characters are placed one to a line.
    FRight =
        std::max(std::max(FRestLeft, FFirstLeft) + 1, width - TwipsToPixels(format.RightIndent));
    for (const TRichRun& run : paragraph.Runs) AddFont(run.Format);
    AddFont(paragraph.MarkFormat);
    // The paragraph mark's font, added last; it sets the line height if the paragraph holds no
    // text.
    FLastFont = FFonts.size() - 1;
    FX = FFirstLeft;
  }

  void Run() {
    FOut.Height += TwipsToPixels(FParagraph.Format.SpaceBefore);
    const std::vector<TToken> tokens = Tokens();
    for (std::size_t i = 0; i < tokens.size();) {
      if (tokens[i].Kind != TTokenKind::Word) {
        Place(tokens[i++]);
        continue;
      }
      std::size_t end = i;
      while (end < tokens.size() && tokens[end].Kind == TTokenKind::Word) ++end;
      // Words that touch across a change of format are placed as one: in a word with a bold first
      // half the two parts never wrap apart just because the format changes.
      PlaceWord({tokens.data() + i, end - i});
      i = end;
    }
    // Runs for an empty paragraph too, so every paragraph has at least one line.
    FinishLine();
    FOut.Height += TwipsToPixels(FParagraph.Format.SpaceAfter);
  }

 private:
  std::vector<TToken> Tokens() const {
    std::vector<TToken> tokens;
    for (std::size_t run = 0; run < FParagraph.Runs.size(); ++run) {
      // One byte per character from here on, which is what lets the code below cut and measure
      // text byte by byte.
      const std::string text = ToCp1252Lossy(FParagraph.Runs[run].Text);
      for (std::size_t start = 0; start < text.size();) {
        const TTokenKind kind = KindOf(text[start]);
        std::size_t end = start + 1;
        // Tabs and breaks stand alone; blanks and word characters gather.
        if (kind == TTokenKind::Word || kind == TTokenKind::Space)
          while (end < text.size() && KindOf(text[end]) == kind) ++end;
        TToken token{kind, run, text.substr(start, end - start)};
        if (kind == TTokenKind::Word || kind == TTokenKind::Space)
          token.Width = FLayoutFonts.Width(FFaces[run], token.Text);
        tokens.push_back(std::move(token));
        start = end;
      }
    }
    return tokens;
  }

  void Place(const TToken& token) {
    FLastFont = token.Font;
    switch (token.Kind) {
      // Blanks are added without a look at the right edge. They may hang over it, and FinishLine
      // cuts them off if the line ends there.
      case TTokenKind::Space: Add(token.Font, token.Text, token.Width); break;
      case TTokenKind::Tab: Tab(); break;
      case TTokenKind::Break: FinishLine(); break;
      case TTokenKind::Word: break;  // words go through PlaceWord
    }
  }

  void PlaceWord(std::span<const TToken> parts) {
    int width = 0;
    for (const TToken& part : parts) width += part.Width;
    // With the right edge at 100 and FX at 80, a word of 30 does not fit; the line is finished and
    // the word starts the next. If it is still too wide from the left edge, the second test has it
    // broken up.
    if (FX + width > FRight && HasContent()) FinishLine();
    if (FX + width > FRight) {
      BreakWord(parts);
      return;
    }
    for (const TToken& part : parts) Add(part.Font, part.Text, part.Width);
    FLastFont = parts.back().Font;
  }

  // Character by character; every line takes at least one.
  void BreakWord(std::span<const TToken> parts) {
    for (const TToken& part : parts) {
      FLastFont = part.Font;
      for (char c : part.Text) {
        const int width = FLayoutFonts.CharWidth(FFaces[part.Font], c);
        // HasContent keeps a character wider than the line from finishing empty lines without end.
        if (FX + width > FRight && HasContent()) FinishLine();
        Add(part.Font, std::string(1, c), width);
      }
    }
  }

  void Tab() {
    int stop = NextTabStop(FX);
    if (stop > FRight && HasContent()) {
      FinishLine();
      stop = NextTabStop(FX);
    }
    // Even a fresh line has no stop within reach, so the tab is ignored.
    if (stop > FRight) return;
    FX = stop;
    // The tab itself makes no piece; the next text added starts a new one at this position.
    FTabPending = true;
  }

  int NextTabStop(int x) const {
    const TRichParaFormat& format = FParagraph.Format;
    std::optional<int> best;
    const auto consider = [&](int twips) {
      const int px = TwipsToPixels(twips);
      // Strictly right of x, so a tab always moves forward even when the text ends exactly on a
      // stop.
      if (px > x && (!best || px < *best)) best = px;
    };
    for (int stop : format.TabStops) consider(stop);
    // A hanging first line tabs to the indent of the lines below it.
    if (format.FirstIndent < 0) consider(format.LeftIndent);
    if (best) return *best;
    const int step = TwipsToPixels(kDefaultTabTwips);
    // Default stops apply only where no explicit one lies further right. With a step of 48 pixels,
    // x = 100 gives (2 + 1) * 48 = 144, and x = 96 gives 144 as well.
    return (x / step + 1) * step;
  }

  // A tab counts as content, so a line holding only a tab can still be wrapped.
  bool HasContent() const { return !FPieces.empty() || FTabPending; }

  void Add(std::size_t font, const std::string& text, int width) {
    if (FTabPending || FPieces.empty() || FPieces.back().Font != font) {
      // Worked out before push_back, which changes the answer to whether the line was empty.
      const bool placed = FTabPending || FPieces.empty();
      FPieces.push_back({font, {}, placed ? std::optional<int>(FX) : std::nullopt});
      FTabPending = false;
    }
    FPieces.back().Text += text;
    FX += width;
  }

  void FinishLine() {
    // Blanks at the end of a line take no room.
    while (!FPieces.empty()) {
      std::string& text = FPieces.back().Text;
      // For text of blanks only, find_last_not_of returns npos and npos + 1 wraps to 0, so the
      // whole text goes. The piece is then dropped and the one before it trimmed in turn.
      text.erase(text.find_last_not_of(' ') + 1);
      if (!text.empty()) break;
      FPieces.pop_back();
    }
    TRichLine line;
    line.Top = FOut.Height;
    line.Paragraph = FIndex;
    int x = LeftOfLine(), descent = 0;
    const auto measure = [&](std::size_t font) {
      const int ascent = FLayoutFonts.Ascent(FFaces[font]);
      line.Ascent = std::max(line.Ascent, ascent);
      descent = std::max(descent, FLayoutFonts.LineHeight(FFaces[font]) - ascent);
    };
    for (TPendingPiece& pending : FPieces) {
      TRichPiece piece{pending.TabX.value_or(x), 0, FFonts[pending.Font], std::move(pending.Text)};
      // Measured again as a whole, since the piece may have been trimmed or put together from
      // single characters whose widths need not add up to it.
      piece.Width = FLayoutFonts.Width(FFaces[pending.Font], piece.Text);
      x = piece.X + piece.Width;
      line.Pieces.push_back(std::move(piece));
      measure(pending.Font);
    }
    // An empty line is as high as the font last used, so blank lines between large text stay
    // large.
    if (line.Pieces.empty()) measure(FLastFont);
    // Ascent and descent are maximised apart: fonts with ascent 12 of 18 and 20 of 24 give 20 + 6
    // = 26, more than either needs alone, as they share one baseline.
    line.Height = line.Ascent + descent;
    Align(line, x);
    FOut.Height += line.Height;
    FOut.Lines.push_back(std::move(line));
    FPieces.clear();
    FTabPending = false;
    FFirstLine = false;
    FX = FRestLeft;
  }

  int LeftOfLine() const { return FFirstLine ? FFirstLeft : FRestLeft; }

  void Align(TRichLine& line, int contentRight) const {
    // Never negative, so an overfull line is not pushed out to the left. With the right edge at
    // 200 and text ending at 140, the room of 60 shifts centred text by 30 and right-aligned text
    // by 60; justified text stays at the left here.
    const int room = std::max(0, FRight - contentRight);
    int shift = 0;
    if (FParagraph.Format.Alignment == TRichAlignment::Centre) shift = room / 2;
    if (FParagraph.Format.Alignment == TRichAlignment::Right) shift = room;
    for (TRichPiece& piece : line.Pieces) piece.X += shift;
  }

  const TRichParagraph& FParagraph;
  std::size_t FIndex;
  TRichLayout& FOut;
  void AddFont(const TRichCharFormat& format) {
    auto [font, face] = FLayoutFonts.For(format);
    FFonts.push_back(std::move(font));
    FFaces.push_back(face);
  }

  TLayoutFonts& FLayoutFonts;
  std::vector<TFont> FFonts;        // one per run, then the paragraph mark's
  std::vector<std::size_t> FFaces;  // the face of each of them
  // Index into FFonts of the font placed last; it gives an empty line its height.
  std::size_t FLastFont;
  int FFirstLeft = 0, FRestLeft = 0, FRight = 0;
  int FX = 0;
  bool FFirstLine = true;
  bool FTabPending = false;
  // The line being filled, emptied by FinishLine.
  std::vector<TPendingPiece> FPieces;
};

}  // namespace

// Characters that Windows-1252 lacks become question marks.
std::string ToCp1252Lossy(std::string_view utf8) { return Utf8ToCp1252Each(utf8, "?"); }

TRichLayout LayoutRichText(const TRichDocument& document, int width, const TFont& defaultFont) {
  TRichLayout layout;
  layout.Width = width;
  // Shared by all paragraphs, so a face is measured once for the document and the limit on faces
  // holds for the whole of it.
  TLayoutFonts fonts(defaultFont);
  for (std::size_t i = 0; i < document.Paragraphs.size(); ++i)
    TParagraphLayout(document.Paragraphs[i], i, width, fonts, layout).Run();
  return layout;
}

void DrawRichText(TBitmap32& target, TPoint origin, const TRect& clip, const TRichLayout& layout,
                  int scrollY) {
  const TRect area = IntersectRect(clip, target.BoundsRect());
  if (area.Empty()) return;
  // The clip's top in layout coordinates: scrolled by 500 with the clip at 40 and the origin at
  // 30, drawing starts at 510.
  const int windowTop = scrollY + area.Top - origin.Y;
  // A binary search for the first line that reaches below the window's top. It relies on the lines
  // running from top to bottom, the order in which the layout appends them.
  const auto first = std::partition_point(
      layout.Lines.begin(), layout.Lines.end(),
      [&](const TRichLine& line) { return line.Top + line.Height <= windowTop; });
  for (auto line = first; line != layout.Lines.end(); ++line) {
    const int top = origin.Y + line->Top - scrollY;
    // The lines after this one lie lower still, so none of them can show.
    if (top >= area.Bottom) break;
    // Each piece is lowered by the difference between the line's ascent and its own, which puts
    // small and large text on one baseline: a piece of ascent 12 in a line of 20 starts 8 pixels
    // down.
    for (const TRichPiece& piece : line->Pieces)
      DrawText(target, origin.X + piece.X, top + line->Ascent - FontAscent(piece.Font), piece.Font,
               piece.Text, area);
  }
}
