// Lookups in sorted lists that hold only what was set (the grid's rows and cells, a sheet's
// column settings), which are mostly filled side by side from their first entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

namespace base {

// The first entry of AItems (sorted by the index AIndexOf gives, a member or a function of an
// entry; no repeats) whose index is AIndex or more. Where the entries run without gaps from the
// first one, the entry of AIndex sits at AIndex minus the first index, which is checked before
// searching.
template <class TItems, class TIndexOf>
auto LowerBound(TItems& AItems, int AIndex, TIndexOf AIndexOf) {
  if (!AItems.empty()) {
    std::int64_t guess = std::int64_t{AIndex} - std::invoke(AIndexOf, AItems.front());
    if (guess >= 0 && guess < static_cast<std::int64_t>(AItems.size()) &&
        std::invoke(AIndexOf, AItems[static_cast<std::size_t>(guess)]) == AIndex)
      return AItems.begin() + guess;
    if (std::invoke(AIndexOf, AItems.back()) < AIndex) return AItems.end();
  }
  return std::lower_bound(AItems.begin(), AItems.end(), AIndex, [&](const auto& AItem, int AValue) {
    return std::invoke(AIndexOf, AItem) < AValue;
  });
}

}  // namespace base
