// Formula cells of a worksheet's cell list: the format a stored formula takes, replacing and
// removing cells, reading the text back, and refusals that leave the cell as it was.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "engine/formulas/cell_formulas.h"
#include "engine/formulas/formula_records.h"
#include "support/record_bytes.h"
#include "support/workbook_streams.h"

namespace {

using base::TVariant;
using engine::formulas::TCellFormulas;
using testing_support::RaisedMessage;

// Each test gets its own workbook loaded from the template, and the helpers below always work on
// the sheet at index 0.
class CellFormulas : public testing::Test {
 protected:
  // The member initializer runs before this body, so FWorkbook already exists when the sheet is
  // inserted here.
  CellFormulas() { FWorkbook->InsertSheets(-1, 1, 1); }

  engine::workbook::TWorkSheet& Sheet() { return FWorkbook->WorkSheets(0); }
  engine::records::TCellList& Cells() { return Sheet().CellList(); }
  // A new TCellFormulas is built on each call over the current cell list, the sheet's formula
  // context and the workbook's sheet references, which the test below checks a formula record
  // keeps.
  TCellFormulas Formulas() {
    return TCellFormulas(Cells(), Sheet().FormulaContext(), FWorkbook->Globals().SheetReferences());
  }

  std::unique_ptr<engine::workbook::TWorkbook> FWorkbook = testing_support::LoadTemplateWorkbook();
};

TEST_F(CellFormulas, AFormulaTakesTheFormatOfItsPlaceAndReadsBackAsText) {
  Cells().SetValueX2(0, 0, {TVariant::FromDouble(1), 21, false}, {}, false);
  // Row 3 gets XF 22, so a formula later set in an empty cell of that row takes 22 rather than the
  // default.
  Sheet().Cells().SetRowFormat(3, 22);

  TCellFormulas formulas = Formulas();
  formulas.SetFormula(0, 0, u"=SUM(B1:B3)*2");  // replaces the number, keeps its XF
  formulas.SetFormula(3, 4, u"=Sheet!A1");      // takes the row's XF
  formulas.SetFormula(5, 2, u"=1");             // the default XF

  EXPECT_EQ(Cells().GetValue(0, 0).XF, 21);
  EXPECT_TRUE(Cells().GetValue(0, 0).IsFormula);
  EXPECT_TRUE(Cells().GetValue(0, 0).Value.IsEmpty()) << "no cached value";
  EXPECT_EQ(Cells().GetValue(3, 4).XF, 22);
  // 15 is the XF a formula gets when neither an existing cell nor the row's format supplies one.
  EXPECT_EQ(Cells().GetValue(5, 2).XF, 15);
  EXPECT_EQ(base::Utf16ToUtf8(formulas.GetFormula(0, 0)), "=SUM(B1:B3)*2");
  EXPECT_EQ(base::Utf16ToUtf8(formulas.GetFormula(3, 4)), "='Sheet'!A1");
  // Asking for a position that holds no cell gives empty text rather than raising.
  EXPECT_EQ(formulas.GetFormula(5, 3), u"") << "no cell";
  // The 3-D reference follows the sheets through the workbook's sheet references.
  auto* record = dynamic_cast<engine::formulas::TFormulaRecord*>(Cells().FindCell(3, 4));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->SheetReferences(), FWorkbook->Globals().SheetReferences());
}

TEST_F(CellFormulas, AnEmptyTextRemovesTheCellAndACachedValueIsKept) {
  TCellFormulas formulas = Formulas();
  formulas.AssignFormulaX(2, 2, u"=\"a\"&\"b\"", TVariant::FromString(u"ab"), false);
  EXPECT_EQ(Cells().GetValue(2, 2).Value, TVariant::FromString(u"ab"));
  formulas.SetFormula(2, 2, u"");
  EXPECT_EQ(Cells().GetValue(2, 2).XF, -1);
  EXPECT_EQ(Cells().FindCell(2, 2), nullptr);
}

TEST_F(CellFormulas, RefusalsLeaveTheCellAsItWas) {
  Cells().SetValueX2(1, 1, {TVariant::FromDouble(7), -1, false}, {}, false);
  TCellFormulas formulas = Formulas();
  struct TCase {
    int Row;
    int Col;
    std::u16string Formula;
    std::string Message;
  };
  // Row 65536 and column 256 are refused by the range checks; the last two texts get as far as the
  // formula parser and fail there.
  const TCase cases[] = {
      {65536, 1, u"=SUM(", "Invalid Row (65536)"},
      {1, 256, u"=SUM(", "Invalid Column (256)"},
      {1, 1, u"=SUM(A1", "Unexpected end of formula: \"=SUM(A1\""},
      {1, 1, u"=Nosheet!A1", "Invalid sheet: NOSHEET"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(RaisedMessage([&] { formulas.SetFormula(c.Row, c.Col, c.Formula); }), c.Message);
  // After all four refusals, the number set before them is still in the cell.
  EXPECT_EQ(Cells().GetValue(1, 1).Value, TVariant::FromDouble(7));
}

}  // namespace
