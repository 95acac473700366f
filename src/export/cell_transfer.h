// Every exported grid cell becomes one sheet cell: a format built from how the grid shows the
// cell (font, fill, borders carried between neighbours, alignment, rotation, wrapping), found
// or added among the workbook's formats, and the cell's text written as a formula, as a typed
// value or as plain text. Row by row from the first exported row, left to right.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/tabrix_format.h"
#include "export/cell_text_read_ahead.h"
#include "export/palette_match.h"
#include "export/sheet_transfer.h"
#include "grid/cell_style.h"

namespace gridexport {

struct TGridIOOptions;

class TCellTransfer {
 public:
  explicit TCellTransfer(const TSheetTransfer& ATransfer);
  TCellTransfer(const TCellTransfer&) = delete;
  TCellTransfer& operator=(const TCellTransfer&) = delete;

  void Run();

 private:
  // A border waiting for the neighbour below (Bottom) or to the right (Right).
  struct TCarriedBorder {
    bool Bottom = false;
    int BottomColor = 0;
    bool Right = false;
    int RightColor = 0;
  };

  void TransferCell(std::size_t ARowPos, std::size_t AColPos);
  void LoadStartingFormat(int ASheetRow, int ASheetCol);
  void ApplyFont(const grid::TCellFont& AFont);
  void ApplyBorders(const grid::TCellBorders& ABorders, std::size_t AColPos, int AColSpan);
  void ApplyRotation(int AAngle);
  // False when the text holds no line break and no tag to look for.
  bool ReadText(std::size_t ARowPos, std::size_t AColPos, int AGridCol, int AGridRow);
  bool ReadFormula(int AGridCol, int AGridRow);
  void WriteCell(int ASheetRow, int ASheetCol, bool APlain, bool AIsFormula, int ARowSpan,
                 int AColSpan);
  void FormatMergedSpan(int ASheetRow, int ASheetCol, int ARowSpan, int AColSpan);
  void SetRowOutline(std::size_t ARowPos);

  const TSheetTransfer& FTransfer;
  const TGridIOOptions& FOptions;
  TPaletteMatcher FPalette;
  std::vector<TCarriedBorder> FCarried;  // per exported column position, plus two
  std::vector<int> FCoveredThrough;      // per column position: last row position a span covers
  engine::records::TTabrixFormat FFormat;
  std::u16string FText;
  // Reads (and types) the texts ahead on a thread of its own; null: each text is read as its
  // cell is written.
  std::unique_ptr<TCellTextReadAhead> FReadAhead;
  const engine::facade::TTypedText* FTyped = nullptr;  // FText typed ahead, or null
  std::u16string FFormula;
  std::string FFontNameOf;  // the grid font name FFontName was made from
  std::u16string FFontName;
};

}  // namespace gridexport
