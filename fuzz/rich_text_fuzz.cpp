// The rich-text reader and its layout at the manual's width.
#include <string_view>

#include "controls/rich_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TRichDocument document = ReadRichText(bytes, TRichCharFormat{});
  TFont font;
  LayoutRichText(document, 400, font);
  return 0;
}
