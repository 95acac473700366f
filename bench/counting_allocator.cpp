/*
 * Replaces the global operator new and delete so that every allocation goes through malloc with a
 * hidden size header, keeping running counts of the bytes in use and of the allocations made.
 * Allocate stores the requested size at the start of the block and returns the address just past
 * the header. Release steps back by the same header to subtract that size and free the block. The
 * header is alignof(std::max_align_t) long, so the returned pointer is as aligned as malloc's.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

namespace {

// Atomic, so threads that allocate concurrently still add up correctly.
std::atomic<std::int64_t> GBytesInUse{0};
std::atomic<std::int64_t> GAllocations{0};

// Each block carries its size in front so that delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t ASize) {
  // Even a zero-size request asks for kHeader bytes, so it gets a distinct block.
  void* block = std::malloc(ASize + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = ASize;
  GBytesInUse += static_cast<std::int64_t>(ASize);
  ++GAllocations;
  return static_cast<char*>(block) + kHeader;
}

void Release(void* APointer) noexcept {
  // Deleting a null pointer does nothing and leaves the counts unchanged.
  if (APointer == nullptr) return;
  void* block = static_cast<char*>(APointer) - kHeader;
  GBytesInUse -= static_cast<std::int64_t>(*static_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

std::int64_t BytesInUse() noexcept {
  return GBytesInUse;
}

std::int64_t AllocationCount() noexcept {
  return GAllocations;
}

}  // namespace bench

void* operator new(std::size_t ASize) {
  return bench::Allocate(ASize);
}
void* operator new[](std::size_t ASize) {
  return bench::Allocate(ASize);
}
void operator delete(void* APointer) noexcept {
  bench::Release(APointer);
}
void operator delete[](void* APointer) noexcept {
  bench::Release(APointer);
}
// The size passed by sized delete is ignored; the size recorded in the header is subtracted
// instead.
void operator delete(void* APointer, std::size_t) noexcept {
  bench::Release(APointer);
}
void operator delete[](void* APointer, std::size_t) noexcept {
  bench::Release(APointer);
}
