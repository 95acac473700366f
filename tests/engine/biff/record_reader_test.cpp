/*
 * Feeds hand-built BIFF byte streams through TRecordBytes and checks what each Next call returns,
 * where the reader stands afterwards and the bytes each record writes back. After every Next the
 * reader already holds the header of the following record, which the tests inspect through
 * Header() and Position(). A FORMULA takes in an ARRAY that directly follows it, while STRING and
 * loose ARRAY records come back on their own. Further cases cover the messages raised on bad
 * input, the factory that maps every record id to a class, deep copies that outlive their source,
 * and CONTINUE chains of any length.
 */
#include "engine/biff/record_reader.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "base/hex.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_records.h"
#include "engine/records/cell_records.h"
#include "engine/records/format_records.h"
#include "engine/records/setting_records.h"
#include "engine/workbook/section_records.h"
#include "engine/workbook/workbook_records.h"
#include "support/record_bytes.h"

namespace {

using namespace engine::biff;
using testing_support::Hex;
using testing_support::RaisedMessage;
using testing_support::TRecordBytes;
using testing_support::Written;

// An empty body gives a record with no buffer at all, so Data().data() is null; its total size of
// 4 is just the id and size words, and writing it gives that header alone.
TEST(ReadRecord, EmptyBodyHasNoBufferAndIsWrittenAsItsHeader) {
  const auto bytes =
      Hex("E2 00 00 00"    // INTERFACEEND, empty
          "0A 00 00 00");  // EOF
  TRecordBytes reader(bytes);
  auto record = reader.Next();
  EXPECT_EQ(record->Id(), 0x00E2);
  EXPECT_EQ(record->DataSize(), 0);
  EXPECT_EQ(record->Data().data(), nullptr);
  EXPECT_EQ(record->TotalSize(), 4);
  EXPECT_EQ(base::ToHex(Written(*record)), "E2 00 00 00");
  // Next has already read the header after the record it returns, so Header() shows the EOF that
  // follows.
  EXPECT_EQ(reader.Header().Id, rid::Eof);
}

// An id no class interprets becomes a plain TBaseRecord, and each CONTINUE becomes one link of its
// chain.
TEST(ReadRecord, UnknownRecordKeepsItsContinueChainByteForByte) {
  const auto record3 =
      Hex("34 12 03 00 AA BB CC"  // an id no class interprets
          "3C 00 02 00 DD EE"     // CONTINUE
          "3C 00 01 00 FF");      // CONTINUE
  auto bytes = record3;
  const auto next = Hex("0A 00 00 00");
  bytes.insert(bytes.end(), next.begin(), next.end());
  TRecordBytes reader(bytes);
  auto record = reader.Next();
  EXPECT_EQ(typeid(*record), typeid(TBaseRecord));
  ASSERT_NE(record->Continue(), nullptr);
  ASSERT_NE(record->Continue()->Continue(), nullptr);
  EXPECT_EQ(record->Continue()->Continue()->Continue(), nullptr);
  // Three 4-byte headers plus bodies of 3, 2 and 1 bytes give 12 + 6 = 18; without headers only
  // the 6 body bytes count.
  EXPECT_EQ(record->TotalSize(), 3 * 4 + 6);
  EXPECT_EQ(record->TotalSizeNoHeaders(), 6);
  EXPECT_EQ(Written(*record), record3);
  EXPECT_EQ(reader.Header().Id, rid::Eof);
  EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(bytes.size()));
}

// Each case appends a tail to a 6-byte CALCMODE record (4 header bytes, 2 body bytes) and checks
// the header read ahead and the position, 6 plus the tail bytes consumed.
TEST(ReadRecord, NextHeaderAtTheEndOfTheStream) {
  struct TCase {
    const char* Tail;
    std::uint16_t Id;
    std::int64_t Consumed;  // bytes of the tail read
  };
  const TCase cases[] = {
      {"", rid::Eof, 0},             // nothing left
      {"01 02 03", rid::Eof, 0},     // three bytes left: an EOF header, nothing read
      {"00 00 00 00", 0, 4},         // zero padding reads as id 0, size 0
      {"0A 00 00 00", rid::Eof, 4},  // a real EOF header
  };
  for (const auto& c : cases) {
    auto bytes = Hex("0D 00 02 00 01 00");  // CALCMODE
    const auto tail = Hex(c.Tail);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    TRecordBytes reader(bytes);
    reader.Next();
    EXPECT_EQ(reader.Header().Id, c.Id) << c.Tail;
    EXPECT_EQ(reader.Header().Size, 0) << c.Tail;
    EXPECT_EQ(reader.Position(), 6 + c.Consumed) << c.Tail;
  }
}

// A STRING record is accepted only right after a FORMULA; after a NUMBER the reader raises the
// generic invalid-file message.
TEST(ReadRecord, StringRecordNeedsAFormulaBeforeIt) {
  const auto afterNumber =
      Hex("03 02 0E 00 00 00 00 00 0F 00 00 00 00 00 00 00 F0 3F"  // NUMBER
          "07 02 04 00 01 00 00 41");                              // STRING "A"
  TRecordBytes number(afterNumber);
  EXPECT_EQ(RaisedMessage([&] { number.Next(); }), "Error reading Excel records. File invalid");

  const auto afterFormula =
      Hex("06 00 16 00 00 00 00 00 0F 00 00 00 00 00 00 00 FF FF 02 00 00 00 00 00 00 00"
          "07 02 04 00 01 00 00 41");
  TRecordBytes formula(afterFormula);
  auto first = formula.Next();
  EXPECT_EQ(typeid(*first), typeid(engine::formulas::TFormulaRecord));
  // Unlike an ARRAY, the STRING is not taken into the formula: it is still the pending header, and
  // the next call returns it as a record of its own.
  EXPECT_EQ(formula.Header().Id, rid::String);
  auto second = formula.Next();
  EXPECT_EQ(typeid(*second), typeid(engine::formulas::TStringRecord));
}

TEST(ReadRecord, FormulaTakesTheArrayRecordThatFollowsIt) {
  const auto formulaAndArray =
      Hex("06 00 16 00 00 00 00 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00"
          "21 02 04 00 01 02 03 04");  // ARRAY
  auto bytes = formulaAndArray;
  const auto tail = Hex("0A 00 00 00");
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  TRecordBytes reader(bytes);
  auto record = reader.Next();
  auto& formula = dynamic_cast<engine::formulas::TFormulaRecord&>(*record);
  ASSERT_EQ(formula.Attached().Count(), 1u);
  EXPECT_EQ(typeid(*formula.Attached()[0]), typeid(engine::formulas::TArrayRecord));
  EXPECT_EQ(reader.Header().Id, rid::Eof);
  // The formula's 4-byte header and 22-byte body make 26, and the attached array adds its own 4 +
  // 4 = 8.
  EXPECT_EQ(formula.TotalSize(), 26 + 8);
  EXPECT_EQ(Written(formula), formulaAndArray);
  // The copy must hold its own attached array, so it still writes both records after the original
  // is freed.
  auto copy = formula.DoCopyTo();
  record.reset();
  EXPECT_EQ(Written(*copy), formulaAndArray);

  // After any other record an ARRAY record comes back on its own.
  const auto afterNumber =
      Hex("03 02 0E 00 00 00 00 00 0F 00 00 00 00 00 00 00 F0 3F"
          "21 02 04 00 01 02 03 04");
  TRecordBytes loose(afterNumber);
  loose.Next();
  EXPECT_EQ(loose.Header().Id, rid::Array);
  EXPECT_EQ(typeid(*loose.Next()), typeid(engine::formulas::TArrayRecord));
}

TEST(ReadRecord, FailuresNameTheirCause) {
  struct TCase {
    const char* Bytes;
    const char* Message;
  };
  const TCase cases[] = {
      {"2F 00 06 00 00 00 01 00 01 00", "File is password protected"},
      {"08 02 03 00 01 00 00", "Record with ID 0x208 is invalid"},  // ROW below 4 bytes
      {"FD 00 02 00 01 00", "Record with ID 0xFD is invalid"},      // LABELSST
      {"09 08 10 00 00 05 10 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "Template file is saved with an invalid Excel version"},  // BIFF5 BOF
      {"FC 00 04 00 00 00 00 00",
       "Error reading Excel records. File invalid"},  // SST without Count
      {"0D 00 05 00 01 00", "End of stream reached with 3 bytes left to read"},  // body cut short
  };
  // In the last case the header claims 5 body bytes but only 2 follow, so 5 - 2 = 3 are reported
  // missing.
  for (const auto& c : cases) {
    const auto bytes = Hex(c.Bytes);
    EXPECT_EQ(RaisedMessage([&] { TRecordBytes(bytes).Next(); }), c.Message) << c.Bytes;
  }
}

// No class may be missing from the factory, and each record built must copy with the same dynamic
// type and id.
TEST(RecordFactory, EveryClassIsRegisteredAndCopiesAsItself) {
  const TRecordFactory& factory = engine::workbook::WorkbookRecordFactory();
  EXPECT_TRUE(factory.MissingClasses().empty());
  // Ids of every class of the table, each with a body its class accepts.
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    // The counter is 32-bit so the loop can pass 0xFFFF and stop; only the cast gives the 16-bit
    // id.
    const auto recordId = static_cast<std::uint16_t>(id);
    TRecordClassId recordClass = RecordClassOf(recordId);
    if (recordClass == TRecordClassId::Refused) continue;
    // Ids of the plain base class are many, so only those divisible by 997 are built.
    if (recordClass == TRecordClassId::Base && id % 997 != 0) continue;  // a sample of the rest
    std::vector<std::uint8_t> body(22, 0);                               // a FORMULA needs 22
    body[1] = 0x06;                                                      // BIFF8 in a BOF
    body[4] = 1;                                                         // one string in an SST
    auto record = factory.CreateRecord(recordId, TRecordData::CopyOf(body));
    auto copy = record->DoCopyTo();
    EXPECT_EQ(typeid(*copy), typeid(*record)) << RecordClassName(recordClass);
    EXPECT_EQ(copy->Id(), recordId);
    // Records of the Ignore class are built as TIgnoreRecord, count 0 bytes and write nothing.
    if (recordClass == TRecordClassId::Ignore) {
      EXPECT_EQ(typeid(*record), typeid(TIgnoreRecord)) << RecordName(recordId);
      EXPECT_EQ(record->TotalSize(), 0);
      EXPECT_TRUE(Written(*record).empty());
    }
  }
  EXPECT_EQ(typeid(*factory.CreateRecord(rid::XF, TRecordData::Allocate(20))),
            typeid(engine::records::TXFRecord));
  EXPECT_EQ(typeid(*factory.CreateRecord(rid::BottomMargin, TRecordData::Allocate(8))),
            typeid(engine::records::TMarginRecord));
}

TEST(RecordCopy, IsIndependentOfItsSource) {
  const auto bytes = Hex("34 12 02 00 AA BB 3C 00 02 00 CC DD");
  auto source = testing_support::ReadAllRecords(bytes);
  ASSERT_EQ(source.size(), 1u);
  auto copy = TBaseRecord::CopyTo(source[0].get());
  EXPECT_NE(copy->Data().data(), source[0]->Data().data());
  EXPECT_NE(copy->Continue(), source[0]->Continue());
  // The source body and its continuation are changed and then freed; the copy must still write the
  // bytes first read.
  source[0]->SetWord(0, 0x1111);
  source[0]->Continue()->SetWord(0, 0x2222);
  source.clear();
  EXPECT_EQ(Written(*copy), bytes);
  EXPECT_EQ(TBaseRecord::CopyTo(nullptr), nullptr);

  // A copied sheet window is neither selected nor shown.
  auto window = engine::workbook::WorkbookRecordFactory().CreateRecord(
      rid::Window2,
      TRecordData::CopyOf(Hex("B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00")));
  // The copy's first word loses the bits 0x0600, 0x06B6 becoming 0x00B6, while the source keeps
  // its value.
  EXPECT_EQ(window->DoCopyTo()->GetWord(0), 0x00B6);
  EXPECT_EQ(window->GetWord(0), 0x06B6);
}

TEST(RecordContinue, AChainGrowsAtItsTailOnly) {
  TBaseRecord record(0x1234, TRecordData());
  record.AddContinue(std::make_unique<TContinueRecord>(rid::Continue, TRecordData()));
  // A record that already has a CONTINUE raises when a second one is added directly to it.
  EXPECT_EQ(RaisedMessage([&] {
              record.AddContinue(std::make_unique<TContinueRecord>(rid::Continue, TRecordData()));
            }),
            "Trying to add more than one CONTINUE record to the same record");
}

// A 1-byte body and 200000 one-byte CONTINUE records, 5 + 200000 * 5 = 1000005 bytes, are read,
// copied, written and freed; a step recursing once per link could exhaust the stack here.
TEST(RecordContinue, AVeryLongChainIsReadWrittenAndFreedWithoutDeepRecursion) {
  std::vector<std::uint8_t> bytes = Hex("34 12 01 00 AA");
  for (int i = 0; i < 200000; ++i) {
    const auto part = Hex("3C 00 01 00 BB");
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  auto records = testing_support::ReadAllRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->TotalSize(), static_cast<std::int64_t>(bytes.size()));
  auto copy = records[0]->DoCopyTo();
  EXPECT_EQ(Written(*copy), bytes);
}

}  // namespace
