// The number syntax in full (parse_number), the exact decimal-to-double
// conversion behind it, and the data fields' general tier.
#include "number_parse.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using parse_detail::digit_run;
using parse_detail::load8;
using parse_detail::nearest_double;
using parse_detail::repeat_byte;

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

// The data fields beyond single precision read so far.
std::uint64_t numbers_beyond_float = 0;

// The exact conversion, kept out of line so that the fast tiers stay small.
[[gnu::noinline]] const char* parse_data_number_exactly(const char* first, const char* last,
                                                        float& value, char mark) {
  const parse_result r = parse_number(first, last, number_variant::data_field, mark);
  value = static_cast<float>(r.value);
  if (std::isinf(value)) ++numbers_beyond_float;
  return r.ptr;
}

// The shapes [-]d.ddd with up to 8 fraction digits and an optional e+dd or
// e-dd (with `mark` for the point), on a short path: the fraction bytes are read as one word and
// its digits up to the first non-digit valued as 8 digits. Sets `value` and `stop` and returns
// true, or returns false for every other shape. Needs data_number_room readable bytes from `first`.
template <char mark>
bool parse_short_fraction(const char* first, float& value, const char*& stop) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const bool negative = *first == '-';
  const char* const p = first + (static_cast<int>(negative) | static_cast<int>(*first == '+'));
  const std::uint64_t word = load8(p + 2);
  const std::uint64_t non_digits = parse_detail::non_digit_bytes(word);
  const std::uint64_t kept = ((non_digits & (0 - non_digits)) >> 7) - 1;
  const char* const end = p + 2 + digit_run(word);
  if (!is_digit(p[0]) || p[1] != mark || is_digit(*end)) return false;
  const std::uint64_t mantissa = static_cast<std::uint64_t>(p[0] - '0') * 100000000 +
                                 parse_detail::eight_digit_value((word ^ repeat_byte('0')) & kept);
  int scale = -8;
  stop = end;
  const char letter = static_cast<char>(*end | 0x20);
  if (letter == 'e' || letter == 'd') {
    int exponent = 0;
    if (!parse_detail::two_digit_exponent(end + 1, exponent)) return false;
    scale += exponent;
    stop = end + 4;
  }
  if (scale < -22 || scale > 22) return false;
  value = static_cast<float>(nearest_double(mantissa, scale) * parse_detail::signs[negative]);
  return true;
}

// The digits of a run of `run` (0 to 8) digit bytes at the start of
// `word`, appended to `mantissa`.
inline std::uint64_t append_run(std::uint64_t mantissa, std::uint64_t word, int run) {
  if (run == 0) return mantissa;
  return mantissa * pow10_u64[static_cast<std::size_t>(run)] +
         parse_detail::digits_value(word, run);
}

// The shapes exporters write, read a word at a time: a sign, 1 to 7 digits,
// a mark and digits after it (19 at most in all, zeros before the first
// other digit not counted), and an exponent of e, E, d or D, a sign and 1
// to 3 digits. Sets `value` and `stop` and returns true; returns false for
// every other shape, for the few values whose rounding the powers of five
// cannot decide, and where a word it would read runs past `last`: the
// digit-at-a-time path then takes the field.
template <char mark>
bool parse_straight(const char* first, const char* last, float& value, const char*& stop) {
  if constexpr (std::endian::native != std::endian::little) return false;
  // Each word read, and the byte after the number, lie before `last`.
  const auto room = [last](const char* at) { return last - at > 8; };
  // The sign and the first word (an empty field may end the bytes read).
  if (!room(first + 1)) return false;
  const char lead = *first;
  const bool negative = lead == '-';
  const char* p = first + (static_cast<int>(negative) | static_cast<int>(lead == '+'));
  std::uint64_t word = load8(p);
  int run = digit_run(word);
  if (run == 0 || run == 8) return false;  // no digit first, or 8 and more before the mark
  std::uint64_t mantissa = parse_detail::digits_value(word, run);
  // Digits that count: zeros before the first other digit do not.
  int digits = mantissa == 0 ? 0 : run;
  p += run;
  int scale = 0;
  if (*p == mark) {
    ++p;
    if (!room(p)) return false;
    if (mantissa == 0) {
      // Zeros after the mark and before the first other digit: the scale's.
      const std::uint64_t zeros = load8(p) ^ parse_detail::repeat_byte('0');
      const int skipped = zeros == 0 ? 8 : std::countr_zero(zeros) >> 3;
      p += skipped;
      scale -= skipped;
    }
    // Up to three words of digits after the mark.
    for (int words = 0;; ++words) {
      if (words == 3 || !room(p)) return false;
      word = load8(p);
      run = digit_run(word);
      mantissa = append_run(mantissa, word, run);
      p += run;
      scale -= run;
      digits += run;
      if (run < 8) break;
    }
  }
  if (digits > 19) return false;
  const char letter = static_cast<char>(*p | 0x20);
  if (letter == 'e' || letter == 'd') {
    const char* q = p + 1;
    if (!room(q + 1)) return false;
    const bool exp_negative = *q == '-';
    q += static_cast<int>(exp_negative) | static_cast<int>(*q == '+');
    run = digit_run(load8(q));
    if (run > 3) return false;
    if (run > 0) {
      const auto exponent = static_cast<int>(parse_detail::digits_value(load8(q), run));
      scale += exp_negative ? -exponent : exponent;
      p = q + run;
    }
  }
  double magnitude = 0;
  if (mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    magnitude = nearest_double(mantissa, scale);
  } else if (scale <= -66) {
    magnitude = 0;  // below half the least float: a zero of its sign
  } else if (!parse_detail::wide_nearest_double(mantissa, scale, magnitude)) {
    return false;
  }
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(negative) << 63;
  value =
      static_cast<float>(std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign_bit));
  if (std::isinf(value)) ++numbers_beyond_float;
  stop = p;
  return true;
}

}  // namespace

template <char mark>
const char* parse_data_number_general(const char* first, const char* last, float& value) {
  const char* stop = nullptr;
  if (last - first >= data_number_room && parse_short_fraction<mark>(first, value, stop)) {
    return stop;
  }
  if (parse_straight<mark>(first, last, value, stop)) {
    return stop;
  }
  // Every other shape: the converted times' tier, which reads the same
  // syntax as a double (rounded once more to float here), else the exact
  // conversion.
  double v = 0;
  const char* const end = parse_fast_double<mark>(first, last, v);
  if (end == nullptr) return parse_data_number_exactly(first, last, value, mark);
  value = static_cast<float>(v);
  if (std::isinf(value)) ++numbers_beyond_float;
  return end;
}

std::uint64_t data_numbers_beyond_float() {
  return numbers_beyond_float;
}

template const char* parse_data_number_general<'.'>(const char*, const char*, float&);
template const char* parse_data_number_general<','>(const char*, const char*, float&);

float parse_data_field(const char* first, const char* last) {
  float value = 0;
  parse_data_number(first, last, value);
  return value;
}
