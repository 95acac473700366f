// The service's answer as a table: a JSON array of rows, each an array of plain values, the
// first row naming the fields (the requested items in order, then the geography's fields).
// Values are kept as written, strings with their quotes and escapes, so an answer made from
// a table reads exactly as the service would have written it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

using TAnswerRow = std::vector<std::string_view>;
using TAnswerTable = std::vector<TAnswerRow>;

// The rows of ABody, which the table's values point into; no value when ABody is not an
// array of arrays of strings and bare words (numbers, null).
std::optional<TAnswerTable> ParseAnswerTable(std::string_view ABody);

// The service's layout: "[[names],", then one line per row, "[values]," and the last
// "[values]]".
std::string FormatAnswerTable(const TAnswerTable& ATable);

// One answer for a request made in parts: AParts[i] answered the ACounts[i] items of part i.
// Every part must have the same rows naming the same geographies; the result has, per row,
// every part's items in order and then the geography's fields once. Problem is empty on
// success and says which parts are at fault otherwise.
struct TJoinedAnswer {
  std::string Answer;
  std::string Problem;
};
TJoinedAnswer JoinPartAnswers(const std::vector<std::string>& AParts,
                              const std::vector<std::size_t>& ACounts);

}  // namespace frontend
