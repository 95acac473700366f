// The number format that shows an amount typed with the locale's currency symbol as typed.
#pragma once

#include <string>

#include "base/locale_settings.h"

namespace engine::facade {

// "###,###" (with "." and CurrencyDecimals zeros when AWithDecimals) and the currency symbol,
// placed for a positive amount by CurrencyFormat and, after ";[Red]", for a negative one by
// NegCurrFormat; a value outside either range is read as 0. For "$", 2 decimals and both
// patterns 0: $###,###.00_);[Red]\($###,###.00\)
std::u16string CurrencyNumberFormat(const base::TXlsLocaleSettings& ASettings, bool AWithDecimals);

}  // namespace engine::facade
