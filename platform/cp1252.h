// Names and texts are Windows-1252 bytes inside the program; these convert at the edges (file
// names on disk, text rendering) and compare names the way the data folder does: ASCII letters
// without regard to case, every other byte exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// The UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t cp);

// nullopt when the text is not valid UTF-8 or holds a character Windows-1252 cannot store.
std::optional<std::string> Utf8ToCp1252(std::string_view text);
// Character by character: each one the code page cannot store, and each broken sequence, becomes
// `missing` (which may be empty).
std::string Utf8ToCp1252Each(std::string_view text, std::string_view missing);

char AsciiUpper(char c);
std::string AsciiUpperCase(std::string_view text);
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
// Ordering of AsciiEqualNoCase: compares the upper-cased bytes as unsigned values.
bool AsciiLessNoCase(std::string_view a, std::string_view b);
