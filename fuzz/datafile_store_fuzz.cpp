// The scrambled store and the resolver: the first line is a data-file name from a hostile file,
// the rest the stored bytes of a file.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/string_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = std::find(data, data + size, '\n');
  const std::string name(data, end);
  fuzz::Expecting([&] {
    const std::filesystem::path path = ResolveDataName(name).lexically_normal();
    const std::string inside = DataFolder().lexically_normal().string() + "/";
    // A name that the resolver lets through must stay inside the data folder.
    if (path.string().rfind(inside, 0) != 0) std::abort();
  });
  const std::size_t rest = end == data + size ? 0 : size - static_cast<std::size_t>(end - data) - 1;
  WriteDataFile("Fuzz\\stored.bin", fuzz::Bytes(end + (rest ? 1 : 0), rest));
  fuzz::Expecting([] {
    TStringList list;
    LoadScrambledList("Fuzz\\stored.bin", DataFileSeed, list);
    LoadScrambledStream("Fuzz\\stored.bin", DataFileSeed);
  });
  return 0;
}
