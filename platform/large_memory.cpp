/*
 * Hands out big buffers as private anonymous mappings and small ones from the heap, asking for
 * huge pages over each mapping. Callers must pass FreeLargeBuffer the same byte count they
 * allocated, because that count alone chooses munmap or free.
 */
#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace vantorel {

namespace {
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
}

void AdviseHugePages(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargeBufferBytes) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Rounds the start up and the end down to 2 MiB: begin 0x1F0000 with 4 MiB gives first 0x200000
  // and last 0x400000, so one huge page is advised.
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
  if (last <= first) return;
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* AllocateLargeBuffer(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes < kLargeBufferBytes) return std::malloc(bytes);
  void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (data == MAP_FAILED) return nullptr;
  AdviseHugePages(data, bytes);
  return data;
}

void FreeLargeBuffer(void* data, std::size_t bytes) {
  if (data == nullptr) return;
  if (bytes < kLargeBufferBytes) {
    std::free(data);
    return;
  }
  ::munmap(data, bytes);
}

}  // namespace vantorel
