// Tests of the rich text: reading RTF (formatting, escapes, tables, destinations), damaged and
// hostile files, the shipped manuals, the layout's wrapping and indents, and its drawing.
#include "controls/rich_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "controls/control.h"
#include "controls/panel.h"
#include "controls/rich_text.h"
#include "controls/scroll_bar.h"
#include "controls/skin_form.h"
#include "controls/skin_richedit.h"
#include "platform/errors.h"
#include "tests/support/rich_text_fixture.h"

namespace {

// The paragraphs' texts, each ended by "|".
std::string Texts(const TRichDocument& document) {
  // The bar after each text makes paragraph ends visible, so an empty paragraph shows as "||" and
  // a document without paragraphs gives an empty string. A line break inside a paragraph stays a
  // "\n" and can't be mistaken for a paragraph end.
  std::string out;
  for (const TRichParagraph& paragraph : document.Paragraphs) out += paragraph.PlainText() + "|";
  return out;
}

// One input with the text expected of it. Both instantiations of RichTextReadText in this file
// build these, so a change here touches the plain cases and the hostile ones. What only names the
// case in messages.
struct TTextCase {
  const char* What;
  std::string Rtf;
  std::string Expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TTextCase. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.What; }

// The fixture adds nothing of its own; it exists so that the cases can be instantiated in two
// groups under different prefixes.
class RichTextReadText : public ::testing::TestWithParam<TTextCase> {};

// Compares text only, through Texts; the formatting has tests of its own further down.
TEST_P(RichTextReadText, GivesTheParagraphsShown) {
  EXPECT_EQ(Texts(Read(GetParam().Rtf)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextReadText,
    ::testing::Values(
        TTextCase{"par ends a paragraph, line breaks inside it", R"({\rtf1 a\line b\par c\par})",
                  "a\nb|c|"},
        TTextCase{"tab", R"({\rtf1 a\tab b\par})", "a\tb|"},
        TTextCase{"text after the last par is kept", R"({\rtf1 a\par b})", "a|b|"},
        TTextCase{"line ends in the file are not text", "{\\rtf1 a\r\nb\nc\\par}", "abc|"},
        TTextCase{"backslash before a line end is a par", "{\\rtf1 a\\\nb\\par}", "a|b|"},
        TTextCase{"Windows-1252 escapes", R"({\rtf1 \'e4\'f6\'fc\'df\'80\'96\par})",
                  "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xE2\x82\xAC\xE2\x80\x93|"},
        TTextCase{"bare high bytes are Windows-1252 too", "{\\rtf1 \xE4\\par}", "\xC3\xA4|"},
        TTextCase{"u with one fallback character", R"({\rtf1 \u8364?x\par})",
                  "\xE2\x82\xAC"
                  "x|"},
        TTextCase{"uc0 skips nothing", R"({\rtf1\uc0 \u8364?x\par})", "\xE2\x82\xAC?x|"},
        TTextCase{"uc2 skips an escape and a character", R"({\rtf1\uc2 \u8364\'80?x\par})",
                  "\xE2\x82\xAC"
                  "x|"},
        TTextCase{"uc is restored with its group", R"({\rtf1{\uc2 \u228??}\u228?y\par})",
                  "\xC3\xA4\xC3\xA4y|"},
        TTextCase{"a group end stops the skipping", R"({\rtf1\uc3 {\u228}x\par})", "\xC3\xA4x|"},
        TTextCase{"negative u and a surrogate pair", R"({\rtf1 \u-10179?\u-8694?\u-4?\par})",
                  "\xF0\x9F\x98\x8A\xEF\xBF\xBC|"},
        TTextCase{"escaped backslash and braces", R"({\rtf1 a\\b\{c\}d\par})", "a\\b{c}d|"},
        TTextCase{"control symbols", R"({\rtf1 a\~b\-c\_d\par})",
                  "a\xC2\xA0"
                  "bc-d|"},
        TTextCase{"named characters",
                  R"({\rtf1 \bullet\emdash\endash\lquote\rquote\ldblquote\rdblquote\par})",
                  "\xE2\x80\xA2\xE2\x80\x94\xE2\x80\x93\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C"
                  "\xE2\x80\x9D|"},
        TTextCase{"the space after a control word is its end", R"({\rtf1\b  x\b0 y\par})", " xy|"},
        TTextCase{"unknown words and symbols are skipped",
                  R"({\rtf1 a\foo b\bar-12 c\|d\zz99x\par})", "abcdx|"},
        TTextCase{"tables and known destinations are skipped",
                  R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;})"
                  R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
                  R"({\pict\wmetafile8 0123abcd}{\header H}{\footer F}Body\par})",
                  "Body|"},
        TTextCase{"starred destinations are skipped, known or not",
                  R"({\rtf1 a{\*\generator Gen;}b{\*\unknown {x}y}c\par})", "abc|"},
        TTextCase{"a field shows its result",
                  R"({\rtf1{\field{\*\fldinst HYPERLINK "u"})"
                  R"({\fldrslt Link}}\par})",
                  "Link|"},
        TTextCase{"bin bytes are data, even braces", R"({\rtf1 a\bin3 {}}b\par})", "ab|"},
        TTextCase{"plain text without the RTF header", "one\r\ntwo\n\nfour\xE4",
                  "one|two||four\xC3\xA4|"},
        TTextCase{"bytes after the document's end are ignored", R"({\rtf1 a\par}b\par c)", "a|"}));

// Each brace that changes the format starts a new run. "d" comes after the inner group, so it
// loses italic and underline but keeps the bold of the group it is still in; "e" is back to plain.
TEST(RichTextRead, GroupsRestoreTheCharacterFormat) {
  const TRichDocument document = Read(R"({\rtf1 a{\b b{\i\ul c}d}e\par})");
  ASSERT_EQ(document.Paragraphs.size(), 1u);
  const std::vector<TRichRun>& runs = document.Paragraphs[0].Runs;
  // The count must be settled before the loop, which uses the index of a run to read the five
  // expected rows.
  ASSERT_EQ(runs.size(), 5u);
  const std::vector<std::tuple<std::string, bool, bool, bool>> expected = {
      {"a", false, false, false},
      {"b", true, false, false},
      {"c", true, true, true},
      {"d", true, false, false},
      {"e", false, false, false}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const auto& [text, bold, italic, underline] = expected[i];
    EXPECT_EQ(runs[i].Text, text);
    EXPECT_EQ(runs[i].Format.Bold, bold) << text;
    EXPECT_EQ(runs[i].Format.Italic, italic) << text;
    EXPECT_EQ(runs[i].Format.Underline, underline) << text;
  }
}

TEST(RichTextRead, SwitchesAndPlainTurnFormattingOff) {
  const TRichDocument document =
      Read(R"({\rtf1\b\i\ul\fs40 a\b0\i0\ulnone b\b\i\ul\fs30 c\plain d\par})");
  const std::vector<TRichRun>& runs = document.Paragraphs.at(0).Runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].Format.Bold && runs[0].Format.Italic && runs[0].Format.Underline);
  EXPECT_FALSE(runs[1].Format.Bold || runs[1].Format.Italic || runs[1].Format.Underline);
  // No \fs stands between "a" and "b", so the size of 40 survives the switches that turn the
  // attributes off.
  EXPECT_EQ(runs[1].Format.SizeHalfPoints, 40);
  EXPECT_TRUE(runs[2].Format.Bold);
  // Comparing with a default format also proves that \plain drops the 30 half points set just
  // before.
  EXPECT_EQ(runs[3].Format, TRichCharFormat{});
}

// The letter before any \fs has the default of 24, and \fs0 returns to it. 1 and -8 are raised to
// the minimum and 99999 is lowered to the maximum. Neighbouring sizes differ throughout, so the
// six letters stay six runs.
TEST(RichTextRead, FontSizesAreHalfPointsWithinLimits) {
  const TRichDocument document = Read(R"({\rtf1 a\fs44 b\fs0 c\fs1 d\fs99999 e\fs-8 f\par})");
  const std::vector<TRichRun>& runs = document.Paragraphs.at(0).Runs;
  std::vector<int> sizes;
  for (const TRichRun& run : runs) sizes.push_back(run.Format.SizeHalfPoints);
  EXPECT_EQ(sizes, (std::vector<int>{24, 44, 24, kRtfMinHalfPoints, kRtfMaxHalfPoints,
                                     kRtfMinHalfPoints}));
}

// The table's first semicolon closes an empty entry 0, which stands for the automatic colour, so
// red is index 1 and blue index 2. \cf9 lies past the table and falls back to automatic, like
// \cf0.
TEST(RichTextRead, ColoursComeFromTheTableByIndex) {
  const TRichDocument document =
      Read(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red1\green2;})"
           R"(\cf1 r\cf2 b\cf3 p\cf0 a\cf9 x\par})");
  const std::vector<TRichRun>& runs = document.Paragraphs.at(0).Runs;
  ASSERT_EQ(runs.size(), 4u);  // "a" and "x" both have the automatic colour
  EXPECT_EQ(runs[0].Format.Color, Color32(255, 0, 0));
  EXPECT_EQ(runs[1].Format.Color, Color32(0, 0, 255));
  // The third entry names no \blue, and a missing part counts as 0.
  EXPECT_EQ(runs[2].Format.Color, Color32(1, 2, 0));
  EXPECT_EQ(runs[3].Format.Color, std::nullopt);
  // Neighbouring text with equal formats is joined into one run, which is why five letters give
  // four runs.
  EXPECT_EQ(runs[3].Text, "ax");
}

TEST(RichTextRead, FontsComeFromTheTableWithTheDefaultFont) {
  // The same two fonts in both shapes a font table can take: each in a group of its own, or all
  // listed in one group. In the first, the nested \falt name must not leak into "Courier New".
  for (const std::string table : {R"({\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fmodern )"
                                  R"(Courier New{\*\falt Courier};}})",
                                  R"({\fonttbl\f0\fswiss Arial;\f1 Courier New;})"}) {
    // "d" follows the closing brace of the group around "c", so it returns to the \f1 that was in
    // force before that group, not to the default font.
    const TRichDocument document =
        Read(R"({\rtf1\deff0)" + table + R"(a\f1 b{\f0 c}d\plain e\f7 f\par})");
    const std::vector<TRichRun>& runs = document.Paragraphs.at(0).Runs;
    std::vector<std::string> families;
    for (const TRichRun& run : runs) families.push_back(run.Format.FontFamily);
    // \plain goes back to the default font; \f7 is not in the table.
    EXPECT_EQ(families, (std::vector<std::string>{"Arial", "Courier New", "Arial", "Courier New",
                                                  "Arial", ""}))
        << table;
  }
}

// \par ends a paragraph but leaves its format in force, so "b" repeats all of the format of "a".
// Only \pard resets it, which the last two paragraphs check.
TEST(RichTextRead, ParagraphFormatHoldsUntilPard) {
  const TRichDocument document =
      Read(R"({\rtf1\pard\fi-300\li600\ri120\sb60\sa240\tx900\tx600\keepn\qc a\par b\par)"
           R"(\pard\qr c\par\pard d\par})");
  ASSERT_EQ(document.Paragraphs.size(), 4u);
  const TRichParaFormat& a = document.Paragraphs[0].Format;
  EXPECT_EQ(a.FirstIndent, -300);
  EXPECT_EQ(a.LeftIndent, 600);
  EXPECT_EQ(a.RightIndent, 120);
  EXPECT_EQ(a.SpaceBefore, 60);
  EXPECT_EQ(a.SpaceAfter, 240);
  // The stops stand in the file as 900, then 600; the reader hands them over in rising order.
  EXPECT_EQ(a.TabStops, (std::vector<int>{600, 900}));
  EXPECT_TRUE(a.KeepWithNext);
  EXPECT_EQ(a.Alignment, TRichAlignment::Centre);
  EXPECT_EQ(document.Paragraphs[1].Format, a);
  EXPECT_EQ(document.Paragraphs[2].Format.Alignment, TRichAlignment::Right);
  EXPECT_EQ(document.Paragraphs[2].Format.LeftIndent, 0);
  EXPECT_EQ(document.Paragraphs[3].Format, TRichParaFormat{});
}

// An empty paragraph has no run that could carry a size or weight, so MarkFormat holds them. The
// layout takes the height of the empty line from it, as LinesStackWithTheirParagraphSpacing
// checks.
TEST(RichTextRead, AnEmptyParagraphKeepsTheFormatOfItsMark) {
  const TRichDocument document = Read(R"({\rtf1\fs40\b\par})");
  ASSERT_EQ(document.Paragraphs.size(), 1u);
  EXPECT_TRUE(document.Paragraphs[0].Runs.empty());
  EXPECT_EQ(document.Paragraphs[0].MarkFormat.SizeHalfPoints, 40);
  EXPECT_TRUE(document.Paragraphs[0].MarkFormat.Bold);
}

TEST(RichTextRead, AppendedParagraphsFollowTheDocument) {
  TRichDocument document = Read(R"({\rtf1 a\par})");
  TRichCharFormat format;
  format.Bold = true;
  // An empty text still adds a paragraph, which gives the "||" in the expected text and puts the
  // next one at index 2.
  AppendPlainParagraph(document, "", format, {});
  TRichParaFormat centred;
  centred.Alignment = TRichAlignment::Centre;
  // The text goes in as Windows-1252, where E4 is one byte, and is stored as UTF-8, where it
  // becomes C3 A4.
  AppendPlainParagraph(document, "Sound \xE4:", format, centred);
  EXPECT_EQ(Texts(document), "a||Sound \xC3\xA4:|");
  EXPECT_TRUE(document.Paragraphs[2].Runs.at(0).Format.Bold);
  EXPECT_EQ(document.Paragraphs[2].Format.Alignment, TRichAlignment::Centre);
}

// ---- The shipped manuals.

class RichTextManual : public ::testing::TestWithParam<const char*> {};

TEST_P(RichTextManual, ReadsIntoFormattedParagraphs) {
  const std::string rtf = Manual(GetParam());
  ASSERT_FALSE(rtf.empty());
  const TRichDocument document = Read(rtf);
  EXPECT_GT(document.Paragraphs.size(), 60u);
  int headings = 0, bullets = 0;
  for (const TRichParagraph& paragraph : document.Paragraphs) {
    const std::string text = paragraph.PlainText();
    // No control word, brace or table entry leaks into the text.
    EXPECT_EQ(text.find_first_of("\\{}"), std::string::npos) << text;
    EXPECT_EQ(text.find("Arial"), std::string::npos) << text;
    // Headings are recognised by their looks alone: a first run in bold at 30 half points, which
    // is 15 point. A change to the manuals' heading style has to be followed here.
    if (!paragraph.Runs.empty() && paragraph.Runs[0].Format.Bold &&
        paragraph.Runs[0].Format.SizeHalfPoints == 30) {
      ++headings;
      EXPECT_EQ(paragraph.Runs[0].Format.Color, Color32(24, 70, 128)) << text;
      EXPECT_TRUE(paragraph.Format.KeepWithNext) << text;
    }
    // U+2022 and a tab open a list item. Its first line starts at 600 - 300 = 300 twips and the
    // following lines at 600, which leaves the bullet hanging to the left of the text.
    if (text.starts_with("\xE2\x80\xA2\t")) {
      ++bullets;
      EXPECT_EQ(paragraph.Format.LeftIndent, 600);
      EXPECT_EQ(paragraph.Format.FirstIndent, -300);
    }
    for (const TRichRun& run : paragraph.Runs) EXPECT_EQ(run.Format.FontFamily, "Arial");
  }
  // The checks on headings and bullets run only for paragraphs that were recognised, so without
  // these minimum counts they could pass by finding none.
  EXPECT_GT(headings, 5);
  EXPECT_GT(bullets, 10);
  EXPECT_EQ(document.Paragraphs[0].PlainText(), "Tessaline");
  EXPECT_EQ(document.Paragraphs[0].Format.Alignment, TRichAlignment::Centre);
}

INSTANTIATE_TEST_SUITE_P(Files, RichTextManual, ::testing::Values("manual.rtf", "manual1.rtf"));

TEST(RichTextManualGerman, HasItsUmlauts) {
  const std::string text = Texts(Read(Manual("manual1.rtf")));
  for (const char* umlaut : {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F"})
    EXPECT_NE(text.find(umlaut), std::string::npos) << umlaut;
  // The bar ties the match to a paragraph end, so the heading must close its paragraph and not
  // just occur somewhere in running text.
  EXPECT_NE(text.find("Das Ziel|"), std::string::npos);
  EXPECT_NE(text.find("Mahjong-Solit\xC3\xA4r \xE2\x80\x93 die Spielanleitung|"),
            std::string::npos);
}

// ---- Damaged and hostile input.

// Every cut of a clean file shows a beginning of what the whole file shows.
TEST(RichTextDamaged, ATruncatedManualShowsWhatCameBeforeTheCut) {
  const std::string rtf = Manual("manual1.rtf");
  const std::string whole = Texts(Read(rtf));
  // Steps of 37 bytes sample the file, so the cuts land at varied points: inside control words,
  // escapes, groups and plain text.
  for (std::size_t cut = 0; cut < rtf.size(); cut += 37) {
    // A cut between "\\fi-" and its digits leaves the "-" as text, as RTF's grammar says.
    if (cut > 0 && rtf[cut - 1] == '-') continue;
    std::string part = Texts(Read(std::string_view(rtf).substr(0, cut)));
    // A cut inside "Das Ziel" could give "Das Zi|", which the whole text doesn't start with.
    // Without the last bar, "Das Zi" is a proper beginning of it.
    if (!part.empty()) part.pop_back();  // the last paragraph may be unfinished
    ASSERT_TRUE(whole.starts_with(part)) << "cut at " << cut;
  }
  // An empty result is a beginning of any text, so the loop alone would accept a reader that gives
  // up on cut files. Half the file must yield more than a third of the text.
  std::string half = Texts(Read(std::string_view(rtf).substr(0, rtf.size() / 2)));
  EXPECT_GT(half.size(), whole.size() / 3);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, RichTextReadText,
    ::testing::Values(
        TTextCase{"groups left open", R"({\rtf1 a{\b b{{{c)", "abc|"},
        TTextCase{"stray closing braces end the document", R"({\rtf1 a{}}}b\par})", "a|"},
        TTextCase{"a file that is only its header", R"({\rtf1)", ""},
        TTextCase{"a 1000-digit parameter saturates",
                  R"({\rtf1 \fs)" + std::string(1000, '9') + R"( big\li-)" +
                      std::string(1000, '7') + " x\\u" + std::string(1000, '1') + "?y\\par}",
                  "bigxy|"},
        TTextCase{"bin with a huge count ends the file", R"({\rtf1 a\bin99999999999999 xyz\par})",
                  "a|"},
        TTextCase{"bin with a negative count skips nothing", R"({\rtf1 a\bin-5 b\par})", "ab|"},
        TTextCase{"a word longer than RTF allows is skipped",
                  R"({\rtf1 a\)" + std::string(5000, 'x') + R"( b\par})", "ab|"},
        TTextCase{"broken escapes", R"({\rtf1 a\'zzb\'4)", "ab|"},
        TTextCase{"a lone backslash at the end", R"({\rtf1 a\)", "a|"},
        TTextCase{"a surrogate without its pair", R"({\rtf1 \u-10179?x\u-8694?\par})",
                  "x\xEF\xBF\xBD|"}));

// At 100000 open groups a reader that made a nested call for each one could exhaust the stack. \b
// is set in the innermost group only, so the first closing brace already ends the bold and "
// after" is plain.
TEST(RichTextDamaged, DeepNestingKeepsItsTextAndFormatting) {
  constexpr int kDepth = 100000;
  const std::string rtf = "{\\rtf1 a" + std::string(kDepth, '{') + "\\b deep" +
                          std::string(kDepth, '}') + " after\\par}";
  const TRichDocument document = Read(rtf);
  EXPECT_EQ(Texts(document), "adeep after|");
  const std::vector<TRichRun>& runs = document.Paragraphs.at(0).Runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[1].Format.Bold);
  EXPECT_FALSE(runs[2].Format.Bold);
}

TEST(RichTextDamaged, LimitsCutWhatAHostileFileAsksFor) {
  // A huge font name, more fonts than the table holds, then more paragraphs and runs than a
  // document holds: each is cut at its limit and what came before is kept.
  std::string table = "{\\fonttbl{\\f0 " + std::string(100000, 'N') + ";}";
  // With \f0 the table asks for kRtfMaxFonts + 11 fonts. The entry used below, kRtfMaxFonts + 5,
  // therefore stands in the file but past what is kept, and its text gets an empty family name.
  for (std::size_t f = 1; f <= kRtfMaxFonts + 10; ++f)
    table += "{\\f" + std::to_string(f) + " F" + std::to_string(f) + ";}";
  table += "}";
  std::string paragraphs, runs;
  for (std::size_t k = 0; k < kRtfMaxParagraphs + 5; ++k) paragraphs += "p\\par ";
  // Bold switches on and off from letter to letter, because neighbours of equal format would be
  // joined and the limit on runs never reached.
  for (std::size_t k = 0; k < kRtfMaxRuns + 5; ++k) runs += k % 2 ? "\\b r" : "\\b0 r";
  const TRichDocument fonts =
      Read("{\\rtf1" + table + "\\f0 a\\f" + std::to_string(kRtfMaxFonts + 5) + " b}");
  ASSERT_EQ(fonts.Paragraphs.size(), 1u);
  EXPECT_EQ(fonts.Paragraphs[0].Runs.at(0).Format.FontFamily,
            std::string(kRtfMaxFontNameBytes, 'N'));
  EXPECT_EQ(fonts.Paragraphs[0].Runs.size(), 2u);
  EXPECT_EQ(fonts.Paragraphs[0].Runs.back().Format.FontFamily, "");
  EXPECT_EQ(Read("{\\rtf1 " + paragraphs + "}").Paragraphs.size(), kRtfMaxParagraphs);
  const TRichDocument many = Read("{\\rtf1 " + runs + "}");
  // The input holds no \par, so all its runs fall into a single paragraph.
  ASSERT_EQ(many.Paragraphs.size(), 1u);
  EXPECT_EQ(many.Paragraphs[0].Runs.size(), kRtfMaxRuns);
}

// Walks the text character by character: the lead byte gives the length, and the bytes after it
// must have the form 10xxxxxx. For E2 82 AC the lead gives 3, both followers match, and the walk
// goes on at index 3. Empty text is valid.
bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // 80 to BF can only continue a character, and C0 and C1 could only begin an overlong form of
    // an ASCII one.
    if (lead >= 0x80 && lead < 0xC2) return false;
    // Has to come before the loop below, which reads up to length - 1 bytes past the lead.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Whatever the bytes, the document keeps the reader's promises.
void ExpectWellFormed(const TRichDocument& document, const std::string& input) {
  // A failed ASSERT leaves only this function, not the test that called it, and it needs the void
  // return type. The input is added to each message so that a failing file can be rebuilt.
  for (const TRichParagraph& paragraph : document.Paragraphs) {
    const TRichParaFormat& format = paragraph.Format;
    ASSERT_LE(format.TabStops.size(), static_cast<std::size_t>(kRtfMaxTabStops)) << input;
    ASSERT_TRUE(std::is_sorted(format.TabStops.begin(), format.TabStops.end())) << input;
    for (const TRichRun& run : paragraph.Runs) {
      // A paragraph without text has no runs at all, so a run with empty text would break what the
      // layout and the tests rely on.
      ASSERT_FALSE(run.Text.empty()) << input;
      ASSERT_TRUE(ValidUtf8(run.Text)) << input;
      ASSERT_GE(run.Format.SizeHalfPoints, kRtfMinHalfPoints) << input;
      ASSERT_LE(run.Format.SizeHalfPoints, kRtfMaxHalfPoints) << input;
    }
  }
}

TEST(RichTextDamaged, RandomBytesAndTokensNeverBreakTheReader) {
  const std::vector<std::string> tokens = {
      "{",     "}",      "\\",     "\\'",      "\\'e4",  "\\u",        "\\uc",        "\\bin",
      "\\par", "\\line", "\\tab",  "\\b",      "\\fs",   "\\cf",       "\\f",         "\\li",
      "\\fi",  "\\tx",   "\\pard", "\\plain",  "\\*",    "{\\fonttbl", "{\\colortbl", "\\red",
      ";",     "-",      "9",      "99999",    "0",      " ",          "a",           "\xE4",
      "\r\n",  "\\~",    "\\-",    "\\bullet", "\\deff", "{\\pict",    "\\qc"};
  // The fixed seed repeats the same inputs with the same standard library, so a failure can be
  // reproduced.
  std::mt19937 random(20240607);
  for (int round = 0; round < 3000; ++round) {
    std::string input = "{\\rtf1 ";
    const int length = std::uniform_int_distribution<int>(0, 200)(random);
    for (int i = 0; i < length; ++i) {
      // About one step in four adds a raw byte; the others add a token, which keeps enough valid
      // RTF in the mix to get past the header.
      if (random() % 4 == 0)
        input += static_cast<char>(random() % 256);
      else
        input += tokens[random() % tokens.size()];
    }
    const TRichDocument document = Read(input);
    ExpectWellFormed(document, input);
    const int width = 50 + static_cast<int>(random() % 100);
    const TRichLayout layout = LayoutRichText(document, width, TFont{});
    // The layout must hold for damaged documents too: each line starts at or below the bottom of
    // the one before, so lines never overlap.
    for (std::size_t i = 1; i < layout.Lines.size(); ++i)
      ASSERT_GE(layout.Lines[i].Top, layout.Lines[i - 1].Top + layout.Lines[i - 1].Height) << input;
  }
}

// ---- Layout.

std::string LineText(const TRichLine& line) {
  // Pieces hold Windows-1252, not the UTF-8 of the document, so expected texts for the layout are
  // written with single bytes such as \xFC.
  std::string text;
  for (const TRichPiece& piece : line.Pieces) text += piece.Text;
  return text;
}

// Serves as input and as expected output: its bare high bytes are read as Windows-1252, and the
// layout hands back the same encoding. \xFC is split from "bereinander" because "b" and "e" are
// hex digits. Words are one space apart, so joining the lines with single spaces can restore it.
const std::string kLongParagraph =
    "Die Steine liegen in mehreren Schichten \xFC"
    "bereinander, aufgebaut nach einem Layout wie "
    "dem traditionellen mit 144 Steinen. Sie r\xE4umen sie paarweise ab. Ist das letzte Paar "
    "verschwunden, haben Sie das Spiel gel\xF6st.";

class RichTextWrap : public ::testing::TestWithParam<int> {};

TEST_P(RichTextWrap, LinesFitTheWidthAndKeepEveryWord) {
  const int width = GetParam();
  const TRichDocument document = Document("\\fs22 " + kLongParagraph + "\\par");
  const TRichLayout layout = LayoutRichText(document, width, TFont{});
  ASSERT_GT(layout.Lines.size(), 1u);
  std::string joined;
  for (const TRichLine& line : layout.Lines) {
    // One font and no tabs, so a line never needs more than one piece.
    ASSERT_EQ(line.Pieces.size(), 1u);
    const TRichPiece& piece = line.Pieces[0];
    EXPECT_EQ(piece.X, 0);
    EXPECT_LE(piece.X + piece.Width, width) << piece.Text;
    EXPECT_FALSE(piece.Text.ends_with(" ")) << piece.Text;
    // The space at a break belongs to neither line, so one is put back between them; a lost,
    // doubled or split word would then show in the comparison.
    joined += (joined.empty() ? "" : " ") + piece.Text;
  }
  EXPECT_EQ(joined, kLongParagraph);
  // Each line is full: its next word would not have fitted.
  for (std::size_t i = 0; i + 1 < layout.Lines.size(); ++i) {
    // If the next line is a single word, find gives npos and substr takes the whole line.
    const std::string next = LineText(layout.Lines[i + 1]);
    const std::string longer = LineText(layout.Lines[i]) + " " + next.substr(0, next.find(' '));
    // Within the rounding of words measured one by one.
    EXPECT_GT(TextWidth(layout.Lines[i].Pieces[0].Font, longer), width - 2) << longer;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, RichTextWrap, ::testing::Values(120, 200, 333, 450));

TEST(RichTextLayout, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
  const std::string word(200, 'W');
  const TRichLayout layout = LayoutRichText(Document("x " + word + "\\par"), 100, TFont{});
  ASSERT_GT(layout.Lines.size(), 2u);
  // The long word starts on a line of its own instead of filling the rest of the first one.
  EXPECT_EQ(LineText(layout.Lines[0]), "x");
  std::string joined;
  for (std::size_t i = 1; i < layout.Lines.size(); ++i) {
    joined += LineText(layout.Lines[i]);
    EXPECT_LE(layout.Lines[i].Pieces.back().X + layout.Lines[i].Pieces.back().Width, 100);
  }
  // The broken lines are joined without a separator, so they must give back exactly the 200
  // letters.
  EXPECT_EQ(joined, word);
}

TEST(RichTextLayout, IndentsTabsAndAlignmentPlaceThePieces) {
  // 600 twips are 40 pixels, 300 are 20.
  const TRichLayout layout = LayoutRichText(
      Document(R"(\pard\fi-300\li600\tx600 \'95\tab item\par\pard\qc mid\par\pard\qr end\par)"
               R"(\pard\li1500 in\tab t\par)"),
      300, TFont{});
  ASSERT_EQ(layout.Lines.size(), 4u);
  // The first line starts at 600 - 300 twips, which is pixel 20, and the tab carries the text to
  // the stop at 600, pixel 40, in line with the left indent.
  const TRichLine& bullet = layout.Lines[0];
  ASSERT_EQ(bullet.Pieces.size(), 2u);
  EXPECT_EQ(bullet.Pieces[0].X, 20);
  EXPECT_EQ(bullet.Pieces[1].X, 40);
  const TRichPiece& mid = layout.Lines[1].Pieces.at(0);
  // Centring an odd width can be half a pixel off, hence the tolerance of 1.
  EXPECT_NEAR(mid.X + mid.Width / 2.0, 150, 1);
  const TRichPiece& end = layout.Lines[2].Pieces.at(0);
  EXPECT_EQ(end.X + end.Width, 300);
  // Without a tab stop of their own, tabs go to the next half inch (48 pixels).
  ASSERT_EQ(layout.Lines[3].Pieces.size(), 2u);
  // 1500 twips are 100 pixels. The half-inch stops lie at 48, 96 and 144 from the margin, not from
  // the indent, so the tab after "in" goes to 144.
  EXPECT_EQ(layout.Lines[3].Pieces[0].X, 100);
  EXPECT_EQ(layout.Lines[3].Pieces[1].X, 144);
}

TEST(RichTextLayout, LinesStackWithTheirParagraphSpacing) {
  // \sb300 is 20 pixels, \sa150 10.
  const TRichLayout layout = LayoutRichText(
      Document(R"(\fs22 one\line two\par\pard\sb300\sa150 three\par\pard\par\fs60 \par)"), 300,
      TFont{});
  ASSERT_EQ(layout.Lines.size(), 5u);
  const TFont small{"Arial", HalfPointsToPixels(22)};
  const TFont big{"Arial", HalfPointsToPixels(60)};
  const int h = LineHeight(small);
  std::vector<int> tops;
  for (const TRichLine& line : layout.Lines) tops.push_back(line.Top);
  // \line adds no spacing, so "two" is at h. The 20 pixels come before "three" and the 10 after
  // it: 2h + 20, then 2h + 20 + h + 10 = 3h + 30. \pard drops both spacings for the empty
  // paragraphs.
  EXPECT_EQ(tops, (std::vector<int>{0, h, 2 * h + 20, 3 * h + 30, 4 * h + 30}));
  // The empty paragraphs are as high as the font of their mark.
  EXPECT_EQ(layout.Lines[3].Height, h);
  EXPECT_EQ(layout.Lines[4].Height, LineHeight(big));
  EXPECT_EQ(layout.Height, 4 * h + 30 + LineHeight(big));
}

TEST(RichTextLayout, FontsFollowTheDocumentAndTheDefaults) {
  TFont defaults{"Arial", 13};
  defaults.Color = Color32(9, 9, 9);
  const TRichLayout layout =
      LayoutRichText(Read(R"({\rtf1{\fonttbl{\f0 Courier New;}}{\colortbl;\red200\green0\blue0;})"
                          R"(\fs30 a{\f0\b\cf1 b}\par})"),
                     300, defaults);
  const std::vector<TRichPiece>& pieces = layout.Lines.at(0).Pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].Font.Name, "Arial");
  // \fs30 is 15 point, or 20 pixels at 96 dpi, and overrides the default height of 13. Name and
  // colour do come from the defaults, as the document sets neither for "a".
  EXPECT_EQ(pieces[0].Font.Height, 20);
  EXPECT_EQ(pieces[0].Font.Color, Color32(9, 9, 9));
  EXPECT_EQ(pieces[1].Font.Name, "Courier New");
  EXPECT_TRUE(pieces[1].Font.Bold);
  EXPECT_EQ(pieces[1].Font.Color, Color32(200, 0, 0));
  EXPECT_EQ(pieces[1].X, pieces[0].Width);
}

TEST(RichTextLayout, AFewDistinctFontsAtMostTheRestInTheDefault) {
  std::string rtf = "{\\rtf1 ";
  for (int k = 0; k < 40; ++k)
    rtf += "\\fs" + std::to_string(20 + 2 * k) + " w" + std::to_string(k) + " ";
  TFont font;
  font.Height = 13;
  const TRichLayout layout = LayoutRichText(Read(rtf + "}"), 4000, font);
  std::vector<int> heights;
  for (const TRichLine& line : layout.Lines)
    for (const TRichPiece& piece : line.Pieces) heights.push_back(piece.Font.Height);
  ASSERT_FALSE(heights.empty());
  // Must be read before the sort, while the last entry still belongs to the last word.
  EXPECT_EQ(heights.back(), 13);  // the last word's size is past the limit: the default's
  std::sort(heights.begin(), heights.end());
  // unique removes only equal neighbours, so it depends on the sort before it. The extra one in
  // the limit is the default font.
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  EXPECT_LE(heights.size(), kRichMaxLayoutFonts + 1);
}

TEST(RichTextLayout, CharactersOutsideTheCodePageShowAsQuestionMarks) {
  const TRichLayout layout = LayoutRichText(Read(R"({\rtf1 a\u1103?\u8364?b\par})"), 300, TFont{});
  EXPECT_EQ(LineText(layout.Lines.at(0)),
            "a?\x80"
            "b");
}

// ---- Drawing.

TEST(RichTextDraw, AScrolledWindowEqualsTheSameRowsOfAFullDrawing) {
  const TRichLayout layout = LayoutRichText(Read(Manual("manual1.rtf")), 300, TFont{});
  const TColor32 paper = Color32(255, 255, 255);
  TBitmap32 full(300, 400), window(300, 100);
  full.Clear(paper);
  window.Clear(paper);
  DrawRichText(full, {0, 0}, full.BoundsRect(), layout, 0);
  DrawRichText(window, {0, 0}, window.BoundsRect(), layout, 150);
  // Two blank bitmaps would also be equal, so the window must first show text in more than 40 of
  // its 100 rows.
  EXPECT_GT(InkedRows(window, paper), 40);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      ASSERT_EQ(window.Pixel(x, y), full.Pixel(x, y + 150)) << x << "," << y;
}

TEST(RichTextDraw, NothingOutsideTheClipChanges) {
  const TRichLayout layout = LayoutRichText(Read(Manual("manual.rtf")), 300, TFont{});
  const TColor32 paper = Color32(255, 255, 255);
  TBitmap32 bitmap(300, 200);
  bitmap.Clear(paper);
  const TRect clip{10, 20, 290, 120};
  DrawRichText(bitmap, {0, 0}, clip, layout, 0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 300; ++x) {
      // Right and Bottom are the first column and row outside the clip. The layout is drawn from
      // the bitmap's corner, so text that ignored the clip would mark the margins around it.
      if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) {
        ASSERT_EQ(bitmap.Pixel(x, y), paper) << x << "," << y;
      }
    }
  }
  EXPECT_GT(InkedRows(bitmap, paper), 30);
}

}  // namespace
