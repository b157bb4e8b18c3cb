// An in-memory byte buffer with a read/write position: every data file is loaded into one and
// transformed in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemoryStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}

  std::vector<std::uint8_t> Bytes;
  std::size_t Position = 0;

  std::size_t Size() const { return Bytes.size(); }
  void Clear();

  // Reads exactly count bytes at Position; EStreamReadError naming `what` when fewer remain.
  void Read(void* target, std::size_t count, const std::string& what = "stream");
  std::uint8_t ReadByte(const std::string& what = "stream");
  std::uint16_t ReadWord(const std::string& what = "stream");  // little-endian

  // Writes at Position, growing the buffer as needed.
  void Write(const void* source, std::size_t count);
};
