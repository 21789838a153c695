// The number syntax in full (parse_number), the exact decimal-to-double
// conversion behind it, and the data fields' general tier.
#include "number_parse.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Significant digits the exact conversion keeps. Every midpoint between two
// doubles has at most 767 significant digits, so the digits after these
// only matter as "some are not zero", which one more 1 digit says.
constexpr int kept_digits = 780;

// Written exponents saturate here: far beyond any double, and no sum of
// such exponents and field lengths can overflow.
constexpr long long exponent_limit = 1000000000;

// The double nearest the decimal number whose digits (with at most one
// point, `mark`) are [first, last), times 10^written_exponent; plus infinity or 0
// beyond the double range. Sign-less. The digits are copied, the point
// dropped and the rest past kept_digits folded into one, into a bounded
// buffer that std::from_chars then converts.
double exact_decimal_value(const char* first, const char* last, long long written_exponent,
                           char mark) {
  char text[kept_digits + 1 + 24];
  int count = 0;         // significant digits in `text`
  bool dropped = false;  // a non-zero digit past kept_digits
  long long integer_digits = 0;
  long long leading_zeros = 0;
  bool point = false;
  for (const char* p = first; p != last; ++p) {
    if (*p == mark) {
      point = true;
      continue;
    }
    integer_digits += static_cast<long long>(!point);
    if (count == 0 && *p == '0') {
      ++leading_zeros;
    } else if (count < kept_digits) {
      text[count++] = *p;
    } else {
      dropped = dropped || *p != '0';
    }
  }
  if (count == 0) return 0.0;
  if (dropped) text[count++] = '1';
  // The first significant digit's place, and the last's.
  const long long first_place = integer_digits - 1 - leading_zeros + written_exponent;
  const long long last_place = first_place - (count - 1);
  text[count] = 'e';
  const auto end = std::to_chars(text + count + 1, text + sizeof text, last_place).ptr;
  double value = 0;
  const auto result = std::from_chars(text, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    return first_place > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// The written exponent of digits [first, last), saturated at exponent_limit.
long long exponent_value(const char* first, const char* last) {
  long long written = 0;
  for (const char* p = first; p != last; ++p) {
    written = std::min(written * 10 + (*p - '0'), exponent_limit);
  }
  return written;
}

parse_result parse_integer(const char* p, const char* last, bool negative) {
  constexpr long long limit = 1LL << 31;
  long long magnitude = 0;
  const char* const digits = p;
  while (p != last && is_digit(*p)) {
    magnitude = std::min(magnitude * 10 + (*p - '0'), limit);
    ++p;
  }
  if (p == digits) return {0, p, false};
  const long long value = negative ? -magnitude : std::min(magnitude, limit - 1);
  return {static_cast<double>(value), p, true};
}

}  // namespace

parse_result parse_number(const char* first, const char* last, number_variant variant,
                          char decimal_mark) {
  const char* p = first;
  while (p != last && is_space(*p)) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (variant == number_variant::answer_integer) return parse_integer(p, last, negative);

  const char* const mantissa = p;
  int digit_count = 0;
  bool point = false;
  for (; p != last; ++p) {
    if (is_digit(*p)) {
      ++digit_count;
    } else if (*p == decimal_mark && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digit_count == 0) return {0, p, false};
  const char* const mantissa_end = p;

  long long exponent = 0;
  const bool letter =
      p != last && (*p == 'e' || *p == 'E' ||
                    (variant == number_variant::data_field && (*p == 'd' || *p == 'D')));
  if (letter) {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (q != last && (*q == '+' || *q == '-')) {
      exponent_negative = *q == '-';
      ++q;
    }
    const char* const digits = q;
    while (q != last && is_digit(*q)) ++q;
    if (q != digits) {
      exponent = exponent_value(digits, q);
      if (exponent_negative) exponent = -exponent;
      p = q;
    } else if (variant == number_variant::answer_real) {
      p = q;  // an answer takes the letter and its sign even without digits
    }
  }
  const double magnitude = exact_decimal_value(mantissa, mantissa_end, exponent, decimal_mark);
  return {negative ? -magnitude : magnitude, p, true};
}

namespace {

// The exact conversion, kept out of line so that the fast tiers stay small.
[[gnu::noinline]] const char* parse_data_number_exactly(const char* first, const char* last,
                                                        float& value, char mark) {
  const parse_result r = parse_number(first, last, number_variant::data_field, mark);
  value = static_cast<float>(r.value);
  if (std::isinf(value)) ++parse_detail::numbers_beyond_float;
  return r.ptr;
}

// Every shape the straight tier leaves: the converted times' tier, which
// reads the same syntax as a double (rounded once more to float here), else
// the exact conversion. Out of line, as wide_magnitude.
template <char mark>
[[gnu::noinline]] const char* parse_data_number_other(const char* first, const char* last,
                                                      float& value) {
  double v = 0;
  const char* const end = parse_fast_double<mark>(first, last, v);
  if (end == nullptr) return parse_data_number_exactly(first, last, value, mark);
  value = static_cast<float>(v);
  if (std::isinf(value)) ++parse_detail::numbers_beyond_float;
  return end;
}

}  // namespace

template <bool for_float>
bool parse_detail::wide_magnitude(std::uint64_t mantissa, int scale, double& magnitude) {
  if constexpr (for_float) {
    // Below half the least float, or beyond the greatest (10^39 and more).
    if (scale <= -66 || mantissa == 0) {
      magnitude = 0;
      return true;
    }
    if (scale >= 39) {
      magnitude = HUGE_VAL;
      return true;
    }
  }
  return wide_nearest_double(mantissa, scale, magnitude);
}

template bool parse_detail::wide_magnitude<false>(std::uint64_t, int, double&);
template bool parse_detail::wide_magnitude<true>(std::uint64_t, int, double&);

template <char mark>
const char* parse_data_number_general(const char* first, const char* last, float& value) {
  const char* stop = nullptr;
  if (last - first >= straight_room) {
    if (parse_straight_number<mark, true>(first, last, value, stop)) return stop;
  } else if (parse_straight_number<mark, false>(first, last, value, stop)) {
    return stop;
  }
  return parse_data_number_other<mark>(first, last, value);
}

std::uint64_t data_numbers_beyond_float() {
  return parse_detail::numbers_beyond_float;
}

template const char* parse_data_number_general<'.'>(const char*, const char*, float&);
template const char* parse_data_number_general<','>(const char*, const char*, float&);

float parse_data_field(const char* first, const char* last) {
  float value = 0;
  parse_data_number(first, last, value);
  return value;
}
