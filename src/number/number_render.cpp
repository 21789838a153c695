// Rendering goes in two stages: the value becomes its 17-digit decimal string
// (decimal17.h), then the layout step here rounds that string again to the
// digits shown and writes the fixed, exponent or general form.
#include "number_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "decimal17.h"
#include "exponent_14_tables.h"
#include "number_bits.h"
#include "two_stage_rounding.h"

namespace {

using render_detail::exponent_text_of;
using render_detail::write_exponent;

// The digits of a value rounded to a number of significant digits.
struct rounded_digits {
  char digits[max_render_size] = {};
  int count = 0;     // digits held
  int exponent = 0;  // place value of digits[0] is 10^exponent
};

// Keeps `count` significant digits (count >= 1) of the 17-digit string `ds`,
// rounding half up on the next digit (the second stage of the rounding);
// zeros stand past the 17th.
void round_to(const char* ds, int exponent, int count, rounded_digits& r) {
  r.count = count;
  r.exponent = exponent;
  const int copied = std::min(count, first_stage_digits);
  std::memcpy(r.digits, ds, static_cast<std::size_t>(copied));
  std::memset(r.digits + copied, '0', static_cast<std::size_t>(count - copied));
  if (count >= first_stage_digits || !rounds_half_up(ds[count] - '0')) return;
  for (int i = count - 1; i >= 0; --i) {
    if (r.digits[i] != '9') {
      ++r.digits[i];
      return;
    }
    r.digits[i] = '0';
  }
  r.digits[0] = '1';  // every digit carried: 99.9 became 100.0
  ++r.exponent;
}

// The digit of `r` at place value 10^place.
char digit_at(const rounded_digits& r, int place) {
  const int i = r.exponent - place;
  return (i >= 0 && i < r.count) ? r.digits[i] : '0';
}

// Fixed point from place max(exponent, 0) down to 10^-fraction.
char* write_fixed(char* out, const rounded_digits& r, int fraction) {
  for (int place = std::max(r.exponent, 0); place >= 0; --place) *out++ = digit_at(r, place);
  if (fraction <= 0) return out;
  *out++ = '.';
  for (int place = -1; place >= -fraction; --place) *out++ = digit_at(r, place);
  return out;
}

// Drops trailing zeros after a point, and the point when nothing follows it.
char* strip_fraction(char* begin, char* end) {
  if (std::find(begin, end, '.') == end) return end;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return end;
}

int width_of(conversion c) {
  switch (c) {
    case conversion::fixed:
      return 0;
    case conversion::general_9_4:
      return 9;
    default:
      return 14;
  }
}

// The rendering without padding.
char* render_body(char* out, conversion c, double value) {
  if (std::isnan(value)) return std::copy_n("nan", 3, out);
  if (std::isinf(value))
    return value < 0 ? std::copy_n("-inf", 4, out) : std::copy_n("inf", 3, out);
  if (value < 0) *out++ = '-';
  const double magnitude = std::fabs(value);

  char ds[first_stage_digits] = {};
  int exponent = 0;
  if (magnitude == 0) {
    std::memset(ds, '0', sizeof ds);
  } else {
    const decimal17 d = to_decimal17(magnitude);
    write_decimal_digits(ds, d.digits);
    exponent = d.exponent;
  }

  rounded_digits r;
  switch (c) {
    case conversion::fixed: {
      const int count = exponent + 7;  // digits down to the 10^-6 place
      if (count >= 1) {
        round_to(ds, exponent, count, r);
      } else {
        r.count = 1;
        r.digits[0] = (count == 0 && ds[0] >= '5') ? '1' : '0';
        r.exponent = -6;
      }
      return write_fixed(out, r, 6);
    }
    case conversion::exponent_14_7: {
      round_to(ds, exponent, 8, r);
      *out++ = r.digits[0];
      *out++ = '.';
      out = std::copy_n(r.digits + 1, 7, out);
      return write_exponent(out, r.exponent);
    }
    default: {
      const int precision = c == conversion::general_14_7 ? 7 : 4;
      round_to(ds, exponent, precision, r);
      char* const start = out;
      if (r.exponent < -4 || r.exponent >= precision) {
        *out++ = r.digits[0];
        *out++ = '.';
        out = std::copy_n(r.digits + 1, precision - 1, out);
        out = strip_fraction(start, out);
        return write_exponent(out, r.exponent);
      }
      out = write_fixed(out, r, precision - 1 - r.exponent);
      return strip_fraction(start, out);
    }
  }
}

// The "%14.7e" text from `digits`, the first 18 or 19 digits of the value
// truncated, of which the first has the place value 10^(exponent + 1) when
// there are 19. Writes the sign too.
char* write_exponent_14(char* out, bool negative, std::uint64_t digits, int exponent) {
  // Bring the truncated digits to 19 (a trailing 0 keeps them truncated),
  // arithmetically: which case applies is as good as random in real data.
  const auto eighteen = static_cast<std::uint64_t>(digits < pow10_u64[18]);
  exponent += static_cast<int>(1 - eighteen);
  digits *= 1 + 9 * eighteen;
  // Both roundings at once (two_stage_rounding.h): adding a unit of the
  // eighth digit less the threshold carries into it exactly when the 11
  // digits below it reach the threshold; the first 8 digits of the sum are
  // the ones shown.
  static_assert(eight_digit_unit == pow10_u64[11]);
  std::uint64_t rounded = digits + (eight_digit_unit - eight_digit_threshold_units);
  if (rounded >= pow10_u64[19]) {  // 9.99999995 became 10.0000000
    rounded = pow10_u64[18];
    ++exponent;
  }
  return render_detail::write_eight_digit_exponent(out, negative, rounded / pow10_u64[11],
                                                   exponent_text_of(exponent));
}

// Every value render_exponent_14_wide leaves: zeros, subnormals, non-finite
// values and magnitudes outside about 1e-10 to 1e15.
[[gnu::noinline]] char* render_exponent_14_extreme(char* out, double value) {
  std::uint64_t digits = 0;
  int exponent = 0;
  if (value == 0 ||
      !decimal17_detail::truncated_leading_digits(std::fabs(value), digits, exponent)) {
    return render_to(out, conversion::exponent_14_7, value);  // zeros, non-finite, extremes
  }
  return write_exponent_14(out, value < 0, digits, exponent);
}

}  // namespace

char* render_to(char* out, conversion c, double value) {
  char body[max_render_size];
  const char* const end = render_body(body, c, value);
  const auto size = static_cast<int>(end - body);
  const int padding = width_of(c) - size;
  if (padding > 0) {
    std::memset(out, ' ', static_cast<std::size_t>(padding));
    out += padding;
  }
  return std::copy(static_cast<const char*>(body), end, out);
}

std::string render(conversion c, double value) {
  char text[max_render_size];
  return {text, render_to(text, c, value)};
}

std::string render_unpadded(conversion c, double value) {
  char text[max_render_size];
  const char* const end = render_to(text, c, value);
  const char* first = text;
  while (first != end && *first == ' ') ++first;
  return {first, end};
}

std::string render_integer(std::int64_t value) {
  char text[21];
  char* out = text;
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  return {text, write_decimal_digits(out, magnitude)};
}

char* render_exponent_14_wide(char* out, double value) {
  // Values from about 1e-10 to 1e15 take one 64 x 64 bit product and a
  // right shift: floor(m * 2^e * 10^k) = (m * 5^k) >> -(e + k).
  const std::uint64_t bits = bits_of(value);
  const int biased = biased_exponent_of(bits);
  const int low = floor_log10_pow2(biased - double_exponent_bias);
  const int k = 17 - low;
  const int shift = binary_exponent_of(biased) + k;
  if (biased == 0 || biased == double_max_biased_exponent || k < 0 || k > 27 || shift >= 0) {
    return render_exponent_14_extreme(out, value);
  }
  const wide_product_halves product =
      wide_product(normal_significand_of(bits), pow5_u64[static_cast<std::size_t>(k)]);
  return write_exponent_14(out, sign_bit_of(bits), shift_right(product, -shift), low);
}
