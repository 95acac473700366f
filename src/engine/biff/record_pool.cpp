#include "engine/biff/record_pool.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace engine::biff {

namespace {

constexpr std::size_t kSlotStep = 8;
constexpr std::size_t kSizeClasses = TRecordPool::kMaxSlotSize / kSlotStep;
// Slots a thread keeps at hand per size, and how many move between it and the chunks at once.
constexpr std::uint32_t kSlotsAtHand = 64;
constexpr std::uint32_t kBatch = 32;

struct TFreeSlot {
  TFreeSlot* Next;
};

// The head of a chunk; its slots follow at kHeaderSize. Chunks are aligned to their size, so a
// slot finds its chunk by its address alone.
struct TChunk {
  TChunk* Prev;  // in its size's list of chunks with free slots
  TChunk* Next;
  TFreeSlot* Given;         // slots given back
  std::uint32_t FreeCount;  // slots given back and slots never carved
  std::uint32_t Carved;     // slots carved so far, in order from the first
  std::uint32_t SlotSize;
  std::uint32_t Capacity;
};
constexpr std::size_t kHeaderSize = 64;
static_assert(sizeof(TChunk) <= kHeaderSize);

struct TSizeClass {
  TChunk* Open = nullptr;  // chunks with free slots; taken from the head
  std::size_t Chunks = 0;
  std::size_t EmptyChunks = 0;
};

struct TShared {
  std::mutex Lock;
  TSizeClass Classes[kSizeClasses];
};

// Never destroyed: records freed while the program ends still find it.
TShared& Shared() {
  static TShared& shared = *new TShared;
  return shared;
}

struct TThreadSlots {
  void* Slots[kSizeClasses][kSlotsAtHand];
  std::uint32_t Count[kSizeClasses];
  bool Active;  // the thread's end will give the slots back
  bool Ended;   // the thread is ending: slots go straight to their chunks
};
constinit thread_local TThreadSlots tSlots{};

std::size_t ClassOf(std::size_t ASize) noexcept {
  return (ASize - 1) / kSlotStep;
}

TChunk* ChunkOf(void* ASlot) noexcept {
  return reinterpret_cast<TChunk*>(reinterpret_cast<std::uintptr_t>(ASlot) &
                                   ~std::uintptr_t{TRecordPool::kChunkSize - 1});
}

void Unlink(TSizeClass& AClass, TChunk* AChunk) noexcept {
  if (AChunk->Prev)
    AChunk->Prev->Next = AChunk->Next;
  else
    AClass.Open = AChunk->Next;
  if (AChunk->Next) AChunk->Next->Prev = AChunk->Prev;
}

void LinkFirst(TSizeClass& AClass, TChunk* AChunk) noexcept {
  AChunk->Prev = nullptr;
  AChunk->Next = AClass.Open;
  if (AClass.Open) AClass.Open->Prev = AChunk;
  AClass.Open = AChunk;
}

// The shared part's lock is held by the callers of what follows.

TChunk* NewChunk(TSizeClass& AClass, std::size_t ASizeClass) {
  void* memory =
      ::operator new (TRecordPool::kChunkSize, std::align_val_t{TRecordPool::kChunkSize});
  auto* chunk = static_cast<TChunk*>(memory);
  auto slotSize = static_cast<std::uint32_t>((ASizeClass + 1) * kSlotStep);
  auto capacity = static_cast<std::uint32_t>((TRecordPool::kChunkSize - kHeaderSize) / slotSize);
  *chunk = TChunk{nullptr, nullptr, nullptr, capacity, 0, slotSize, capacity};
  LinkFirst(AClass, chunk);
  ++AClass.Chunks;
  ++AClass.EmptyChunks;
  return chunk;
}

void* TakeSlot(TSizeClass& AClass, std::size_t ASizeClass) {
  TChunk* chunk = AClass.Open ? AClass.Open : NewChunk(AClass, ASizeClass);
  if (chunk->FreeCount == chunk->Capacity) --AClass.EmptyChunks;
  void* slot;
  if (chunk->Given) {
    slot = chunk->Given;
    chunk->Given = chunk->Given->Next;
  } else {
    slot = reinterpret_cast<std::uint8_t*>(chunk) + kHeaderSize +
           std::size_t{chunk->Carved} * chunk->SlotSize;
    ++chunk->Carved;
  }
  if (--chunk->FreeCount == 0) Unlink(AClass, chunk);
  return slot;
}

// A chunk whose slots are all free is returned to the global heap unless it is the size's only
// empty one: a sheet that frees and takes records around a chunk's edge does not make and free
// chunks over and over.
void GiveSlot(TSizeClass& AClass, void* ASlot) noexcept {
  TChunk* chunk = ChunkOf(ASlot);
  auto* slot = static_cast<TFreeSlot*>(ASlot);
  slot->Next = chunk->Given;
  chunk->Given = slot;
  if (chunk->FreeCount++ == 0) LinkFirst(AClass, chunk);
  if (chunk->FreeCount < chunk->Capacity) return;
  if (AClass.EmptyChunks == 0) {
    ++AClass.EmptyChunks;
    return;
  }
  Unlink(AClass, chunk);
  --AClass.Chunks;
  ::operator delete (chunk, std::align_val_t{TRecordPool::kChunkSize});
}

void GiveBack(std::size_t ASizeClass, std::uint32_t ACount) noexcept {
  TThreadSlots& slots = tSlots;
  TSizeClass& sizeClass = Shared().Classes[ASizeClass];
  for (std::uint32_t i = 0; i < ACount; ++i)
    GiveSlot(sizeClass, slots.Slots[ASizeClass][--slots.Count[ASizeClass]]);
}

struct TThreadEnd {
  ~TThreadEnd() {
    TRecordPool::ReturnThreadSlots();
    tSlots.Active = false;
    tSlots.Ended = true;
  }
};

// Makes the thread's end give its slots back; false once the thread is ending.
bool StartThread() {
  if (tSlots.Ended) return false;
  static thread_local TThreadEnd threadEnd;
  static_cast<void>(threadEnd);
  tSlots.Active = true;
  return true;
}

void* AllocateSlow(std::size_t ASizeClass) {
  TThreadSlots& slots = tSlots;
  TShared& shared = Shared();
  TSizeClass& sizeClass = shared.Classes[ASizeClass];
  if (!slots.Active && !StartThread()) {
    std::lock_guard lock(shared.Lock);
    return TakeSlot(sizeClass, ASizeClass);
  }
  std::lock_guard lock(shared.Lock);
  while (slots.Count[ASizeClass] < kBatch)
    slots.Slots[ASizeClass][slots.Count[ASizeClass]++] = TakeSlot(sizeClass, ASizeClass);
  return slots.Slots[ASizeClass][--slots.Count[ASizeClass]];
}

void FreeSlow(std::size_t ASizeClass, void* ASlot) noexcept {
  TThreadSlots& slots = tSlots;
  if (slots.Active || StartThread()) {
    if (slots.Count[ASizeClass] == kSlotsAtHand) {
      std::lock_guard lock(Shared().Lock);
      GiveBack(ASizeClass, kBatch);
    }
    slots.Slots[ASizeClass][slots.Count[ASizeClass]++] = ASlot;
    return;
  }
  TShared& shared = Shared();
  std::lock_guard lock(shared.Lock);
  GiveSlot(shared.Classes[ASizeClass], ASlot);
}

}  // namespace

void* TRecordPool::Allocate(std::size_t ASize) {
  if (ASize == 0 || ASize > kMaxSlotSize) return ::operator new(ASize);
  std::size_t sizeClass = ClassOf(ASize);
  TThreadSlots& slots = tSlots;
  if (slots.Count[sizeClass] > 0) return slots.Slots[sizeClass][--slots.Count[sizeClass]];
  return AllocateSlow(sizeClass);
}

void TRecordPool::Free(void* AObject, std::size_t ASize) noexcept {
  if (AObject == nullptr) return;
  if (ASize == 0 || ASize > kMaxSlotSize) {
    ::operator delete(AObject);
    return;
  }
  std::size_t sizeClass = ClassOf(ASize);
  TThreadSlots& slots = tSlots;
  if (slots.Active && slots.Count[sizeClass] < kSlotsAtHand) {
    slots.Slots[sizeClass][slots.Count[sizeClass]++] = AObject;
    return;
  }
  FreeSlow(sizeClass, AObject);
}

std::size_t TRecordPool::ChunkCount() noexcept {
  std::lock_guard lock(Shared().Lock);
  std::size_t count = 0;
  for (const TSizeClass& sizeClass : Shared().Classes) count += sizeClass.Chunks;
  return count;
}

void TRecordPool::ReturnThreadSlots() noexcept {
  std::lock_guard lock(Shared().Lock);
  for (std::size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass)
    GiveBack(sizeClass, tSlots.Count[sizeClass]);
}

}  // namespace engine::biff
