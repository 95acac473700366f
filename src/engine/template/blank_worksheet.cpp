// Blank worksheets: every sheet inserted without a source, and every sheet emptied, is the
// built-in empty workbook's sheet section loaded anew.
#include "base/byte_stream.h"
#include "base/exception.h"
#include "container/ole2_file.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_reader.h"
#include "engine/template/empty_workbook.h"
#include "engine/workbook/workbook_globals.h"
#include "engine/workbook/workbook_records.h"
#include "engine/workbook/worksheet.h"

namespace engine::workbook {

namespace {

// Loads the empty workbook's first sheet section into ASheet: the globals section before it is
// read and dropped.
void LoadTemplateSheet(TWorkSheet& ASheet, strings::TSST& ASST) {
  base::TSpanStream bytes(tmpl::EmptyWorkbookBytes());
  container::TOle2File document(bytes);
  document.SelectStream(tmpl::kWorkbookStreamName);
  biff::TOle2RecordStream stream(document);
  biff::TRecordReader reader(stream, WorkbookRecordFactory());
  biff::TRecordHeader header = reader.ReadHeader();
  for (bool globalsRead = false; !globalsRead;) {
    globalsRead = header.Id == biff::rid::Eof;
    biff::ReadRecord(reader, header);
  }
  const std::uint16_t id = header.Id;
  std::unique_ptr<biff::TBaseRecord> first = biff::ReadRecord(reader, header);
  if (id != biff::rid::Bof) base::Raise(base::TMessage::ErrorReadingRecords);
  ASheet.LoadFromStream(reader, header, RecordAs<TBOFRecord>(std::move(first)), ASST);
}

}  // namespace

std::unique_ptr<TWorkSheet> TWorkSheet::CreateFromData(TWorkbookGlobals& AWorkbookGlobals,
                                                       strings::TSST& ASST) {
  auto sheet = std::make_unique<TWorkSheet>(AWorkbookGlobals);
  LoadTemplateSheet(*sheet, ASST);
  return sheet;
}

void TWorkSheet::ClearValues() {
  LoadTemplateSheet(*this, WorkbookGlobals().SST());
}

}  // namespace engine::workbook
