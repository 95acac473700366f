/*
 * Implements the framing that every section shares: Clear drops BOF and EOF, the sizes count
 * whichever of the two is present, and the save helpers write each one so that subclasses put
 * their own records between them.
 */
#include "engine/workbook/base_section.h"

#include "base/exception.h"
#include "engine/biff/record_lists.h"

namespace engine::workbook {

void TBaseSection::Clear() {
  FBOF.reset();
  FEOF.reset();
}

// A missing BOF or EOF counts as zero bytes, so an unloaded section sizes to 0.
std::int64_t TBaseSection::FramingSize() const {
  return (FBOF ? FBOF->TotalSize() : 0) + (FEOF ? FEOF->TotalSize() : 0);
}

std::int64_t TBaseSection::TotalSize() {
  return FramingSize();
}

std::int64_t TBaseSection::TotalRangeSize(int, const biff::TXlsCellRange&) {
  return FramingSize();
}

void TBaseSection::CheckLoaded() const {
  if (!IsLoaded()) base::Raise(base::TMessage::SectionNotLoaded);
}

void TBaseSection::SaveBOF(biff::TRecordSink& AStream) {
  biff::SaveRecordChecked(*FBOF, AStream);
}

void TBaseSection::SaveEOF(biff::TRecordSink& AStream) {
  biff::SaveRecordChecked(*FEOF, AStream);
}

}  // namespace engine::workbook
