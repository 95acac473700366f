// TRecordData: the body of one BIFF8 record, owned (no buffer when empty). Its size fits the
// header's 16-bit size field by construction. Bodies of up to 16 bytes, which every cell record
// has, are kept inside the object, in the bytes that otherwise hold the pointer to a longer
// body: a sheet of a million cells then costs a million allocations fewer, and each cell record
// stays small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace engine::biff {

inline constexpr std::size_t kRecordHeaderSize = 4;
// The longest body a BIFF8 record may have; longer logical records go on in CONTINUE records.
inline constexpr std::size_t kMaxRecordDataSize = 8224;

class TRecordData {
 public:
  TRecordData() = default;
  TRecordData(TRecordData&& AOther) noexcept : FSize(AOther.FSize) {
    std::memcpy(FStorage, AOther.FStorage, kInlineSize);
    AOther.FSize = 0;
  }
  TRecordData& operator=(TRecordData&& AOther) noexcept {
    if (this != &AOther) {
      FreeHeap();
      std::memcpy(FStorage, AOther.FStorage, kInlineSize);
      FSize = AOther.FSize;
      AOther.FSize = 0;
    }
    return *this;
  }
  ~TRecordData() { FreeHeap(); }

  // A zero-filled body of ASize bytes; raises for a size the header cannot hold.
  static TRecordData Allocate(std::size_t ASize) {
    TRecordData data;
    if (ASize > kInlineSize) data.AllocateHeap(ASize);
    data.FSize = static_cast<std::uint16_t>(ASize);
    return data;
  }
  static TRecordData CopyOf(std::span<const std::uint8_t> ABytes);

  std::uint16_t Size() const noexcept { return FSize; }
  std::uint8_t* Bytes() noexcept { return Where(); }
  std::span<std::uint8_t> Span() noexcept { return {Where(), FSize}; }
  std::span<const std::uint8_t> Span() const noexcept {
    return {const_cast<TRecordData*>(this)->Where(), FSize};
  }

 private:
  static constexpr std::size_t kInlineSize = 16;

  std::uint8_t* Heap() const noexcept {
    std::uint8_t* heap = nullptr;
    std::memcpy(&heap, FStorage, sizeof heap);
    return heap;
  }
  std::uint8_t* Where() noexcept {
    return FSize == 0 ? nullptr : FSize <= kInlineSize ? FStorage : Heap();
  }
  // Makes a zero-filled heap body of ASize bytes (the size is checked) and keeps its pointer.
  void AllocateHeap(std::size_t ASize);
  void FreeHeap() noexcept {
    if (FSize > kInlineSize) delete[] Heap();
  }

  // The body itself, or (bodies longer than kInlineSize) the pointer to it on the heap.
  std::uint8_t FStorage[kInlineSize] = {};
  std::uint16_t FSize = 0;
};

}  // namespace engine::biff
