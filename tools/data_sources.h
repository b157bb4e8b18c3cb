// The kinds of source in the data tree: each owns one folder of data/ and turns what it finds
// there into data files. A new generator (pictures, sounds) is one more row of SourceKinds().
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

// A source that cannot be built; the message names the source file (and line, for texts).
class EDataBuildError : public EPlatformError {
 public:
  using EPlatformError::EPlatformError;
};

// One data file to be stored: its data-file name (Windows-1252, backslashes), its plain bytes
// and the source it came from.
struct TDataProduct {
  std::string Name;
  std::vector<std::uint8_t> Plain;
  std::filesystem::path Source;
};

using TProduceFn = void (*)(const std::filesystem::path& folder,
                            std::vector<TDataProduct>& products);

struct TSourceKind {
  std::string_view Folder;  // below the data source root
  TProduceFn Produce;
};

const std::vector<TSourceKind>& SourceKinds();

// The regular files below `folder`, sorted, leaving out hidden ones (editor and backup files);
// none when the folder does not exist.
std::vector<std::filesystem::path> SourceFiles(const std::filesystem::path& folder);

// Whether a data file with this extension is line text, written in UTF-8 in the sources and
// stored in Windows-1252 with CR LF line ends.
bool IsLineTextName(std::string_view name);

// The Windows-1252 content of a UTF-8 line text, each line ended by CR LF; EDataBuildError
// naming `source` and the line when a line is not UTF-8 or holds a character Windows-1252
// cannot store.
std::vector<std::uint8_t> LineTextToCp1252(std::string_view text,
                                           const std::filesystem::path& source);
