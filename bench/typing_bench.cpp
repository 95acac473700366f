// Typing every cell of a large census export (65,535 rows x 20 columns = 1,310,700 texts): the
// decision between number, Boolean, date and text that the export makes for each cell, with
// the allocations it makes counted.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/locale_settings.h"
#include "base/utf.h"
#include "counting_allocator.h"
#include "engine/facade/typed_text.h"

namespace {

constexpr int kRows = 65535;
constexpr int kCols = 20;

// Built once and passed unchanged to every TypeText call, so each iteration types the same texts
// under the same separators and formats.
base::TXlsLocaleSettings EnUs() {
  base::TXlsLocaleSettings settings;
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = u',';
  settings.CurrencyString = u"$";
  settings.DateSeparator = u'/';
  settings.TimeSeparator = u':';
  settings.ShortDateFormat = u"M/d/yyyy";
  settings.ShortTimeFormat = u"h:mm AMPM";
  return settings;
}

// The columns of a batch result: the key fields, the geography's name, estimates, margins,
// percentages and the service's markers for missing values.
std::u16string CellText(int ARow, int ACol) {
  std::string row = std::to_string(ARow);
  switch (ACol) {
    case 0:
      return u"140";
    case 1:
      return u"22";
    case 2:
      return u"5";
    case 3:
      // 100000 + ARow stays six digits for every row, so each code is 11 characters and distinct:
      // row 0 gives "04013100000".
      return base::Utf8ToUtf16("04013" + std::to_string(100000 + ARow));
    case 4:
      return base::Utf8ToUtf16("Census Tract " + row + "." + std::to_string(ARow % 100) +
                               ", Maricopa County, Arizona");
    case 5:
      return u"04";
    case 6:
      return u"013";
    case 7:
      return base::Utf8ToUtf16(std::to_string(ARow % 1000 + 1) + "." + std::to_string(ARow % 97));
    case 8:
      // Every seventh row, starting at row 0, holds the marker; row 3 gives "39".
      return ARow % 7 == 0 ? u"-666666666" : base::Utf8ToUtf16(std::to_string(ARow * 13 % 9000));
    case 9:
      return ARow % 11 == 0 ? u"(X)" : base::Utf8ToUtf16(std::to_string(ARow % 500));
    case 10:
      // Every fifth row holds "-"; row 12 gives "12.4%".
      return ARow % 5 == 0 ? u"-" : base::Utf8ToUtf16(std::to_string(ARow % 100) + ".4%");
    case 11:
      // Rows divisible by 3 hold "null"; row 4 gives "1,104", with a thousands separator.
      return ARow % 3 == 0 ? u"null" : base::Utf8ToUtf16("1," + std::to_string(100 + ARow % 900));
    default:
      // Columns 12 to 19: row 2, column 12 gives "74".
      return base::Utf8ToUtf16(std::to_string(ARow * 31 + ACol));
  }
}

void TypeEveryCell(benchmark::State& AState) {
  std::vector<std::u16string> texts;
  // All texts are built before the timed loop, so only the typing is measured.
  texts.reserve(static_cast<std::size_t>(kRows) * kCols);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) texts.push_back(CellText(row, col));
  const base::TXlsLocaleSettings settings = EnUs();
  for (auto _ : AState) {
    // Read before and after one whole pass, so the counter holds the allocations of a single pass;
    // each iteration overwrites it.
    std::int64_t allocationsBefore = bench::AllocationCount();
    int numbers = 0;
    for (const std::u16string& text : texts) {
      engine::facade::TTypedText typed = engine::facade::TypeText(text, settings);
      // The bool adds 0 or 1, counting the cells typed as numbers.
      numbers += typed.Kind == engine::facade::TTypedKind::Number;
      // Keeps the result observable, so the call cannot be optimised away.
      benchmark::DoNotOptimize(typed);
    }
    AState.counters["allocations"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore);
    AState.counters["numbers"] = numbers;
  }
  // The total texts over all iterations as an inverted rate: the time per text, averaged over
  // every iteration.
  AState.counters["ns_per_text"] = benchmark::Counter(
      static_cast<double>(texts.size()) * static_cast<double>(AState.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// One pass types over a million texts, so milliseconds suit the reported time.
BENCHMARK(TypeEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace
