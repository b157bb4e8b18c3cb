// The language text table (start-up texts, then the game texts), the information text of the
// information page and the manual shown there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Fills the one text table (line k of its file is text k) from "Langs\SPLASH<n>.txt" (startup)
// or "Langs\GAME<n>.txt", falling back to the file without the language number; EFileOpenError
// when the fallback is missing too.
void LoadTexts(bool startup);

// Text k, counted from 0; EListIndexError beyond the end of the table.
const std::string& TextLine(std::size_t k);

// base + LanguageNumber + extension when that file exists, else base + extension
// ("Langs\GAME" and ".txt" give "Langs\GAME1.txt" or "Langs\GAME.txt").
std::string LanguageFileName(std::string_view base, std::string_view extension);

// The information text with its closing line and the version, lines joined with CR LF.
std::string InfoText();
// Label1 := InfoText().
void ShowInfoText();

// The manual at path into RichEdit1 as rich text, followed by the sound system's credit.
void LoadManual(const std::string& path);
