// Large zeroed tables for hot lookups: backed by huge pages where the system offers them, so a
// lookup spread over tens of megabytes misses the address cache far less often.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct TLargeTableFree {
  std::size_t Bytes = 0;
  void operator()(std::uint64_t* words) const;
};

using TLargeTable = std::unique_ptr<std::uint64_t[], TLargeTableFree>;

// `count` zeroed words; throws std::bad_alloc when the memory cannot be had.
TLargeTable AllocateLargeTable(std::size_t count);
