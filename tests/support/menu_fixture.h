// Shared fixture of the menu tests: a temporary data folder into which a test writes its menu
// scripts, pictures and texts as the data build would store them.
#pragma once

#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/string_list.h"
#include "render/assets.h"
#include "tests/support/picture_fixture.h"

class MenuFolderTest : public PictureFolderTest {
 protected:
  // A scrambled list file under its data-file name (Windows-1252 lines).
  static void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
    TStringList list;
    list.Lines = lines;
    SaveScrambledList(name, DataFileSeed, list);
  }
};
