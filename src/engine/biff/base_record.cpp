/*
 * Implements record allocation, the owned CONTINUE chain, copying, writing and size counting. A
 * record owns its first CONTINUE link and each link owns the next, so copying, saving and sizing
 * all walk from Continue() to the null at the tail in file order. Copies are made through the
 * virtual CreateSameClass, so each copy decodes its body as its own class.
 */
#include "engine/biff/base_record.h"

#include <cstring>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_pool.h"
#include "engine/biff/record_stream.h"

namespace engine::biff {

// A sheet holds one record per cell: they are kept at 40 bytes, a slot of the record pool.
static_assert(sizeof(TBaseRecord) <= 40);
// The pool's slots are 8-byte aligned, so no record may need more.
static_assert(alignof(TBaseRecord) <= 8, "pool slots are 8-byte aligned");

#if defined(__SANITIZE_ADDRESS__)
#define VEXA2_RECORDS_ON_GLOBAL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXA2_RECORDS_ON_GLOBAL_HEAP 1
#endif
#endif

// Under the address sanitizer each record is an allocation of its own, which it watches.
void* TBaseRecord::operator new(std::size_t ASize) {
#ifdef VEXA2_RECORDS_ON_GLOBAL_HEAP
  return ::operator new(ASize);
#else
  // The pool is given back, on delete, the size it was asked for here.
  return TRecordPool::Allocate(ASize);
#endif
}

void TBaseRecord::operator delete(void* AObject, [[maybe_unused]] std::size_t ASize) noexcept {
#ifdef VEXA2_RECORDS_ON_GLOBAL_HEAP
  ::operator delete(AObject);
#else
  TRecordPool::Free(AObject, ASize);
#endif
}

TBaseRecord::TBaseRecord(std::uint16_t AId, TRecordData AData) noexcept
    : FData(std::move(AData)), FId(AId) {}

// A chain read from a hostile file may be very long, so it is freed in a loop rather than by
// the nested destructors.
TBaseRecord::~TBaseRecord() {
  // Each step moves a link's successor into next, freeing the old link while its own FContinue is
  // already empty, so no destructor recurses more than one level.
  std::unique_ptr<TContinueRecord> next = std::move(FContinue);
  while (next) next = std::move(next->FContinue);
}

void TBaseRecord::ReplaceData(TRecordData AData) noexcept {
  FData = std::move(AData);
  // Same loop as the destructor, so a long chain is also dropped without recursion.
  std::unique_ptr<TContinueRecord> next = std::move(FContinue);
  while (next) next = std::move(next->FContinue);
}

void TBaseRecord::AddContinue(std::unique_ptr<TContinueRecord> AContinue) {
  if (FContinue) base::Raise(base::TMessage::MoreThanOneContinue);
  FContinue = std::move(AContinue);
}

std::unique_ptr<TBaseRecord> TBaseRecord::CopyTo(const TBaseRecord* ARecord) {
  return ARecord ? ARecord->DoCopyTo() : nullptr;
}

std::unique_ptr<TBaseRecord> TBaseRecord::DoCopyTo() const {
  // The virtual call yields the derived class, which decodes the fresh body; the CONTINUE links
  // are copied as plain TContinueRecords, appended through tail to keep their order.
  std::unique_ptr<TBaseRecord> copy = CreateSameClass(FId, TRecordData::CopyOf(Data()));
  TBaseRecord* tail = copy.get();
  for (const TContinueRecord* part = Continue(); part; part = part->Continue()) {
    tail->FContinue =
        std::make_unique<TContinueRecord>(part->FId, TRecordData::CopyOf(part->Data()));
    tail = tail->FContinue.get();
  }
  return copy;
}

void TBaseRecord::SaveToStream(TRecordSink& AStream) {
  SaveDataToStream(AStream, Data());
  for (const TContinueRecord* part = Continue(); part; part = part->Continue())
    part->SaveDataToStream(AStream, part->Data());
}

std::int64_t TBaseRecord::TotalSize() const {
  std::int64_t size = 0;
  for (const TBaseRecord* part = this; part; part = part->Continue())
    size += static_cast<std::int64_t>(kRecordHeaderSize) + part->DataSize();
  return size;
}

std::int64_t TBaseRecord::TotalSizeNoHeaders() const {
  std::int64_t size = 0;
  for (const TBaseRecord* part = this; part; part = part->Continue()) size += part->DataSize();
  return size;
}

bool TBaseRecord::TakesAttachment(std::uint16_t) const {
  return false;
}

void TBaseRecord::Attach(std::unique_ptr<TBaseRecord>) {
  base::Raise(base::TMessage::RecordTakesNoAttachment, {FId});
}

void TBaseRecord::IncWord(std::size_t AOffset, std::int64_t ADelta, std::int64_t AMax) {
  // The sum is taken in 64 bits, so the word cannot wrap: 65535 plus 1 with AMax 65535 gives
  // 65536, which raises before SetWord.
  std::int64_t value = static_cast<std::int64_t>(GetWord(AOffset)) + ADelta;
  if (value < 0 || value > AMax) base::Raise(base::TMessage::TooManyEntries, {value, AMax});
  SetWord(AOffset, static_cast<std::uint16_t>(value));
}

void TBaseRecord::SaveDataToStream(TRecordSink& AStream,
                                   std::span<const std::uint8_t> ABody) const {
  // Small records, the bulk of a sheet, go out in one write.
  constexpr std::size_t kJoined = 256;
  std::uint8_t buffer[kJoined];
  base::StoreLE16(buffer, FId);
  // The size fits 16 bits since TRecordData holds bodies of at most 65535 bytes.
  base::StoreLE16(buffer + 2, static_cast<std::uint16_t>(ABody.size()));
  // Bodies up to 252 bytes fit after the 4-byte header: a 14-byte cell body goes out as one
  // 18-byte write; longer ones take a header write and a body write.
  if (ABody.size() <= kJoined - kRecordHeaderSize) {
    if (!ABody.empty()) std::memcpy(buffer + kRecordHeaderSize, ABody.data(), ABody.size());
    AStream.WriteMem(buffer, static_cast<std::uint32_t>(kRecordHeaderSize + ABody.size()));
    return;
  }
  AStream.WriteMem(buffer, kRecordHeaderSize);
  AStream.WriteMem(ABody.data(), static_cast<std::uint32_t>(ABody.size()));
}

std::unique_ptr<TBaseRecord> TBaseRecord::CreateSameClass(std::uint16_t AId,
                                                          TRecordData AData) const {
  return std::make_unique<TBaseRecord>(AId, std::move(AData));
}

}  // namespace engine::biff
