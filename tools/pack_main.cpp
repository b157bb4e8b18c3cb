// The modder's pack tool: the key of a data-file name, unpacking and packing single data files,
// and converting layouts between ".lyb" files and their text form.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/u_Encrypt.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/errors.h"
#include "tools/layout_text.h"

namespace {

// The command line is matched against a table of commands, and the one found runs with the
// arguments that follow its words. Commands that touch data files set the data folder first, then
// turn the name into the program's encoding, and only then load or store. Content travels through
// standard input and output, while failures are thrown as exceptions that main prints to standard
// error. The exit code is 0 for success or help, 1 for a failed command and 2 for a command line
// that fits no command.
constexpr std::string_view kUsage =
    "usage:\n"
    "  tessaline-pack key NAME                  print the key of a data-file name\n"
    "  tessaline-pack unpack DATAS NAME         write the plain content of a data file to stdout\n"
    "  tessaline-pack pack DATAS NAME           store stdin scrambled as a data file\n"
    "  tessaline-pack layout decode DATAS NAME  print \"LAYOUTS\\NAME.lyb\" as text\n"
    "  tessaline-pack layout encode DATAS NAME  store the layout text on stdin as "
    "\"LAYOUTS\\NAME.lyb\"\n"
    "DATAS is the data folder; NAME is relative to it, with backslashes, letter case ignored.\n"
    "The layout text form is described in docs/layout-format.md.\n";

using TOperands = std::vector<std::string_view>;

// Names inside the program are Windows-1252; the command line is UTF-8.
std::string ProgramName(std::string_view argument) {
  const std::optional<std::string> name = Utf8ToCp1252(argument);
  if (!name)
    throw EDataNameError("data file name '" + std::string(argument) +
                         "' is refused: it is not UTF-8 text that Windows-1252 can hold");
  return *name;
}

void UseDataFolder(std::string_view folder) {
  std::error_code error;
  // The overload with an error code does not throw on an unreadable path; it returns false, so
  // that case ends in the same message as a missing folder.
  if (!std::filesystem::is_directory(folder, error))
    throw EFileOpenError("data folder '" + std::string(folder) + "' is not a folder");
  SetDataFolder(folder);
}

// Turns a bare name such as "turtle" into "LAYOUTS\turtle.lyb". Either kind of slash is refused,
// so the name cannot point into another folder.
std::string LayoutFileName(std::string_view argument) {
  const std::string name = ProgramName(argument);
  if (name.empty() || name.find_first_of("\\/") != std::string::npos)
    throw EDataNameError("layout name '" + std::string(argument) +
                         "' is refused: a layout name is a file name without folder or extension");
  return "LAYOUTS\\" + name + ".lyb";
}

std::vector<std::uint8_t> ReadStandardInput() {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  // A read of 0 bytes means either the end of the input or an error, so ferror has to be asked
  // after the loop.
  while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(stdin)) throw EFileOpenError("cannot read standard input");
  return bytes;
}

void WriteStandardOutput(const void* bytes, std::size_t count) {
  // The flush is part of the check because fwrite may only fill a buffer; a full disk can show up
  // as late as the flush.
  if (std::fwrite(bytes, 1, count, stdout) != count || std::fflush(stdout) != 0)
    throw EFileCreateError("cannot write standard output");
}

// Refuses a bad name before standard input is read, so that the tool does not wait for input
// that it would then throw away.
void CheckWritableName(const std::string& name) { ResolveDataName(name); }

TMemoryStream LoadPlain(const std::string& name) {
  // Names are in Windows-1252 inside the program, so they are converted back to UTF-8 for
  // messages.
  if (!DataFileExists(name))
    throw EFileOpenError("cannot open file '" + Cp1252ToUtf8(name) + "': no such data file");
  TMemoryStream plain;
  LoadScrambledIntoStream(name, DataFileSeed, plain);
  return plain;
}

// Needs no data folder: the key is computed from the name and the seed alone.
void Key(const TOperands& operands) {
  const std::string line = std::to_string(NameKey(ProgramName(operands[0]), DataFileSeed)) + "\n";
  WriteStandardOutput(line.data(), line.size());
}

void Unpack(const TOperands& operands) {
  // The folder must be set before the name is looked up.
  UseDataFolder(operands[0]);
  const TMemoryStream plain = LoadPlain(ProgramName(operands[1]));
  WriteStandardOutput(plain.Bytes.data(), plain.Size());
}

void Pack(const TOperands& operands) {
  UseDataFolder(operands[0]);
  const std::string name = ProgramName(operands[1]);
  CheckWritableName(name);
  TMemoryStream content(ReadStandardInput());
  SaveScrambledStream(name, DataFileSeed, content);
}

void LayoutDecode(const TOperands& operands) {
  UseDataFolder(operands[0]);
  const std::string name = LayoutFileName(operands[1]);
  // The whole text is built before any of it is written, so a layout that fails to parse or draw
  // leaves standard output empty.
  const std::string text = LayoutToText(ParseLayoutFile(LoadPlain(name), Cp1252ToUtf8(name)));
  WriteStandardOutput(text.data(), text.size());
}

void LayoutEncode(const TOperands& operands) {
  UseDataFolder(operands[0]);
  const std::string name = LayoutFileName(operands[1]);
  CheckWritableName(name);
  const std::vector<std::uint8_t> input = ReadStandardInput();
  TLayoutFile layout;
  try {
    layout =
        LayoutFromText(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
  } catch (const ELayoutError& error) {
    // Adds the file name in front of the parser's message, which keeps its line number.
    // ELayoutTextError derives from ELayoutError and is caught here too; other exceptions go on to
    // main.
    throw ELayoutError("layout text for '" + Cp1252ToUtf8(name) + "' is refused: " + error.what());
  }
  // Reached only when the text was accepted, so refused text never gets as far as the save.
  TMemoryStream plain = EncodeLayoutFile(layout);
  SaveScrambledStream(name, DataFileSeed, plain);
}

// Words must match the first arguments exactly, and Operands is the number of arguments that must
// follow them.
struct TCommand {
  std::vector<std::string_view> Words;
  std::size_t Operands;
  void (*Run)(const TOperands&);
};

const std::vector<TCommand>& Commands() {
  // The table is built on first use and lives until the program ends, so the pointers FindCommand
  // returns stay valid.
  static const std::vector<TCommand> commands = {
      {{"key"}, 1, Key},
      {{"unpack"}, 2, Unpack},
      {{"pack"}, 2, Pack},
      {{"layout", "decode"}, 2, LayoutDecode},
      {{"layout", "encode"}, 2, LayoutEncode},
  };
  return commands;
}

const TCommand* FindCommand(const std::vector<std::string_view>& args) {
  for (const TCommand& command : Commands()) {
    // The total must match exactly: "layout decode DATAS NAME" has 2 + 2 = 4 arguments. Testing it
    // first also keeps the comparison below from reading past the end of args.
    if (args.size() != command.Words.size() + command.Operands) continue;
    if (std::equal(command.Words.begin(), command.Words.end(), args.begin())) return &command;
  }
  return nullptr;
}

bool AsksForHelp(const std::vector<std::string_view>& args) {
  return args.size() == 1 && (args[0] == "help" || args[0] == "-h" || args[0] == "--help");
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program's own name. The views point into argv, which lasts as long as main runs.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (AsksForHelp(args)) {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }
  const TCommand* command = FindCommand(args);
  if (!command) {
    std::fputs(kUsage.data(), stderr);
    return 2;
  }
  try {
    // FindCommand has matched the count, so a command can index its operands without checking how
    // many there are.
    command->Run(TOperands(args.begin() + static_cast<long>(command->Words.size()), args.end()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tessaline-pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
