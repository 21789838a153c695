// "%14.7e" on a path tuned for the channel files: inline, one 64 x 64 bit
// product for the magnitudes that real data holds, and the general path of
// number_render.h for the rest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exponent_14_tables.h"
#include "number_bits.h"
#include "number_render.h"
#include "two_stage_rounding.h"

// The room render_exponent_14 may write into, past the end of its text.
inline constexpr std::size_t exponent_14_room = 24;

// "%14.7e" of `value`: the same bytes as render_to(out, exponent_14_7, value).
// Returns the end of the text (at most 15 bytes) but may write up to
// exponent_14_room bytes from `out`.
inline char* render_exponent_14(char* out, double value) {
  using namespace render_detail;
  // Magnitudes from 2^-28 to 2^26 (3.7e-9 to 6.7e7) scale to 8 integer
  // digits by one 64 x 64 bit product: the high half is the integer part and
  // the low half the exact fraction.
  const std::uint64_t bits = bits_of(value);
  const std::uint64_t offset = scale_row_offset(bits);
  if (offset >= sizeof scale_rows) return render_exponent_14_wide(out, value);
  const std::uint64_t m = normal_significand_of(bits);
  // The row at its byte offset: indexing by offset / 64 would shift down
  // and up again (3 instructions a value more, callgrind).
  const auto* const first_row = reinterpret_cast<const char*>(scale_rows.data());
  const auto& scale = *reinterpret_cast<const scale_row*>(first_row + offset);
  const auto up_one = static_cast<std::size_t>(m >= scale.first_of_upper_decade);

  // Both roundings at once (two_stage_rounding.h): adding 2^64 less the
  // threshold carries into the high half exactly when the fraction reaches
  // it.
  const std::uint64_t digits =
      wide_product_high_plus(m, scale.to_eight_digits[up_one], 0 - eight_digit_threshold_of_2_64);
  if (digits == 100000000) {  // 9.99999995 became 10.0000000
    return write_eight_digit_exponent(out, sign_bit_of(bits), 10000000,
                                      scale.exponent_texts[up_one + 1]);
  }
  return write_eight_digit_exponent(out, sign_bit_of(bits), digits, scale.exponent_texts[up_one]);
}
