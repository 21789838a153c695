// UTF-16 text with a byte-order mark, as a spreadsheet's "Unicode Text" or
// Notepad's "Unicode" saves it, turned into UTF-8 as it is read: the
// recordings and the answers are then read as UTF-8 text is.
#pragma once

#include <cstddef>
#include <cstdint>

// The byte order that a UTF-16 byte-order mark in the two bytes at `bytes`
// gives: 'l' (FF FE, little-endian), 'b' (FE FF, big-endian), or 0 for no
// mark.
inline char utf16_order_of(const unsigned char* bytes) {
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) return 'l';
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) return 'b';
  return 0;
}

// The unit of the two bytes at `bytes`, in byte order `order`.
inline std::uint32_t utf16_unit(const unsigned char* bytes, char order) {
  return order == 'l' ? bytes[0] | std::uint32_t{bytes[1]} << 8
                      : std::uint32_t{bytes[0]} << 8 | bytes[1];
}

inline constexpr std::uint32_t replacement_character = 0xFFFD;

// Takes the code point that starts the `size` bytes at `bytes`, in byte
// order `order`, into `point`, and returns how many bytes it took (2 or 4,
// or 1 for a last odd byte). A surrogate without its other half is
// U+FFFD. Returns 0 when the bytes end inside the point and `more` may
// follow (a unit cut in two, a pair's first half alone so far).
inline std::size_t take_utf16_point(const unsigned char* bytes, std::size_t size, char order,
                                    bool more, std::uint32_t& point) {
  if (size < 2) {
    if (size == 0 || more) return 0;
    point = replacement_character;
    return 1;
  }
  const std::uint32_t unit = utf16_unit(bytes, order);
  point = unit;
  if (unit < 0xD800 || unit > 0xDFFF) return 2;
  point = replacement_character;
  if (unit >= 0xDC00) return 2;  // a second half first
  if (size < 4) return more ? 0 : 2;
  const std::uint32_t low = utf16_unit(bytes + 2, order);
  if (low < 0xDC00 || low > 0xDFFF) return 2;
  point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  return 4;
}

// Writes `point` (at most U+10FFFF) as UTF-8 at `out`, which has room for
// 4 bytes; returns how many it wrote.
inline std::size_t put_utf8(std::uint32_t point, char* out) {
  const auto byte = [](std::uint32_t value) { return static_cast<char>(value & 0xFF); };
  if (point < 0x80) {
    out[0] = byte(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = byte(0xC0 | point >> 6);
    out[1] = byte(0x80 | (point & 0x3F));
    return 2;
  }
  if (point < 0x10000) {
    out[0] = byte(0xE0 | point >> 12);
    out[1] = byte(0x80 | (point >> 6 & 0x3F));
    out[2] = byte(0x80 | (point & 0x3F));
    return 3;
  }
  out[0] = byte(0xF0 | point >> 18);
  out[1] = byte(0x80 | (point >> 12 & 0x3F));
  out[2] = byte(0x80 | (point >> 6 & 0x3F));
  out[3] = byte(0x80 | (point & 0x3F));
  return 4;
}
