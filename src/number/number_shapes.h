// The shape of the numbers a format writes line after line ("%.9E",
// "%.3f"): learnt from one number, then read at fixed places, as the usual
// shapes are, without finding where the digits and the exponent end first.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "number/number_parse.h"

// A number's shape: after a '-' or none, `whole` digits, a mark and
// `digits` - `whole` more, or no mark, then an exponent or none: its letter
// as written, a sign ('+' or '-') or none, and 1 to 3 digits; at most
// shaped_bytes bytes after the sign and 15 digits before the exponent (so
// that the mantissa is an exact double).
struct column_shape {
  // The shaped_bytes bytes after the sign as two words, first byte lowest:
  // the bytes as written with each digit as '0' and an exponent's sign as
  // '+' (`pattern`), what each byte, xor its pattern, takes to set its top
  // bit when it is out of range (`limits`: 0x76 for a digit, 0x7F for a
  // byte as written), and the top bits of the bytes checked (`checked`:
  // none past the number, nor the exponent's sign, checked on its own).
  // Unlearnt, the first byte must be 0, which no field's is.
  std::uint64_t pattern[2] = {};
  std::uint64_t limits[2] = {0x7F, 0};
  std::uint64_t checked[2] = {0x80, 0};
  std::uint64_t before_mark = 0;  // the bytes before the mark (all where there is none)
  std::uint64_t tail_power = 1;   // 10 to the digits after the first 8
  // Without an exponent: 10 to the digits after the mark, for a number
  // without a sign and with one: the quotient then has the number's sign.
  double divisor[2] = {1, -1};
  bool one_word = false;  // at most 8 bytes and no exponent
  // A count: learnt from digits alone, 7 at most, and then any field of 1
  // to 7 digits (counts vary in width, as -12883 and 158 do).
  bool count = false;
  std::uint8_t size = 0;         // the bytes after the sign; 0: no shape learnt
  std::uint8_t digits = 0;       // digits before the exponent
  std::uint8_t first_shift = 0;  // 64 less 8 bits for each of the first (up to 8) digits
  std::uint8_t tail_shift = 0;   // the same for the digits after the first 8
  std::uint8_t mark_bytes = 0;   // 1 with a mark, 0 without
  std::uint8_t exponent_digits = 0;
  std::uint8_t exponent_sign = 0;  // where the exponent's sign is, 0 without one
  bool signed_two = false;         // the exponent is a sign and two digits ("%.9E")
  std::int8_t scale = 0;           // 10 to it times the digits is the value before the exponent
  std::uint16_t misses = 0;        // fields not in the shape since the last lines that learn
  std::uint8_t resting = 0;        // learning lines to pass before it is learnt again
  std::uint8_t rest = 0;           // how many it passed the last time it was forgotten
};

// The most bytes of a shaped number after its sign.
inline constexpr int shaped_bytes = 16;

// The bytes parse_shaped_number reads from a field's start: the sign, two
// words.
inline constexpr std::ptrdiff_t shaped_room = 1 + shaped_bytes;

// Learns `shape` from the number [first, end), which is the whole field,
// written with `mark`: sets it, or leaves it unlearnt (size 0) where the
// number is in no shape it takes.
inline void learn_column_shape(column_shape& shape, const char* first, const char* end, char mark) {
  const std::uint8_t rest = shape.rest;
  shape = {};
  shape.rest = rest;
  const char* p = first + static_cast<int>(*first == '-');
  const auto size = end - p;
  if (size <= 0 || size > shaped_bytes) return;
  column_shape learnt;
  learnt.limits[0] = learnt.checked[0] = 0;  // each byte set below
  learnt.size = static_cast<std::uint8_t>(size);
  int at = 0;
  // The byte at `at` as written, or as a digit.
  const auto set = [&learnt](int byte, char pattern, std::uint8_t limit) {
    const int word = byte / 8;
    const int shift = 8 * (byte % 8);
    learnt.pattern[word] |= std::uint64_t{static_cast<unsigned char>(pattern)} << shift;
    learnt.limits[word] |= std::uint64_t{limit} << shift;
    learnt.checked[word] |= std::uint64_t{0x80} << shift;
  };
  const auto digit_run = [&] {
    const int from = at;
    while (at < size && is_digit(p[at])) set(at++, '0', 0x76);
    return at - from;
  };
  const int whole = digit_run();
  if (whole == 0) return;
  int fraction = 0;
  if (at < size && p[at] == mark) {
    if (whole > 7) return;  // the mark in the first word
    set(at++, mark, 0x7F);
    fraction = digit_run();
    if (fraction == 0) return;
    learnt.mark_bytes = 1;
    learnt.before_mark = (std::uint64_t{1} << (8 * whole)) - 1;
  } else {
    learnt.before_mark = ~std::uint64_t{0};
  }
  const int digits = whole + fraction;
  if (digits > 15) return;
  learnt.digits = static_cast<std::uint8_t>(digits);
  learnt.scale = static_cast<std::int8_t>(-fraction);
  learnt.first_shift = static_cast<std::uint8_t>(64 - 8 * (digits < 8 ? digits : 8));
  learnt.tail_shift = static_cast<std::uint8_t>(digits > 8 ? 128 - 8 * digits : 0);
  for (int k = 8; k < digits; ++k) learnt.tail_power *= 10;
  for (int k = 0; k < fraction; ++k) {
    learnt.divisor[0] *= 10;
    learnt.divisor[1] *= 10;
  }
  if (at < size) {
    const char letter = static_cast<char>(p[at] | 0x20);
    if (letter != 'e' && letter != 'd') return;
    set(at, p[at], 0x7F);
    ++at;
    if (at < size && (p[at] == '+' || p[at] == '-')) {
      learnt.exponent_sign = static_cast<std::uint8_t>(at);
      learnt.pattern[at / 8] |= std::uint64_t{'+'} << (8 * (at % 8));
      ++at;
    }
    const int exponent = digit_run();
    if (exponent == 0 || exponent > 3) return;
    learnt.exponent_digits = static_cast<std::uint8_t>(exponent);
    learnt.signed_two = learnt.exponent_sign != 0 && exponent == 2;
  }
  if (at != size) return;
  learnt.one_word = size <= 8 && learnt.exponent_digits == 0;
  learnt.count = learnt.one_word && fraction == 0 && whole <= 7;
  learnt.rest = rest;
  shape = learnt;
}

namespace shape_detail {

// A count of 1 to 7 digits, as many as `word` (the bytes after the sign)
// starts with (8 leave no byte to end them): sets `count` and returns how
// many bytes it takes; 0 where it holds no count.
[[gnu::always_inline]] inline int count_in(std::uint64_t word, std::uint64_t& count) {
  using namespace parse_detail;
  // The lowest top bit of a byte that is no digit: at bit 15 to 63.
  const int stop = std::countr_zero(non_digit_bytes(word));
  if (static_cast<unsigned>(stop - 15) > 48u) return 0;
  // The digits as the top bytes, zeros before them.
  count = eight_digit_value((word ^ repeat_byte('0')) << (71 - stop));
  return stop >> 3;
}

// The digits of a number in `shape` of two words, or of one with an
// exponent, at `p` (after its sign; `word` its first 8 bytes): true, with
// `mantissa` set, where every byte is in the shape.
[[gnu::always_inline]] inline bool mantissa_in(const char* p, std::uint64_t word,
                                               const column_shape& shape, std::uint64_t& mantissa) {
  using namespace parse_detail;
  const std::uint64_t x0 = word ^ shape.pattern[0];
  std::uint64_t out_of_range = ((x0 + shape.limits[0]) | x0) & shape.checked[0];
  std::uint64_t x1 = 0;
  if (shape.size > 8) {
    x1 = load8(p + 8) ^ shape.pattern[1];
    out_of_range |= ((x1 + shape.limits[1]) | x1) & shape.checked[1];
  }
  if (out_of_range != 0) return false;
  // The digits in a row: the mark's byte taken out, the bytes after it
  // moved down over it.
  const std::uint64_t low = shape.before_mark;
  const std::uint64_t row = (x0 & low) | (((x0 >> 8) | (x1 << 56)) & ~low);
  mantissa = eight_digit_value(row << shape.first_shift);
  if (shape.digits > 8) {
    // The digits after the first 8 as the top bytes, zeros before them.
    const std::uint64_t tail = (x1 >> (8 * shape.mark_bytes)) << shape.tail_shift;
    // One or two, as "%.9E" leaves: 5 instructions a field fewer (callgrind).
    const std::uint64_t tail_value =
        shape.digits <= 10 ? top_two_digits_value(tail) : eight_digit_value(tail);
    mantissa = mantissa * shape.tail_power + tail_value;
  }
  return true;
}

}  // namespace shape_detail

// The number in `shape` at `first`, with shaped_room bytes readable from
// there (the mark is the shape's): sets `value` (rounded as parse_number's
// double is to float, a number beyond single precision counted) and
// returns where it ends, for the caller to check that this ends the field;
// null where the bytes are not in the shape, or its value is beyond the
// tiers that round it in one step (the straight tier then reads it).
[[gnu::always_inline]] inline const char* parse_shaped_number(const char* first,
                                                              const column_shape& shape,
                                                              float& value) {
  using namespace parse_detail;
  const bool negative = *first == '-';
  const char* const p = first + static_cast<int>(negative);
  const std::uint64_t word = load8(p);
  // A count is a shape of one word: asked only there, it costs the shapes
  // of two words nothing (asked first, 1 to 3 instructions a field more).
  if (shape.one_word) {
    if (shape.count) {
      std::uint64_t digits = 0;
      const int size = shape_detail::count_in(word, digits);
      if (size == 0) return nullptr;
      // Below 2^24: exact in a float, its sign set as written ("-0" is -0).
      const auto count = static_cast<float>(static_cast<std::int64_t>(digits));
      const std::uint32_t sign_bit = static_cast<std::uint32_t>(negative) << 31;
      value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(count) | sign_bit);
      return p + size;
    }
    // "%.3f": one word, no exponent.
    const std::uint64_t x0 = word ^ shape.pattern[0];
    if ((((x0 + shape.limits[0]) | x0) & shape.checked[0]) != 0) return nullptr;
    const std::uint64_t low = shape.before_mark;
    const std::uint64_t row = (x0 & low) | ((x0 >> 8) & ~low);
    const std::uint64_t mantissa = eight_digit_value(row << shape.first_shift);
    const auto exact = static_cast<double>(static_cast<std::int64_t>(mantissa));
    value = static_cast<float>(exact / shape.divisor[static_cast<int>(negative)]);
    return p + shape.size;
  }
  std::uint64_t mantissa = 0;
  if (!shape_detail::mantissa_in(p, word, shape, mantissa)) return nullptr;
  // Below 2^53: exact in a double, one operation rounds it.
  const auto exact = static_cast<double>(static_cast<std::int64_t>(mantissa));
  const char* const end = p + shape.size;
  if (shape.exponent_digits == 0) {
    value = static_cast<float>(exact / shape.divisor[static_cast<int>(negative)]);
    return end;
  }
  // One to three digits before the end, each 0 to 9 (checked above), and
  // a sign before them ('+' or '-' alone) or none.
  int exponent = 0;
  if (shape.signed_two) {
    // The form "%.9E" writes, at fixed places: 5 instructions a field
    // fewer than the general form's (callgrind).
    const auto sign = static_cast<unsigned char>(end[-3]);
    if (((sign - '+') & ~2u) != 0) return nullptr;
    exponent = 10 * (end[-2] - '0') + (end[-1] - '0');
    if (sign == '-') exponent = -exponent;
  } else {
    const int digits = shape.exponent_digits;
    exponent = end[-1] - '0';
    if (digits >= 2) exponent += 10 * (end[-2] - '0');
    if (digits == 3) exponent += 100 * (end[-3] - '0');
    if (shape.exponent_sign != 0) {
      const auto sign = static_cast<unsigned char>(p[shape.exponent_sign]);
      if (((sign - '+') & ~2u) != 0) return nullptr;
      if (sign == '-') exponent = -exponent;
    }
  }
  const int scale = shape.scale + exponent;
  const auto place = static_cast<unsigned>(scale + 22);
  if (place <= 44u) {
    // Within 10^37 in magnitude: no float's infinity.
    value = static_cast<float>(exact * exact_times[2 * place + static_cast<unsigned>(negative)] /
                               exact_over[place]);
    return end;
  }
  double magnitude = 0;
  if (!wide_magnitude<true>(mantissa, scale, magnitude)) return nullptr;
  const std::uint64_t sign_bit = static_cast<std::uint64_t>(negative) << 63;
  value =
      static_cast<float>(std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign_bit));
  if (std::isinf(value)) ++numbers_beyond_float;
  return end;
}

// Whether the numbers of `shape` are whole: digits alone, no mark and no
// exponent (a count, or digits of a fixed width).
inline bool whole_shape(const column_shape& shape) {
  return shape.size != 0 && shape.mark_bytes == 0 && shape.exponent_digits == 0;
}

// The whole number in `shape` at `first` (whole_shape), with shaped_room
// bytes readable from there: sets `whole` and returns where it ends, for
// the caller to check that this ends the field; null where the bytes are
// not in the shape, or hold -0.
[[gnu::always_inline]] inline const char* parse_shaped_whole(const char* first,
                                                             const column_shape& shape,
                                                             std::int64_t& whole) {
  const bool negative = *first == '-';
  const char* const p = first + static_cast<int>(negative);
  const std::uint64_t word = parse_detail::load8(p);
  std::uint64_t digits = 0;
  const char* end = nullptr;
  if (shape.count) {
    const int size = shape_detail::count_in(word, digits);
    if (size == 0) return nullptr;
    end = p + size;
  } else {
    if (!shape_detail::mantissa_in(p, word, shape, digits)) return nullptr;
    end = p + shape.size;
  }
  if (negative && digits == 0) return nullptr;  // -0, whose sign no integer keeps
  whole = negative ? -static_cast<std::int64_t>(digits) : static_cast<std::int64_t>(digits);
  return end;
}
