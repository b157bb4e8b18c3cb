// The completeness check: the installation list names every file the game cannot start without.
#include "shell/u_CheckSystem2D.h"

#include <string>
#include <string_view>
#include <utility>

#include "datafiles/u_Encrypt.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

namespace {

constexpr std::string_view kFileList = "FILELIST.TXT";
// What a count line that is not a number reads as: no list is that long.
constexpr long long kNoCount = 999999;

long long CountLine(const std::string& line) {
  try {
    return ParseDecimal(line, "file count");
  } catch (const EConvertError&) {
    return kNoCount;
  }
}

// A listed name that would leave the data folder cannot be a file of the installation.
bool ListedFileExists(const std::string& name) {
  try {
    return DataFileExists(name);
  } catch (const EDataNameError&) {
    return false;
  }
}

}  // namespace

std::string FileListFault() {
  const std::string where = std::string(kFileList) + ", line ";
  if (!DataFileExists(kFileList)) return std::string(kFileList) + ": the file is missing";
  TStringList list;
  LoadScrambledList(kFileList, DataFileSeed, list);
  if (list.Count() == 0) return std::string(kFileList) + ": the file is empty";
  std::string fault;
  const auto note = [&fault](std::string text) {
    if (fault.empty()) fault = std::move(text);
  };
  if (CountLine(list.Lines.front()) != static_cast<long long>(list.Count()) - 1) {
    note(where + "1: the count '" + list.Lines.front().substr(0, 20) + "' is not the " +
         std::to_string(list.Count() - 1) + " files listed");
  }
  for (std::size_t k = 1; k < list.Count(); ++k) {
    if (!ListedFileExists(list.Lines[k])) {
      note(where + std::to_string(k + 1) + ": '" + list.Lines[k].substr(0, 80) + "' is missing");
    }
  }
  return fault;
}

bool CheckFileList() { return FileListFault().empty(); }
