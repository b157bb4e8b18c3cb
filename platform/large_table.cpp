// Large zeroed tables: anonymous mappings rounded to whole huge pages and advised to use them.
#include "platform/large_table.h"

#include <sys/mman.h>

#include <new>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void TLargeTableFree::operator()(std::uint64_t* words) const {
  if (words != nullptr) munmap(words, Bytes);
}

TLargeTable AllocateLargeTable(std::size_t count) {
  const std::size_t bytes = (count * sizeof(std::uint64_t) + kHugePage - 1) / kHugePage * kHugePage;
  // Over-map by one huge page to place the table on a huge-page boundary.
  void* mapped =
      mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<char*>(mapped);
  const std::size_t lead =
      (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
  if (lead != 0) munmap(base, lead);
  munmap(base + lead + bytes, kHugePage - lead);
  void* table = base + lead;
  madvise(table, bytes, MADV_HUGEPAGE);  // only advice: the table works without huge pages
  // Touched now, so the pages are not faulted in one by one during the first lookups.
  auto* words = static_cast<std::uint64_t*>(table);
  for (std::size_t w = 0; w < bytes / sizeof(std::uint64_t); w += 512) words[w] = 0;
  return TLargeTable(static_cast<std::uint64_t*>(table), TLargeTableFree{bytes});
}
