// The memory of small records. A sheet holds one record per cell, a million of them in a large
// export: taken one by one from the global heap they cost an allocator header each, a call into
// the allocator each, and as long again to free. Here records of up to 64 bytes live in slots
// of fixed size carved from 256 KiB chunks; each thread keeps a few free slots of each size at
// hand, so taking and giving back a slot is a few instructions, and the shared part is locked
// only once per batch of slots. A chunk whose slots are all free goes back to the global heap
// (one empty chunk per size is kept for the next records), so an export's memory is returned
// when its workbook is freed.
//
// Slots may be freed on any thread.
#pragma once

#include <cstddef>

namespace engine::biff {

class TRecordPool {
 public:
  // Slots serve requests of 1 to kMaxSlotSize bytes, in steps of 8 bytes.
  static constexpr std::size_t kMaxSlotSize = 64;
  static constexpr std::size_t kChunkSize = 256 * 1024;

  // Raises std::bad_alloc like operator new.
  static void* Allocate(std::size_t ASize);
  // AObject came from Allocate with the same ASize.
  static void Free(void* AObject, std::size_t ASize) noexcept;

  // The chunks the pool holds now, for all slot sizes: what tests observe of memory returned.
  static std::size_t ChunkCount() noexcept;
  // Gives the calling thread's slots at hand back to their chunks (as the thread's end does).
  static void ReturnThreadSlots() noexcept;
};

}  // namespace engine::biff
