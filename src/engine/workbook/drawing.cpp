/*
 * Loads drawing records without interpreting them. The group takes a run of MSODRAWINGGROUP
 * records. A sheet drawing takes drawing, object and text records plus whole embedded chart
 * streams, and stops at the first record outside them.
 */
#include "engine/workbook/drawing.h"

#include "engine/biff/record_ids.h"

namespace engine::workbook {

void TDrawingGroup::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                   std::unique_ptr<biff::TBaseRecord> AFirst) {
  FRecords.Add(std::move(AFirst));
  while (AHeader.Id == biff::rid::MsoDrawingGroup) FRecords.Add(biff::ReadRecord(AStream, AHeader));
}

void TSheetDrawing::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                   std::unique_ptr<biff::TBaseRecord> AFirst) {
  FRecords.Add(std::move(AFirst));
  int embedded = 0;  // depth of embedded chart streams
  for (;;) {
    const std::uint16_t id = AHeader.Id;
    // Inside an embedded stream every record is taken, its EOF included, because embedded drops
    // only after this check.
    const bool ours = embedded > 0 || id == biff::rid::MsoDrawing || id == biff::rid::Obj ||
                      id == biff::rid::Txo || id == biff::rid::Bof;
    if (!ours) return;
    if (id == biff::rid::Bof) ++embedded;
    if (id == biff::rid::Eof) --embedded;
    FRecords.Add(biff::ReadRecord(AStream, AHeader));
  }
}

}  // namespace engine::workbook
