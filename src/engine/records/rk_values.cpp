/*
 * Converts numbers to and from the 32-bit RK form. EncodeRK tries the scaled forms through
 * EncodeScaled and keeps the first one that DecodeRK turns back into exactly the same bits.
 */
#include "engine/records/rk_values.h"

#include <bit>
#include <cmath>

namespace engine::records {

namespace {

constexpr std::uint32_t kTimes100 = 0x1;
constexpr std::uint32_t kInteger = 0x2;
constexpr double kMinInteger = -536870912.0;  // -2^29
constexpr double kMaxInteger = 536870911.0;   // 2^29 - 1

// The double form needs the lower 32 bits zero and the two lowest bits of the upper word clear,
// since those bits carry the flags; for example, 1.0 is 0x3FF0000000000000 and encodes as
// 0x3FF00000.
bool EncodeScaled(double AScaled, std::uint32_t AFlag, std::uint32_t& ARK) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(AScaled);
  const auto upper = static_cast<std::uint32_t>(bits >> 32);
  if ((bits & 0xFFFFFFFFu) == 0 && (upper & 0x3u) == 0) {
    ARK = upper | AFlag;
    return true;
  }
  if (AScaled == std::floor(AScaled) && AScaled >= kMinInteger && AScaled <= kMaxInteger) {
    // Multiplying by 4 places the integer in bits 2..31; for example, -1 becomes 0xFFFFFFFC before
    // the flags are set.
    ARK = static_cast<std::uint32_t>(static_cast<std::int64_t>(AScaled) * 4) | kInteger | AFlag;
    return true;
  }
  return false;
}

}  // namespace

bool EncodeRK(double ANumber, std::uint32_t& ARK) noexcept {
  std::uint32_t rk = 0;
  // A hundredth form can round: 2042097.3900000001 times 100 is a whole number whose hundredth
  // is 2042097.3899999999.
  if ((EncodeScaled(ANumber, 0, rk) || EncodeScaled(ANumber * 100, kTimes100, rk)) &&
      std::bit_cast<std::uint64_t>(DecodeRK(rk)) == std::bit_cast<std::uint64_t>(ANumber)) {
    ARK = rk;
    return true;
  }
  return false;
}

double DecodeRK(std::uint32_t ARK) noexcept {
  // The signed right shift keeps the integer's sign, so 0xFFFFFFFE decodes as -1.
  const double value = ARK & kInteger
                           ? static_cast<double>(static_cast<std::int32_t>(ARK) >> 2)
                           : std::bit_cast<double>(static_cast<std::uint64_t>(ARK & ~0x3u) << 32);
  return ARK & kTimes100 ? value / 100 : value;
}

}  // namespace engine::records
