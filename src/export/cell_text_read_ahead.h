// The texts of the cells an export writes, read on a thread of their own a few rows ahead of the
// cells being written: each text as the cell transfer reads it (ReadCellText) and, when the
// workbook lets texts be typed ahead, typed as the workbook would type it. Reading and typing
// are a good part of a cell's work and need nothing of the workbook, so the thread that writes
// the cells is spared them. Rows go over in blocks, a few blocks in flight.
//
// The grid must not change while a read-ahead lives.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/locale_settings.h"
#include "engine/facade/typed_text.h"
#include "export/export_axes.h"
#include "grid/spread_grid.h"

namespace gridexport {

class TCellTextReadAhead {
 public:
  struct TCellText {
    std::u16string_view Text;  // valid until a cell of a later row block is asked for
    bool BreaksOrTags;         // as ReadCellText answers
    // The text typed, or null: not typed ahead (it holds breaks or tags, which the clean-ups
    // may change, or the workbook types its texts itself).
    const engine::facade::TTypedText* Typed;
  };

  // ATypingSettings null: texts are only read. The date and time formats are those the
  // workbook is given with each text.
  TCellTextReadAhead(const grid::TSpreadGrid& AGrid, const TExportAxes& AAxes, bool AKeepRtf,
                     const base::TXlsLocaleSettings* ATypingSettings, std::u16string ADateFormat,
                     std::u16string ATimeFormat);
  ~TCellTextReadAhead();
  TCellTextReadAhead(const TCellTextReadAhead&) = delete;
  TCellTextReadAhead& operator=(const TCellTextReadAhead&) = delete;

  // Rows are asked for from the first row position up, never back to a row of an earlier block.
  // A fault met reading the cell is raised here, when the cell is asked for.
  TCellText Cell(std::size_t ARowPos, std::size_t AColPos);

 private:
  struct TPlace {
    std::size_t Offset;
    std::size_t Length;
    bool BreaksOrTags;
    std::exception_ptr Fault;  // met reading the cell
  };
  struct TBlock {
    std::size_t Number = 0;  // holds row positions from Number * FRowsPerBlock on
    bool Ready = false;
    std::u16string Chars;
    std::vector<TPlace> Places;  // row by row, FCols cells each; room for a whole block
    std::vector<engine::facade::TTypedText> Typed;  // likewise, when typing
  };

  void Produce() noexcept;
  void Fill(TBlock& ABlock, std::size_t ANumber);

  const grid::TSpreadGrid& FGrid;
  const TExportAxes& FAxes;
  const bool FKeepRtf;
  const base::TXlsLocaleSettings* FTypingSettings;
  const std::u16string FDateFormat;
  const std::u16string FTimeFormat;
  const std::size_t FCols;
  const std::size_t FRowsPerBlock;
  const std::size_t FBlockCount;

  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<TBlock> FBlocks;      // a ring: block n in FBlocks[n % size]
  std::size_t FFirstHeld = 0;       // the oldest block the writing side still reads
  std::size_t FCurrent = SIZE_MAX;  // the block the last asked cell lies in
  bool FStop = false;
  std::jthread FWorker;  // last: started once everything above is made
};

}  // namespace gridexport
