#pragma once
// Large picture buffers. A map of the largest scale is 648 MB; the first touch of each 4 KiB
// page costs a fault, which for such a buffer takes longer than decoding into it. Buffers
// this size are backed by huge pages where the system offers them on request.
#include <cstddef>

namespace vantorel {

// Buffers at least this large are worth the advice.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{16} << 20;

// Asks for huge pages over the whole 2 MiB pages inside [data, data + bytes) that nothing has
// touched yet; harmless when the system does not offer them. Small ranges are left alone.
void AdviseHugePages(void* data, std::size_t bytes);

// Memory of its own for a large buffer (mapped, not filled, huge pages asked for); null when
// it cannot be had. Smaller sizes come from the heap.
void* AllocateLargeBuffer(std::size_t bytes);
void FreeLargeBuffer(void* data, std::size_t bytes);

}  // namespace vantorel
