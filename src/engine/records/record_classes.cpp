/*
 * Implements how the HLINK record handles its screen-tip attachments, and binds record class ids
 * to the classes the factory builds. THLinkRecord accepts only HLINKTOOLTIP records as attachments
 * and keeps them in FScreenTips. Copying, saving and sizing a link therefore each extend the base
 * behaviour to include those tips. RegisterRecordClasses gives each listed class id a constructor
 * of one concrete record class, grouped as formats, cells and rows, settings, ranges, charts and
 * carried records.
 */
#include "engine/records/record_classes.h"

#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"
#include "engine/records/carried_records.h"
#include "engine/records/cell_records.h"
#include "engine/records/chart_records.h"
#include "engine/records/col_info.h"
#include "engine/records/format_records.h"
#include "engine/records/range_records.h"
#include "engine/records/row_records.h"
#include "engine/records/setting_records.h"

namespace engine::records {

// Of all record ids, only HLINKTOOLTIP is taken as an attachment of the link.
bool THLinkRecord::TakesAttachment(std::uint16_t AId) const {
  return AId == biff::rid::HLinkTooltip;
}

// After the base copy is made, the screen tips are copied into it, so a copied link keeps its
// tips; the cast holds because the copy is built from this THLinkRecord.
std::unique_ptr<biff::TBaseRecord> THLinkRecord::DoCopyTo() const {
  std::unique_ptr<biff::TBaseRecord> copy = TConcreteRecord::DoCopyTo();
  static_cast<THLinkRecord&>(*copy).FScreenTips.CopyFrom(FScreenTips);
  return copy;
}

void THLinkRecord::SaveToStream(biff::TRecordSink& AStream) {
  // The link record is written first and its tips after it; TotalSize adds the same two parts, so
  // the size and the bytes written agree.
  TConcreteRecord::SaveToStream(AStream);
  FScreenTips.SaveToStream(AStream);
}

std::int64_t THLinkRecord::TotalSize() const {
  return TConcreteRecord::TotalSize() + FScreenTips.TotalSize();
}

// Each class id is bound to ConstructRecord of one class, which the factory uses to build records
// of that class id as they are read.
void RegisterRecordClasses(biff::TRecordFactory& AFactory) {
  using C = biff::TRecordClassId;
  using biff::ConstructRecord;
  // Formats
  AFactory.Register(C::Font, ConstructRecord<TFontRecord>);
  AFactory.Register(C::XF, ConstructRecord<TXFRecord>);
  AFactory.Register(C::Format, ConstructRecord<TFormatRecord>);
  AFactory.Register(C::Palette, ConstructRecord<TPaletteRecord>);
  AFactory.Register(C::Style, ConstructRecord<TStyleRecord>);
  // Cells, rows and columns
  AFactory.Register(C::Blank, ConstructRecord<TBlankRecord>);
  AFactory.Register(C::Number, ConstructRecord<TNumberRecord>);
  AFactory.Register(C::Rk, ConstructRecord<TRKRecord>);
  AFactory.Register(C::BoolErr, ConstructRecord<TBoolErrRecord>);
  // MULRK and MULBLANK records get classes of their own when read; the cells expand them into RK
  // and BLANK cells instead of keeping them.
  AFactory.Register(C::MulRk, ConstructRecord<TMulRKRecord>);
  AFactory.Register(C::MulBlank, ConstructRecord<TMulBlankRecord>);
  // ROW records are built as TRowRecord; TRowRecordList::AddRecord then refuses one with the wrong
  // body size or one for a row that already has a record.
  AFactory.Register(C::Row, ConstructRecord<TRowRecord>);
  // COLINFO records are built only to be read: TColInfoList::AddRecord spreads each one into
  // per-column entries and does not keep the record.
  AFactory.Register(C::ColInfo, ConstructRecord<TColInfoRecord>);
  AFactory.Register(C::Dimensions, ConstructRecord<TDimensionsRecord>);
  // Settings
  AFactory.Register(C::Precision, ConstructRecord<TPrecisionRecord>);
  AFactory.Register(C::RefMode, ConstructRecord<TRefModeRecord>);
  AFactory.Register(C::PageHeader, ConstructRecord<TPageHeaderRecord>);
  AFactory.Register(C::PageFooter, ConstructRecord<TPageFooterRecord>);
  AFactory.Register(C::Date1904, ConstructRecord<T1904Record>);
  AFactory.Register(C::Margin, ConstructRecord<TMarginRecord>);
  AFactory.Register(C::PrintGridLines, ConstructRecord<TPrintGridLinesRecord>);
  AFactory.Register(C::Window1, ConstructRecord<TWindow1Record>);
  AFactory.Register(C::Pane, ConstructRecord<TPaneRecord>);
  AFactory.Register(C::Pls, ConstructRecord<TPlsRecord>);
  AFactory.Register(C::DefColWidth, ConstructRecord<TDefColWidthRecord>);
  AFactory.Register(C::Guts, ConstructRecord<TGutsRecord>);
  AFactory.Register(C::WsBool, ConstructRecord<TWsBoolRecord>);
  AFactory.Register(C::PrintCentered, ConstructRecord<TPrintCenteredRecord>);
  AFactory.Register(C::StandardWidth, ConstructRecord<TStandardWidthRecord>);
  AFactory.Register(C::AutoFilterInfo, ConstructRecord<TAutoFilterInfoRecord>);
  AFactory.Register(C::Scl, ConstructRecord<TSCLRecord>);
  AFactory.Register(C::Setup, ConstructRecord<TSetupRecord>);
  AFactory.Register(C::BookBool, ConstructRecord<TBookBoolRecord>);
  AFactory.Register(C::DefRowHeight, ConstructRecord<TDefRowHeightRecord>);
  AFactory.Register(C::Window2, ConstructRecord<TWindow2Record>);
  // Ranges
  AFactory.Register(C::CellMerging, ConstructRecord<TCellMergingRecord>);
  AFactory.Register(C::CondFmt, ConstructRecord<TCondFmtRecord>);
  AFactory.Register(C::CF, ConstructRecord<TCFRecord>);
  AFactory.Register(C::DVal, ConstructRecord<TDValRecord>);
  // Charts
  AFactory.Register(C::ChartBegin, ConstructRecord<TBeginRecord>);
  AFactory.Register(C::ChartEnd, ConstructRecord<TEndRecord>);
  AFactory.Register(C::ChartAI, ConstructRecord<TChartAIRecord>);
  // Carried
  AFactory.Register(C::VPageBreak, ConstructRecord<TVPageBreakRecord>);
  AFactory.Register(C::HPageBreak, ConstructRecord<THPageBreakRecord>);
  AFactory.Register(C::Note, ConstructRecord<TNoteRecord>);
  AFactory.Register(C::Obj, ConstructRecord<TObjRecord>);
  AFactory.Register(C::Txo, ConstructRecord<TTXORecord>);
  // HLINK records get THLinkRecord, which gathers their tooltip attachments.
  AFactory.Register(C::HLink, ConstructRecord<THLinkRecord>);
  AFactory.Register(C::ScreenTip, ConstructRecord<TScreenTipRecord>);
  AFactory.Register(C::DrawingGroup, ConstructRecord<TDrawingGroupRecord>);
  AFactory.Register(C::Drawing, ConstructRecord<TDrawingRecord>);
}

}  // namespace engine::records
