// Tests of the installation check against the installation list.
#include "shell/u_CheckSystem2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/data_folder.h"
#include "platform/string_list.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes installation lists for the test and checks the verdict of CheckFileList together with the
// text of FileListFault. The first line of a list holds a count, and each further line names a
// file of the data folder. The parameterised fixture creates four small files and then tries one
// list for each case; a separate test leaves the list out. The tests read the fault after running
// the check. WriteList stores the lines in the scrambled form with DataFileSeed.
void WriteList(const std::string& name, const std::vector<std::string>& lines) {
  TStringList list;
  list.Lines = lines;
  SaveScrambledList(name, DataFileSeed, list);
}

// ---- The installation list.

struct TFileListCase {
  const char* What;
  std::vector<std::string> Lines;
  std::string Fault;  // empty when the check succeeds
};

class ShellFileList : public ::testing::TestWithParam<TFileListCase> {
 protected:
  void SetUp() override {
    FFolder = MakeTempFolder("shell-filelist");
    SetDataFolder(FFolder);
    for (const char* name : {"Sounds\\a.Q7V", "Sounds\\b.Q7V", "TileSets\\c.crd", "d.txt"}) {
      WriteDataFile(name, {1, 2, 3});
    }
  }
  void TearDown() override { fs::remove_all(FFolder); }

  fs::path FFolder;
};

TEST_P(ShellFileList, ChecksCountAndEveryListedFile) {
  WriteList("FILELIST.TXT", GetParam().Lines);
  // An empty Fault stands for success, so this one field decides both expectations.
  EXPECT_EQ(CheckFileList(), GetParam().Fault.empty()) << GetParam().What;
  EXPECT_EQ(FileListFault(), GetParam().Fault) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellFileList,
    ::testing::Values(
        TFileListCase{"all four listed and present",
                      {"4", "Sounds\\a.Q7V", "sounds\\B.q7v", "TileSets\\c.crd", "d.txt"},
                      ""},
        TFileListCase{"count 3 with 4 files",
                      {"3", "Sounds\\a.Q7V", "Sounds\\b.Q7V", "TileSets\\c.crd", "d.txt"},
                      "FILELIST.TXT, line 1: the count '3' is not the 4 files listed"},
        TFileListCase{"count 5 with 4 files",
                      {"5", "Sounds\\a.Q7V", "Sounds\\b.Q7V", "TileSets\\c.crd", "d.txt"},
                      "FILELIST.TXT, line 1: the count '5' is not the 4 files listed"},
        TFileListCase{"count not a number",
                      {"four", "Sounds\\a.Q7V"},
                      "FILELIST.TXT, line 1: the count 'four' is not the 1 files listed"},
        TFileListCase{"count line alone", {"0"}, ""},
        TFileListCase{"empty list", {}, "FILELIST.TXT: the file is empty"},
        TFileListCase{"a missing file",
                      {"2", "Sounds\\a.Q7V", "Sounds\\gone.Q7V"},
                      "FILELIST.TXT, line 3: 'Sounds\\gone.Q7V' is missing"},
        TFileListCase{
            "a folder is no file", {"1", "Sounds"}, "FILELIST.TXT, line 2: 'Sounds' is missing"},
        TFileListCase{"a name leaving the folder",
                      {"1", "..\\d.txt"},
                      "FILELIST.TXT, line 2: '..\\d.txt' is missing"}));

// Makes its own folder, as the parameterised test writes a list each time. A missing list and an
// empty one have different fault texts.
TEST(ShellFileListMissing, FailsWithoutTheList) {
  const fs::path folder = MakeTempFolder("shell-nolist");
  SetDataFolder(folder);
  EXPECT_FALSE(CheckFileList());
  EXPECT_EQ(FileListFault(), "FILELIST.TXT: the file is missing");
  fs::remove_all(folder);
}

}  // namespace
