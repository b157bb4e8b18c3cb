// Shared by the printing tests: whole files read as bytes, the shipped manual read as a document,
// and a fixture with its own temporary folder that reads a PDF's text back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "controls/rich_text.h"
#include "tests/support/test_folder.h"

#ifndef TESSALINE_SOURCE_DIR
#error "TESSALINE_SOURCE_DIR must name the source tree"
#endif

namespace {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline TRichDocument Manual(const std::string& file) {
  const std::string rtf =
      ReadBytes(std::filesystem::path(TESSALINE_SOURCE_DIR) / "data" / "files" / "Info" / file);
  EXPECT_FALSE(rtf.empty()) << file;
  return ReadRichText(rtf, TRichCharFormat{});
}

class PrintFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Folder = FreshTestFolder("tessaline-printtest"); }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  // The text pdftotext reads from the PDF (UTF-8, blanks and line ends folded to one blank), or
  // nullopt when the tool is missing.
  std::optional<std::string> PdfText(const std::string& bytes) const {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
    const std::filesystem::path pdf = Folder / "text.pdf", txt = Folder / "text.txt";
    std::ofstream(pdf, std::ios::binary) << bytes;
    const std::string command =
        "pdftotext -enc UTF-8 '" + pdf.string() + "' '" + txt.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string folded;
    for (const char c : ReadBytes(txt)) {
      const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\r';
      if (!blank) {
        folded += c;
      } else if (!folded.empty() && folded.back() != ' ') {
        folded += ' ';
      }
    }
    return folded;
  }

  std::filesystem::path Folder;
};

}  // namespace
