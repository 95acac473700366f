/*
 * Parses the service's answer into rows of value views, writes rows back in the service's layout,
 * and joins the answers of a request sent in parts. TAnswerParser walks the text once with a
 * single position: Table calls Row, Row calls Value, and SkipBlanks and Take move the position.
 * Any mismatch ends the parse with no value. JoinPartAnswers parses each part and checks that all
 * parts agree on their geography columns. It then formats one table whose rows hold each part's
 * items in order, followed by the first part's geography.
 */
#include "frontend/download/answer_table.h"

#include <algorithm>

#include "base/messages.h"

namespace frontend {

namespace {

class TAnswerParser {
 public:
  explicit TAnswerParser(std::string_view AText) : FText(AText) {}

  // At least one row is needed: "[]" fails because the first row's "[" is missing. Any text left
  // after the closing "]" and blanks also fails, so "[[1]] x" has no value.
  std::optional<TAnswerTable> Table() {
    TAnswerTable table;
    SkipBlanks();
    if (!Take('[')) return std::nullopt;
    do {
      SkipBlanks();
      if (!Take('[')) return std::nullopt;
      std::optional<TAnswerRow> row = Row();
      if (!row) return std::nullopt;
      table.push_back(std::move(*row));
      SkipBlanks();
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    SkipBlanks();
    if (FPos != FText.size()) return std::nullopt;
    return table;
  }

 private:
  // After the row's "[": its values and the closing "]".
  std::optional<TAnswerRow> Row() {
    TAnswerRow row;
    SkipBlanks();
    // An empty row "[]" is allowed. A comma before "]" is not, since Value then finds nothing.
    if (Take(']')) return row;
    do {
      SkipBlanks();
      std::optional<std::string_view> value = Value();
      if (!value) return std::nullopt;
      row.push_back(*value);
      SkipBlanks();
    } while (Take(','));
    if (!Take(']')) return std::nullopt;
    return row;
  }

  std::optional<std::string_view> Value() {
    const std::size_t start = FPos;
    if (Take('"')) {
      while (FPos < FText.size() && FText[FPos] != '"') FPos += FText[FPos] == '\\' ? 2 : 1;
      if (FPos >= FText.size()) return std::nullopt;
      ++FPos;
    } else {
      while (FPos < FText.size() && IsBareCharacter(FText[FPos])) ++FPos;
      if (FPos == start) return std::nullopt;
    }
    // For a string the view includes its quotes, so the value is kept as written.
    return FText.substr(start, FPos - start);
  }

  static bool IsBareCharacter(char AChar) {
    return (AChar >= '0' && AChar <= '9') || (AChar >= 'a' && AChar <= 'z') ||
           (AChar >= 'A' && AChar <= 'Z') || AChar == '-' || AChar == '+' || AChar == '.';
  }

  void SkipBlanks() {
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' ||
                                   FText[FPos] == '\r' || FText[FPos] == '\n'))
      ++FPos;
  }

  bool Take(char AChar) {
    if (FPos >= FText.size() || FText[FPos] != AChar) return false;
    ++FPos;
    return true;
  }

  std::string_view FText;
  std::size_t FPos = 0;
};

void AppendRow(std::string& AOut, const TAnswerRow& ARow) {
  AOut += '[';
  for (std::size_t k = 0; k < ARow.size(); ++k) {
    if (k > 0) AOut += ',';
    AOut += ARow[k];
  }
  AOut += ']';
}

}  // namespace

std::optional<TAnswerTable> ParseAnswerTable(std::string_view ABody) {
  return TAnswerParser(ABody).Table();
}

std::string FormatAnswerTable(const TAnswerTable& ATable) {
  std::string out = "[";
  for (std::size_t row = 0; row < ATable.size(); ++row) {
    // Rows after the first start on a new line, so two rows give "[[a,b],\n[1,2]]".
    if (row > 0) out += ",\n";
    AppendRow(out, ATable[row]);
  }
  out += ']';
  return out;
}

TJoinedAnswer JoinPartAnswers(const std::vector<std::string>& AParts,
                              const std::vector<std::size_t>& ACounts) {
  // Items first..last (1-based) of part i, for the messages.
  std::vector<std::size_t> firstItem;
  // A running sum of the counts: counts {50, 30} give first items {1, 51}, so a message about part
  // 1 names items 51 to 80.
  for (std::size_t i = 0, next = 1; i < ACounts.size(); next += ACounts[i], ++i)
    firstItem.push_back(next);
  auto notTable = [&](std::size_t APart) {
    return TJoinedAnswer{{},
                         base::Message(base::TMessage::AnswerPartNotTable,
                                       {firstItem[APart], firstItem[APart] + ACounts[APart] - 1})};
  };

  std::vector<TAnswerTable> tables;
  for (std::size_t i = 0; i < AParts.size(); ++i) {
    // The table's values point into AParts[i], which stays alive until the joined rows are
    // formatted.
    std::optional<TAnswerTable> table = ParseAnswerTable(AParts[i]);
    // A header and at least one row, each with the part's items before the geography.
    if (!table || table->size() < 2 ||
        std::any_of(table->begin(), table->end(),
                    [&](const TAnswerRow& ARow) { return ARow.size() < ACounts[i]; }))
      return notTable(i);
    tables.push_back(std::move(*table));
  }

  // The row count comes from the first part. With no parts the result is "[]".
  TAnswerTable joined(tables.empty() ? 0 : tables[0].size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    // Only the columns after each part's own items, the geography fields, are compared. Part 0 is
    // compared with itself and always matches.
    bool same = tables[i].size() == joined.size();
    for (std::size_t row = 0; same && row < joined.size(); ++row)
      same = std::equal(
          tables[i][row].begin() + static_cast<std::ptrdiff_t>(ACounts[i]), tables[i][row].end(),
          tables[0][row].begin() + static_cast<std::ptrdiff_t>(ACounts[0]), tables[0][row].end());
    if (!same)
      return {{},
              base::Message(base::TMessage::AnswerPartsDiffer,
                            {firstItem[0], firstItem[0] + ACounts[0] - 1, firstItem[i],
                             firstItem[i] + ACounts[i] - 1})};
    // Appends this part's items, the first ACounts[i] values of each row, header names included.
    for (std::size_t row = 0; row < joined.size(); ++row)
      joined[row].insert(joined[row].end(), tables[i][row].begin(),
                         tables[i][row].begin() + static_cast<std::ptrdiff_t>(ACounts[i]));
  }
  // The geography fields are taken once, from part 0.
  for (std::size_t row = 0; row < joined.size(); ++row)
    joined[row].insert(joined[row].end(),
                       tables[0][row].begin() + static_cast<std::ptrdiff_t>(ACounts[0]),
                       tables[0][row].end());
  // Formatting copies the values out while AParts still holds the text they point into.
  return {FormatAnswerTable(joined), {}};
}

}  // namespace frontend
