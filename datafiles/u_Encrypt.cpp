// Name-keyed byte scrambler and the load and save operations of the data files.
#include "datafiles/u_Encrypt.h"

#include "platform/checked.h"
#include "platform/cp1252.h"
#include "platform/data_folder.h"
#include "platform/random.h"

// Shifts the bytes of a data file by a keystream started from its name and a seed. Loading reads
// the file and then unscrambles it in memory; saving scrambles and then writes. Both sides must
// use the same name and seed, or the bytes do not come back.
std::int32_t NameKey(std::string_view name, std::int32_t base) {
  if (base == 0) return 0;
  long long sum = 0;
  long long weight = 1;
  // The weight makes the order of letters count: "AB" sums to 1*65 + 2*66 = 197, "BA" to 196.
  for (char c : name) sum += weight++ * static_cast<unsigned char>(AsciiUpper(c));
  return Checked<std::int32_t>(static_cast<long long>(base) - sum, "data file key");
}

void ScrambleStream(TMemoryStream& buffer, int direction, std::int32_t key) {
  if (key == 0) return;
  buffer.Position = 0;
  auto state = static_cast<std::uint32_t>(key);
  for (std::uint8_t& byte : buffer.Bytes) {
    const auto shift = static_cast<std::uint8_t>(NextRandomState(state) >> 24);
    // The arithmetic wraps at 256, so the same shift undoes itself: 250 + 10 is stored as 4, and 4
    // - 10 gives 250 again.
    byte = static_cast<std::uint8_t>(direction == ScrambleForward ? byte + shift : byte - shift);
  }
}

void LoadScrambledIntoStream(std::string_view name, std::int32_t seed, TMemoryStream& target) {
  target.Bytes = ReadDataFile(name);
  // Needed here because ScrambleStream returns before its own reset when the key is 0.
  target.Position = 0;
  ScrambleStream(target, ScrambleBack, NameKey(name, seed));
}

std::unique_ptr<TMemoryStream> LoadScrambledStream(std::string_view name, std::int32_t seed) {
  auto buffer = std::make_unique<TMemoryStream>();
  LoadScrambledIntoStream(name, seed, *buffer);
  return buffer;
}

void LoadScrambledList(std::string_view name, std::int32_t seed, TStringList& target) {
  TMemoryStream buffer;
  LoadScrambledIntoStream(name, seed, buffer);
  target.SetText(
      std::string_view(reinterpret_cast<const char*>(buffer.Bytes.data()), buffer.Size()));
}

void SaveScrambledStream(std::string_view name, std::int32_t seed, TMemoryStream& source) {
  // The caller's buffer stays scrambled afterwards; saving it again would scramble it twice.
  ScrambleStream(source, ScrambleForward, NameKey(name, seed));
  WriteDataFile(name, source.Bytes);
}

void SaveScrambledList(std::string_view name, std::int32_t seed, const TStringList& source) {
  const std::string text = source.Text();
  TMemoryStream buffer(std::vector<std::uint8_t>(text.begin(), text.end()));
  SaveScrambledStream(name, seed, buffer);
}
