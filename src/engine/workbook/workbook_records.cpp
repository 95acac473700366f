/*
 * Builds the one record factory used to read a workbook. The strings, records, formulas and
 * workbook modules each register their record classes into it, and it is checked for completeness
 * before anyone uses it. WorkbookRecordFactory keeps the result in a function-local static, so the
 * factory is built once, on the first call, and every later call shares it.
 */
#include "engine/workbook/workbook_records.h"

#include "base/exception.h"
#include "engine/formulas/record_classes.h"
#include "engine/records/record_classes.h"
#include "engine/strings/string_records.h"
#include "engine/workbook/section_records.h"

namespace engine::workbook {

void RegisterRecordClasses(biff::TRecordFactory& AFactory) {
  using C = biff::TRecordClassId;
  using biff::ConstructRecord;
  AFactory.Register(C::Bof, ConstructRecord<TBOFRecord>);
  AFactory.Register(C::Eof, ConstructRecord<TEOFRecord>);
  AFactory.Register(C::BoundSheet, ConstructRecord<TBoundSheetRecord>);
  AFactory.Register(C::Template, ConstructRecord<TTemplateRecord>);
  AFactory.Register(C::ObProj, ConstructRecord<TObProjRecord>);
  AFactory.Register(C::CodeName, ConstructRecord<TCodeNameRecord>);
}

namespace {

biff::TRecordFactory MakeWorkbookRecordFactory() {
  biff::TRecordFactory factory;
  strings::RegisterRecordClasses(factory);
  records::RegisterRecordClasses(factory);
  formulas::RegisterRecordClasses(factory);
  RegisterRecordClasses(factory);
  // Any record class left without a constructor stops the build with an error naming the first
  // such class.
  if (auto missing = factory.MissingClasses(); !missing.empty())
    base::Raise(base::TMessage::RecordClassNotRegistered, {biff::RecordClassName(missing.front())});
  return factory;
}

}  // namespace

const biff::TRecordFactory& WorkbookRecordFactory() {
  // C++ makes this initialisation thread-safe; if MakeWorkbookRecordFactory throws, the static
  // stays unset and the next call tries again.
  static const biff::TRecordFactory factory = MakeWorkbookRecordFactory();
  return factory;
}

}  // namespace engine::workbook
