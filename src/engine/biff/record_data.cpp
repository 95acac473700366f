/*
 * Out-of-line parts of TRecordData: the heap body of a long record and copying bytes into a new
 * body.
 */
#include "engine/biff/record_data.h"

#include "base/exception.h"

namespace engine::biff {

void TRecordData::AllocateHeap(std::size_t ASize) {
  if (ASize > UINT16_MAX) base::Raise(base::TMessage::RecordTooLong, {ASize});
  // The () zero-fills the body; Allocate sets FSize afterwards.
  std::uint8_t* heap = new std::uint8_t[ASize]();
  std::memcpy(FStorage, &heap, sizeof heap);
}

TRecordData TRecordData::CopyOf(std::span<const std::uint8_t> ABytes) {
  TRecordData data = Allocate(ABytes.size());
  if (!ABytes.empty()) std::memcpy(data.Bytes(), ABytes.data(), ABytes.size());
  return data;
}

}  // namespace engine::biff
