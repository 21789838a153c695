// Reading numbers: the decimal syntax of the dialogue's answers and of the
// input file's data fields, with the data fields' fast tiers inline.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "number_bits.h"
#include "parse_tables.h"

// Whitespace of the number syntax and of the input's field separators: space,
// tab, line feed, vertical tab, form feed and carriage return.
constexpr bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// The three syntaxes of numbers read by the program.
enum class number_variant {
  answer_integer,  // sign and digits; saturates to the 32-bit range
  answer_real,     // sign, digits with one point, "e" exponent
  data_field,      // as answer_real, exponents also with "d"; sign-less rules below
};

// What parse_number found, in the shape of std::from_chars.
struct parse_result {
  double value = 0;           // the number; 0 when none was found
  const char* ptr = nullptr;  // where reading stopped
  bool found = false;         // false: no number begins here
};

// Reads one number of `variant` from the start of [first, last): the one
// definition of the syntax, which every fast tier below must agree with.
// Reals take `decimal_mark` as their point ('.' or ','). Leading whitespace
// is skipped. When no number is found, `ptr` is still past
// the whitespace and the sign (and, for reals, the point) that were taken.
// Reals are the decimal value rounded to double; beyond the double range they
// are plus or minus infinity, below it a signed zero. Never allocates.
parse_result parse_number(const char* first, const char* last, number_variant variant,
                          char decimal_mark = '.');

// The value of one whitespace-free data field, rounded to single precision:
// the leading number of the field, or 0 when it has none.
float parse_data_field(const char* first, const char* last);

// The same for the field that starts at `first` (not whitespace) within
// [first, last), which may run past the field's end: sets `value` and
// returns where the number stopped, at or before the field's end, or
// `first` when the field starts with no number (a sign or a point alone
// included), so that the reader sees the field is not all number. Agrees
// with parse_number's data_field variant rounded to float, and with its
// stop where it found a number, with `mark` ('.' or ',') as the decimal
// mark.
template <char mark = '.'>
inline const char* parse_data_number(const char* first, const char* last, float& value);

// How many data fields read so far (by any of the procedures above and
// below) held a number beyond single precision, read as inf or -inf: a
// count that only grows, which a reader compares before and after its
// lines. Such numbers take the exact conversion, where they are counted,
// so that the fast tiers pay nothing for it.
std::uint64_t data_numbers_beyond_float();

// The bytes from a field's start that parse_data_number_in_room may read.
inline constexpr std::ptrdiff_t data_number_room = 24;

// The usual shapes recorders write, straight from a line with
// data_number_room bytes readable from `first`: "%.6f" ([-]d.dddddd) and
// "%.7e" ([-]d.ddddddde+dd, the letter e, E, d or D, the sign + or -),
// with `mark` as the point. Sets `value` and returns the end of the
// number, or returns null for every other shape (a "+" sign, other digit
// counts, a three-digit exponent's first two digits...). The number ends
// there only if the byte at the end is no digit and no exponent letter:
// the caller checks it is its separator or the line end. Where it returns
// an end, value and end agree with parse_data_number (and so with
// parse_number rounded to float).
template <char mark = '.'>
inline const char* parse_usual_number(const char* first, float& value);

// "%.6f" of numbers from 10 up to 1000 in size, as a time past 10 s is
// written: [-]dd.dddddd or [-]ddd.dddddd, with `mark` as the point, from a
// line with data_number_room bytes readable from `first`. As
// parse_usual_number: the value and the end, or null for every other
// shape; the caller checks the byte at the end.
template <char mark = '.'>
inline const char* parse_wider_fixed(const char* first, float& value);

// parse_data_number for a field with at least data_number_room bytes from
// `first` to `last`: the reader's path for every field but those near the
// end of what it has read.
template <char mark = '.'>
inline const char* parse_data_number_in_room(const char* first, const char* last, float& value);

// parse_data_number for every shape of field: the straight tier, then the
// converted times' tier (parse_fast_double), then the exact conversion of
// parse_number. Instantiated for the marks '.' and ','.
template <char mark = '.'>
const char* parse_data_number_general(const char* first, const char* last, float& value);

// The pieces of the data-field fast tiers, inline because the reader calls
// them once a field; public for the tests and benchmarks.
namespace parse_detail {

constexpr std::uint64_t repeat_byte(std::uint8_t b) {
  return 0x0101010101010101u * b;
}

inline std::uint64_t load8(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The top bit of each byte of `word` that is no decimal digit, exactly: no
// carry crosses from one byte into the next.
constexpr std::uint64_t non_digit_bytes(std::uint64_t word) {
  const std::uint64_t x = word ^ repeat_byte('0');  // digits become 0..9
  return (((x & repeat_byte(0x7F)) + repeat_byte(0x76)) | x) & repeat_byte(0x80);
}

// How many of the 8 bytes of `word`, first byte lowest, are decimal digits
// before the first one that is not.
constexpr int digit_run(std::uint64_t word) {
  return std::countr_zero(non_digit_bytes(word)) >> 3;
}

// Whether some byte of `x` is above 9, for a word whose every byte must be
// 0..9: one operation fewer than non_digit_bytes, because a carry out of a
// byte at 0x80 or above may spill into the next one only when that byte
// already fails.
constexpr bool any_byte_above_nine(std::uint64_t x) {
  return (((x + repeat_byte(0x76)) | x) & repeat_byte(0x80)) != 0;
}

// The value of 8 digits held as bytes 0 to 9, first digit lowest: pairs,
// then quads, then all eight, each step one multiplication for all lanes.
[[gnu::always_inline]] constexpr std::uint64_t eight_digit_value(std::uint64_t digits) {
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
  return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
}

// eight_digit_value for one or two digits held in the top two bytes, zeros
// before them: its first step alone gives them, in byte 6.
[[gnu::always_inline]] constexpr std::uint64_t top_two_digits_value(std::uint64_t digits) {
  return ((digits * 10 + (digits >> 8)) >> 48) & 0xFF;
}

// The value of the first `count` (1 to 8) digit bytes of `word`.
[[gnu::always_inline]] constexpr std::uint64_t digits_value(std::uint64_t word, int count) {
  word -= repeat_byte('0');
  word <<= 8 * (8 - count);  // drops the bytes after the run, zeros lead
  return eight_digit_value(word);
}

// The double nearest mantissa * 10^scale, for mantissa <= 2^53 and |scale|
// <= 22: both operands are exact doubles, so the one operation rounds
// correctly.
inline double nearest_double(std::uint64_t mantissa, int scale) {
  const auto v = static_cast<double>(mantissa);
  return scale < 0 ? v / ten_to[-scale] : v * ten_to[scale];
}

// The double nearest mantissa * 10^scale, for any 64-bit mantissa and a
// scale within the powers of five, where the truncated power decides it
// (the Eisel-Lemire method): the mantissa, shifted to its top bit, times
// the power's significand gives the value's leading bits; the power falls
// short of 5^q by less than a unit of its last bit, so the product falls
// short by less than one unit of its high word (a second product with the
// power's low word brings that to under two units of the low word). Where
// the bits below the 54 kept are all ones, such a shortfall could carry
// into them; where they are all zeros with the round bit set, the value
// may be a tie, which rounds to even. Both are left to the exact
// conversion: returns false. Otherwise sets `result` and returns true.
inline bool wide_nearest_double(std::uint64_t mantissa, int scale, double& result) {
  if (mantissa == 0) {
    result = 0;
    return true;
  }
  if (scale < min_power_of_five || scale > max_power_of_five) return false;
  const power_of_five& power = powers_of_five[static_cast<std::size_t>(scale - min_power_of_five)];
  const int shift = std::countl_zero(mantissa);
  const std::uint64_t top = mantissa << shift;
  wide_product_halves z = wide_product(top, power.high);
  constexpr std::uint64_t below = 0x1FF;  // the bits under the 54 kept, or all but one
  if ((z.high & below) == below) {
    const std::uint64_t tail = wide_product(top, power.low).high;
    const std::uint64_t low = z.low + tail;
    z.high += static_cast<std::uint64_t>(low < z.low);
    z.low = low;
    if ((z.high & below) == below && z.low >= ~std::uint64_t{0} - 1) return false;
  }
  // The product's top bit is bit 127 or 126: 54 bits from it.
  const int upper = static_cast<int>(z.high >> 63);
  std::uint64_t bits = z.high >> (upper + 9);
  const std::uint64_t dropped = z.high & ((std::uint64_t{1} << (upper + 9)) - 1);
  if ((bits & 1) != 0 && dropped == 0 && z.low == 0) return false;
  bits = (bits + (bits & 1)) >> 1;  // rounded to 53 bits
  int exponent = power.binary_exponent + scale - shift + upper + 63;
  if (bits >> 53 != 0) {  // rounded up to 2^53
    bits >>= 1;
    ++exponent;
  }
  const int biased = exponent + double_exponent_bias;
  if (biased <= 0 || biased >= double_max_biased_exponent) return false;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << double_fraction_bits) - 1);
  result =
      std::bit_cast<double>(static_cast<std::uint64_t>(biased) << double_fraction_bits | fraction);
  return true;
}

// A double that rounds to the same float as nearest_double(mantissa, scale),
// for mantissa < 10^8 and |scale| <= 22, by one multiplication: negative
// scales multiply by the rounded 10^scale instead of dividing. The product
// can differ from the quotient in the last bit of the double, but never
// across a float rounding boundary; the number tests check every such
// mantissa and scale when asked to sweep them all.
inline double double_for_float(std::uint64_t mantissa, int scale) {
  // Below 2^63 the signed conversion is exact and one instruction shorter.
  return static_cast<double>(static_cast<std::int64_t>(mantissa)) * ten_to[scale];
}

// The usual exponent after its letter at `p`: a sign, two digits and a byte
// that is no digit, checked as one word. Sets `exponent` and returns true,
// or returns false for every other shape. Reads 4 bytes.
inline bool two_digit_exponent(const char* p, int& exponent) {
  std::uint32_t tail = 0;
  std::memcpy(&tail, p, sizeof tail);
  const std::uint32_t sign = tail & 0xFF;
  const std::uint32_t digits = tail ^ 0x30303000u;  // digits become 0..9
  const std::uint32_t non_digits = (((digits & 0x7F7F7F7Fu) + 0x76767676u) | digits) & 0x80808000u;
  if (((sign - '+') & ~2u) != 0 || non_digits != 0x80000000u) return false;
  const auto magnitude = static_cast<int>(((digits >> 8) & 0xFF) * 10 + ((digits >> 16) & 0xFF));
  const int flip = -static_cast<int>(sign == '-');
  exponent = (magnitude ^ flip) - flip;
  return true;
}

// The float of `digits` (below 2^31) times the signed power at `place` in
// signed_powers_of_ten: double_for_float with the sign in the same product.
// Below 2^31 the 32-bit conversion to double is exact and needs no
// widening first.
inline float signed_float(std::uint64_t digits, std::size_t place) {
  return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(digits)) *
                            signed_powers_of_ten[place]);
}

// Takes the digits at `p`, before `last`, into `mantissa` (times ten a
// digit) and `count`: eight at a time from one word while eight bytes are
// readable, then one at a time. Stops at the first byte that is no digit, or
// once `count` passes 19 (the mantissa is then no longer exact: the caller
// gives up).
inline const char* take_digit_run(const char* p, const char* last, std::uint64_t& mantissa,
                                  int& count) {
  if constexpr (std::endian::native == std::endian::little) {
    while (last - p >= 8 && count <= 19) {
      const std::uint64_t word = load8(p);
      const int run = digit_run(word);
      if (run == 0) return p;
      mantissa = mantissa * pow10_u64[static_cast<std::size_t>(run)] +
                 eight_digit_value((word - repeat_byte('0')) << (8 * (8 - run)));
      count += run;
      p += run;
      if (run < 8) return p;
    }
  }
  for (; p != last && is_digit(*p) && count <= 19; ++p) {
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    ++count;
  }
  return p;
}

// The data fields beyond single precision read so far (data_numbers_beyond_float).
inline std::uint64_t numbers_beyond_float = 0;

// The digits of a run of `run` (0 to 8) digit bytes at the start of
// `word`, appended to `mantissa`.
[[gnu::always_inline]] inline std::uint64_t append_run(std::uint64_t mantissa, std::uint64_t word,
                                                       int run) {
  if (run == 0) return mantissa;
  // One or two, as a 17-digit mantissa's third word holds: 6 instructions
  // fewer (callgrind).
  const std::uint64_t digits = (word - repeat_byte('0')) << (8 * (8 - run));
  const std::uint64_t value = run <= 2 ? top_two_digits_value(digits) : eight_digit_value(digits);
  return mantissa * pow10_u64[static_cast<std::size_t>(run)] + value;
}

// The digits at `p`, up to 15, a word at a time: their value (0 for none)
// in `value` and `p` moved past them. False for 16 and more, and where a
// second word would run past `last` (with `roomy`, the caller has checked
// that 16 bytes and one more are readable).
template <bool roomy>
[[gnu::always_inline]] inline bool up_to_15_digits(const char*& p, const char* last,
                                                   std::uint64_t& value) {
  std::uint64_t word = load8(p);
  int run = digit_run(word);
  if (run < 8) {
    value = append_run(0, word, run);
    p += run;
    return true;
  }
  if (!roomy && last - (p + 8) <= 8) return false;
  value = eight_digit_value(word - repeat_byte('0'));
  word = load8(p + 8);
  run = digit_run(word);
  if (run == 8) return false;
  value = append_run(value, word, run);
  p += 8 + run;
  return true;
}

// For a mantissa above 2^53 and below 2^64 and a scale within 10^-22 to
// 10^22, a double that rounds to the same float as the double nearest
// mantissa * 10^scale, where two roundings decide it: the mantissa rounded
// to a double, then one operation with the exact power, each within half a
// unit of the result's last bit, leave `rough` within 2.5 units of the
// nearest double (three where the two lie either side of a power of two,
// which is no float's midpoint). Where `rough` is more than 8 units from
// the midpoint between two floats (its 29 bits below a float's are not
// within 8 of 2^28), both lie on the same side of it and round to the same
// float. Such values are at least 2^53 x 10^-22, above the least normal
// float, so a float's last bit is always the double's 29th. False for the
// 17 in 2^29 that are that close (wide_nearest_double then decides them).
inline bool rough_magnitude_for_float(std::uint64_t mantissa, int scale, double& magnitude) {
  const auto v = static_cast<double>(mantissa);
  const double rough = scale < 0 ? v / ten_to[-scale] : v * ten_to[scale];
  constexpr std::uint64_t below_float = (std::uint64_t{1} << 29) - 1;
  constexpr std::uint64_t margin = 8;
  const std::uint64_t low = std::bit_cast<std::uint64_t>(rough) & below_float;
  if (low - ((std::uint64_t{1} << 28) - margin) <= 2 * margin) return false;
  magnitude = rough;
  return true;
}

// wide_nearest_double out of line, so that the tiers that call it keep a
// light frame. With `for_float` (the value is rounded to float next), a
// double that rounds to the same float: a scale of 10^-66 or less is below
// half the least float (a zero at once), one of 10^39 or more beyond the
// greatest (an infinity).
template <bool for_float>
[[gnu::noinline]] bool wide_magnitude(std::uint64_t mantissa, int scale, double& magnitude);

// The double nearest mantissa * 10^scale, for a mantissa below 10^19 (with
// `for_float`, one that rounds to the same float): one exact operation
// where both are exact doubles, with `for_float` two roundings where they
// decide it (rough_magnitude_for_float), else wide_magnitude. False where
// the powers of five cannot decide it (the exact conversion then takes the
// number).
template <bool for_float>
[[gnu::always_inline]] inline bool nearest_magnitude(std::uint64_t mantissa, int scale,
                                                     double& magnitude) {
  const bool exact_power = scale >= -22 && scale <= 22;
  if (mantissa <= (std::uint64_t{1} << 53) && exact_power) {
    magnitude = nearest_double(mantissa, scale);
    return true;
  }
  if (for_float && exact_power && rough_magnitude_for_float(mantissa, scale, magnitude)) {
    return true;
  }
  return wide_magnitude<for_float>(mantissa, scale, magnitude);
}

}  // namespace parse_detail

// The number that starts at `first`, before `last`, as the double nearest
// it, when that is one correctly rounded operation away: a sign, digits
// with one `mark` among them, an exponent of e, E, d or D, a sign and 1 to
// 3 digits, of at most 19 digits (zeros before the first other digit not
// counted): one division or multiplication where the value is at most 2^53
// and the scale within 10^-22..10^22 (the mantissa and the power both
// exact doubles), else wide_magnitude. Sets `value` and returns the
// number's end, as parse_number ends it (a letter without exponent digits
// is not taken); returns `first` when no number starts there (a sign or a
// point alone), null for a number beyond that case, which the exact
// conversion takes (and for every number on targets that compute doubles
// in a wider format, such as x87). The converted times' fast tier.
template <char mark>
inline const char* parse_fast_double(const char* first, const char* last, double& value) {
  using namespace parse_detail;
  // Where doubles are computed in a wider format first (x87), the one
  // operation would round twice: the exact conversion then takes it all.
  if constexpr (FLT_EVAL_METHOD != 0) return nullptr;
  const char* p = first;
  const char lead = p != last ? *p : '\0';
  const bool negative = lead == '-';
  p += static_cast<int>(negative) | static_cast<int>(lead == '+');
  std::uint64_t mantissa = 0;
  int count = 0;
  p = take_digit_run(p, last, mantissa, count);
  int fraction_digits = 0;
  bool any_digit = count > 0;
  if (p != last && *p == mark) {
    const char* const fraction = p + 1;
    const char* q = fraction;
    // Zeros that lead the digits count in the scale alone.
    if (mantissa == 0) {
      while (q != last && *q == '0') ++q;
    }
    p = take_digit_run(q, last, mantissa, count);
    fraction_digits = static_cast<int>(p - fraction);
    any_digit = any_digit || p != fraction;
  }
  if (!any_digit) {
    value = 0;
    return first;
  }
  if (count > 19) return nullptr;
  int scale = -fraction_digits;
  if (p != last && ((*p | 0x20) == 'e' || (*p | 0x20) == 'd')) {
    const char* q = p + 1;
    const char exp_lead = q != last ? *q : '\0';
    const bool exp_negative = exp_lead == '-';
    q += static_cast<int>(exp_negative) | static_cast<int>(exp_lead == '+');
    int exponent = 0;
    const char* const digits = q;
    for (; q != last && is_digit(*q); ++q) {
      if (q - digits == 3) return nullptr;  // a fourth digit: beyond the fast case
      exponent = exponent * 10 + (*q - '0');
    }
    if (q != digits) {
      scale += exp_negative ? -exponent : exponent;
      p = q;
    }
  }
  double magnitude = 0;
  if (!nearest_magnitude<false>(mantissa, scale, magnitude)) return nullptr;
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(negative) << 63;
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign_bit);
  return p;
}

// The most bytes parse_straight_number reads from a number's start: a
// sign, 15 digits, the mark, three words, an exponent's letter, sign and 4
// digits.
inline constexpr std::ptrdiff_t straight_room = 1 + 15 + 1 + 24 + 1 + 1 + 4;

// The shapes exporters write, read a word at a time (the general tier's
// first, the whole-line path's for fields in no usual shape, and the
// converted times'): a sign, 1 to 15 digits, a mark and digits after it
// (their value below 10^19: zeros before the first other digit cost
// nothing), and an exponent of e, E, d or D, a sign and 1 to 3 digits, with
// `mark` for the point, as the double nearest it. Sets `value` and `stop`
// (where parse_number would stop) and returns true; returns false for every
// other shape, for the few values whose rounding the powers of five cannot
// decide, where a word it would read runs past `last`, and on targets that
// compute doubles in a wider format (x87): the caller's slower tier then
// takes the field. With `roomy`, the caller has checked that straight_room
// bytes from `first` are readable, and no word needs a check of its own.
// With `for_float`, a value rounded to float next: see nearest_magnitude.
template <char mark, bool roomy, bool for_float = false>
[[gnu::always_inline]] inline bool parse_straight_double(const char* first, const char* last,
                                                         double& value, const char*& stop) {
  if constexpr (std::endian::native != std::endian::little || FLT_EVAL_METHOD != 0) return false;
  using namespace parse_detail;
  // Each word read, and the byte after the number, lie before `last`.
  const auto room = [last](const char* at) { return roomy || last - at > 8; };
  // The sign and the first word (an empty field may end the bytes read).
  if (!room(first + 1)) return false;
  const char lead = *first;
  const bool negative = lead == '-';
  const char* p = first + (static_cast<int>(negative) | static_cast<int>(lead == '+'));
  // `magnitude` with the number's sign, the number ending at `end`.
  const auto finish = [&](double magnitude, const char* end) {
    const std::uint64_t sign_bit = static_cast<std::uint64_t>(negative) << 63;
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign_bit);
    stop = end;
    return true;
  };
  // An exponent's letter at `at`.
  const auto letter_at = [](const char* at) {
    const char letter = static_cast<char>(*at | 0x20);
    return letter == 'e' || letter == 'd';
  };
  std::uint64_t mantissa = 0;
  const auto units = static_cast<unsigned char>(p[0] - '0');
  if (units < 10 && p[1] == mark) {
    // One digit before the mark, as most exporters write: no word's work.
    mantissa = units;
    ++p;
  } else {
    // Up to 15 digits, as counts of milliseconds since 1970 have.
    const char* const digits = p;
    if (!up_to_15_digits<roomy>(p, last, mantissa) || p == digits) return false;
    // Room for a fraction's first word below 10^19.
    if (*p == mark && mantissa >= pow10_u64[11]) return false;
  }
  int scale = 0;
  if (*p == mark) {
    ++p;
    if (!room(p)) return false;
    // The first word after the mark, its bytes after the digits taken as
    // zeros: its digits count as eight, which keeps a short fraction (the
    // usual case) to one word's work, without a shift by its length.
    std::uint64_t word = load8(p);
    std::uint64_t non_digits = non_digit_bytes(word);
    const std::uint64_t kept = ((non_digits & (0 - non_digits)) >> 7) - 1;
    mantissa = mantissa * 100000000 + eight_digit_value((word ^ repeat_byte('0')) & kept);
    scale = -8;
    if (non_digits != 0) {
      p += std::countr_zero(non_digits) >> 3;
      // A short fraction without an exponent, the most usual shape: exact
      // in a double, one division rounds it.
      if (!letter_at(p) && mantissa <= (std::uint64_t{1} << 53)) {
        return finish(static_cast<double>(mantissa) / 1e8, p);
      }
    } else {
      // Eight digits and more: the rest as they are, a word at a time (two
      // at most), while the mantissa stays below 10^19 (zeros before the
      // first other digit cost nothing).
      p += 8;
      for (int words = 0;; ++words) {
        if (words == 2 || !room(p)) return false;
        word = load8(p);
        const int run = digit_run(word);
        if (mantissa >= pow10_u64[static_cast<std::size_t>(19 - run)]) return false;
        mantissa = append_run(mantissa, word, run);
        p += run;
        scale -= run;
        if (run < 8) break;
      }
    }
  } else if (!letter_at(p)) {
    return finish(static_cast<double>(mantissa), p);  // a whole number below 10^15: exact
  }
  if (letter_at(p)) {
    const char* q = p + 1;
    if (!room(q + 1)) return false;
    const bool exp_negative = *q == '-';
    q += static_cast<int>(exp_negative) | static_cast<int>(*q == '+');
    // One to three digits, a byte at a time: most exponents have two.
    int exponent = q[0] - '0';
    if (is_digit(q[0])) {
      ++q;
      if (is_digit(*q)) {
        exponent = exponent * 10 + (*q++ - '0');
        if (is_digit(*q)) {
          exponent = exponent * 10 + (*q++ - '0');
          if (is_digit(*q)) return false;  // a fourth: beyond this tier
        }
      }
      scale += exp_negative ? -exponent : exponent;
      p = q;
    }
  }
  double magnitude = 0;
  if (!nearest_magnitude<for_float>(mantissa, scale, magnitude)) return false;
  return finish(magnitude, p);
}

// parse_straight_double rounded to float, for the data fields: the
// general tier's first, and the whole-line path's for fields in no usual
// shape. A field beyond single precision is counted.
template <char mark, bool roomy>
[[gnu::always_inline]] inline bool parse_straight_number(const char* first, const char* last,
                                                         float& value, const char*& stop) {
  double v = 0;
  if (!parse_straight_double<mark, roomy, true>(first, last, v, stop)) return false;
  value = static_cast<float>(v);
  if (std::isinf(value)) ++parse_detail::numbers_beyond_float;
  return true;
}

// Always inline: the whole-line path's field loop is built around it, and
// the compiler's unit-growth limit left it out of line in a reader with
// more slow paths (60.5 to 69.9 instructions a field, bench/layouts.sh).
template <char mark>
[[gnu::always_inline]] inline const char* parse_usual_number(const char* first, float& value) {
  static_assert(mark == '.' || mark == ',');
  using namespace parse_detail;
  if constexpr (std::endian::native != std::endian::little) {
    return nullptr;
  } else {
    const auto negative = static_cast<std::size_t>(*first == '-');
    const char* const p = first + negative;
    // The digit before the mark, as 0..9 (any other byte above 9).
    const std::uint64_t lead = static_cast<unsigned char>(*p) ^ std::uint64_t{'0'};
    // The mark and the seven bytes after it: the mark becomes 0 and digits
    // 0..9. Bytes 1 to 6 must be digits; byte 7 is the seventh fraction
    // digit of "%.7e", or what ends "%.6f".
    constexpr std::uint64_t pattern = (repeat_byte('0') & ~std::uint64_t{0xFF}) | mark;
    const std::uint64_t x = load8(p + 1) ^ pattern;
    // The lead digit, the mark and the six digits after it in one word,
    // checked at once: each digit's byte plus 0x76 stays below 0x80 only
    // for 0..9, the mark's plus 0x7F only for 0 (a carry into a byte comes
    // only out of one that fails).
    constexpr std::uint64_t limits = repeat_byte(0x76) + 0x0900;
    const std::uint64_t checked = (x << 8) | lead;
    if ((((checked + limits) | checked) & repeat_byte(0x80)) != 0) return nullptr;
    // Byte 0 of x, the mark, is 0: the lead digit takes its place.
    const std::uint64_t digits = x | lead;
    if (x >= std::uint64_t{10} << 56) {
      // "%.6f": the seven digits lead, f1..f6, as eight with a leading zero.
      value = signed_float(eight_digit_value(digits << 8), signed_power_at(-6, negative));
      return p + 8;
    }
    // "%.7e": the eight digits lead, f1..f7, then the exponent: its letter,
    // its sign and two digits. The four bytes "e+dd" against 'e', '+' and
    // two '0's: the letter may differ in bits 0x01 and 0x20 (d, D, E), the
    // sign in bits 0x02 and 0x04; the digits and the sign give the power
    // from usual_scale_places, which also refuses digits that are none, a
    // sign that is neither '+' nor '-' and scales beyond the powers.
    std::uint32_t exponent_bytes = 0;
    std::memcpy(&exponent_bytes, p + 9, sizeof exponent_bytes);
    const std::uint32_t z = exponent_bytes ^ 0x30302B65u;
    if ((z & 0x0000F9DEu) != 0) return nullptr;
    const std::size_t place = usual_scale_places[(z >> 16) | ((z & 0x0600u) << 7)];
    if (place == 0) return nullptr;
    value = signed_float(eight_digit_value(digits), place - 2 + negative);
    return p + 13;
  }
}

template <char mark>
[[gnu::always_inline]] inline const char* parse_wider_fixed(const char* first, float& value) {
  static_assert(mark == '.' || mark == ',');
  using namespace parse_detail;
  if constexpr (std::endian::native != std::endian::little) {
    return nullptr;
  } else {
    const auto negative = static_cast<std::size_t>(*first == '-');
    const char* const p = first + negative;
    // Two or three digits before the mark.
    const std::size_t whole = 2 + static_cast<std::size_t>(is_digit(p[2]));
    const char* const point = p + whole;
    if (*point != mark) return nullptr;
    // The two digits before the mark and the six after it, as one word:
    // the six and the two bytes after them, moved up over the two.
    std::uint16_t two = 0;
    std::memcpy(&two, point - 2, sizeof two);
    const std::uint64_t digits = ((load8(point + 1) << 16) | two) ^ repeat_byte('0');
    // The hundreds' digit, as 0..9 (any other byte above 9).
    const std::uint64_t hundreds = whole == 3 ? static_cast<unsigned char>(p[0] ^ '0') : 0;
    if (any_byte_above_nine(digits) || hundreds > 9) return nullptr;
    value = signed_float(hundreds * 100000000 + eight_digit_value(digits),
                         signed_power_at(-6, negative));
    return point + 7;
  }
}

template <char mark>
inline const char* parse_data_number_in_room(const char* first, const char* last, float& value) {
  static_assert(mark == '.' || mark == ',');
  using namespace parse_detail;
  // The layouts recorders write, [-]d.dddddd with 6 or 7 fraction digits and
  // an optional e+dd or e-dd ("%.6f", "%e", "%.7e"), straight through, with
  // the digits at fixed places; every other shape (a "+" sign among them)
  // takes the general path. Signs are taken without branches: they are as
  // good as random in recorded data.
  if constexpr (std::endian::native == std::endian::little) {
    const auto negative = static_cast<std::size_t>(*first == '-');
    const char* const p = first + negative;
    // "d.dddddd": the digits become 0..9 and the mark 0.
    constexpr std::uint64_t pattern = 0x3030303030300030u | std::uint64_t{mark} << 8;
    const std::uint64_t head = load8(p) ^ pattern;
    if (!any_byte_above_nine(head) && (head & 0xFF00u) == 0) {
      // Valued as 8 digits, the mark counts as a 0 after the first digit,
      // which thereby weighs 10^7 instead of 10^6.
      std::uint64_t digits = eight_digit_value(head) - (head & 0xFF) * 9000000;
      const char* end = p + 8;
      int scale = -6;
      if (is_digit(*end)) {
        digits = digits * 10 + static_cast<std::uint64_t>(*end - '0');
        ++end;
        scale = -7;
      }
      const char letter = static_cast<char>(*end | 0x20);
      if (letter != 'e' && letter != 'd') {
        if (!is_digit(*end)) {
          value = signed_float(digits, signed_power_at(scale, negative));
          return end;
        }
      } else {
        int exponent = 0;
        if (two_digit_exponent(end + 1, exponent)) {
          scale += exponent;
          if (scale >= -22 && scale <= 22) {
            value = signed_float(digits, signed_power_at(scale, negative));
            return end + 4;
          }
        }
      }
    }
  }
  return parse_data_number_general<mark>(first, last, value);
}

template <char mark>
inline const char* parse_data_number(const char* first, const char* last, float& value) {
  if (last - first >= data_number_room) return parse_data_number_in_room<mark>(first, last, value);
  return parse_data_number_general<mark>(first, last, value);
}
