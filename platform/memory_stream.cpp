// The byte buffer that every data file passes through.
#include "platform/memory_stream.h"

#include <cstring>

#include "platform/errors.h"

// Read and Write share one Position and advance it by the bytes they move, so whoever writes and
// then reads the data back must set Position in between.
void TMemoryStream::Clear() {
  Bytes.clear();
  Position = 0;
}

void TMemoryStream::Read(void* target, std::size_t count, const std::string& what) {
  // Position is public and may lie past the end, so it is compared first: the unsigned subtraction
  // would otherwise wrap to a huge number and the copy would run.
  if (Position > Bytes.size() || Bytes.size() - Position < count) {
    throw EStreamReadError(what + ": stream read error (ends after " +
                           std::to_string(Bytes.size()) + " bytes)");
  }
  if (count > 0) std::memcpy(target, Bytes.data() + Position, count);
  Position += count;
}

std::uint8_t TMemoryStream::ReadByte(const std::string& what) {
  std::uint8_t value = 0;
  Read(&value, 1, what);
  return value;
}

std::uint16_t TMemoryStream::ReadWord(const std::string& what) {
  std::uint8_t pair[2];
  Read(pair, 2, what);
  return static_cast<std::uint16_t>(pair[0] | (pair[1] << 8));
}

void TMemoryStream::Write(const void* source, std::size_t count) {
  // When Position lies past the end, the gap is filled with zeros.
  if (Position + count > Bytes.size()) Bytes.resize(Position + count);
  if (count > 0) std::memcpy(Bytes.data() + Position, source, count);
  Position += count;
}
