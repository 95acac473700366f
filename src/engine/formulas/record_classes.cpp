/*
 * Registers a constructor for each formula-related BIFF record class with the record factory, so
 * that records of these classes are built as the typed classes declared in the formula, name and
 * reference headers.
 */
#include "engine/formulas/record_classes.h"

#include "engine/formulas/formula_records.h"
#include "engine/formulas/name_records.h"
#include "engine/formulas/reference_records.h"

namespace engine::formulas {

// Each class id maps to ConstructRecord of one typed class; calling this again on the same factory
// repeats every registration.
void RegisterRecordClasses(biff::TRecordFactory& AFactory) {
  using C = biff::TRecordClassId;
  using biff::ConstructRecord;
  AFactory.Register(C::Formula, ConstructRecord<TFormulaRecord>);
  AFactory.Register(C::String, ConstructRecord<TStringRecord>);
  AFactory.Register(C::Array, ConstructRecord<TArrayRecord>);
  AFactory.Register(C::Table, ConstructRecord<TTableRecord>);
  AFactory.Register(C::ShrFmla, ConstructRecord<TShrFmlaRecord>);
  AFactory.Register(C::SupBook, ConstructRecord<TSupBookRecord>);
  AFactory.Register(C::ExternSheet, ConstructRecord<TExternSheetRecord>);
  AFactory.Register(C::ExternName, ConstructRecord<TExternNameRecord>);
  AFactory.Register(C::Name, ConstructRecord<TNameRecord>);
}

}  // namespace engine::formulas
