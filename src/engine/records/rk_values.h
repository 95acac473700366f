// RK values: the 32-bit form in which RK and MULRK records store a number.
//   bit 0      the number was multiplied by 100
//   bit 1      bits 2..31 hold a signed 30-bit integer
//   bits 2..31 the integer, or (bit 1 clear) the upper 30 bits of an IEEE 754 double whose
//              lower 34 bits are zero
#pragma once

#include <cstdint>

namespace engine::records {

// Tries the number as it is and then times 100, each first as a double with its lower 34 bits
// zero and then as a 30-bit integer. A form is taken only when it reads back as exactly
// ANumber, so that storing a number as RK never changes it. False when no form fits; the
// number then needs a NUMBER record.
bool EncodeRK(double ANumber, std::uint32_t& ARK) noexcept;
double DecodeRK(std::uint32_t ARK) noexcept;

}  // namespace engine::records
