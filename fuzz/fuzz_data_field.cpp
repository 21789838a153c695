// Data fields: the fast parser must give the bytes of the exact one, and both
// must agree with std::from_chars on the text they accepted. The same field
// with its points and commas swapped must read the same with a decimal
// comma. The whole-line path's parse of the usual shapes, where it takes a
// field that ends there, must agree too, and so must the number learnt as
// a column's shape, read in it again with other digits, and the whole
// input read in that shape. A time field read in place as a clock stamp
// must read as the field up to its end does.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "input/clock_stamps.h"
#include "number/number_parse.h"
#include "number/number_shapes.h"

namespace {

// The accepted number in from_chars's own syntax: no "+", "e" for "d".
std::string as_from_chars_text(const char* first, const char* last) {
  std::string text;
  for (const char* p = first; p != last; ++p) {
    if (*p == '+') continue;
    text.push_back((*p == 'd' || *p == 'D') ? 'e' : *p);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* const first = reinterpret_cast<const char*>(data);
  const char* const last = first + size;
  if (size > 0 && is_space(first[0])) return 0;  // fields never start with whitespace

  float fast = 0;
  const char* const stop = parse_data_number(first, last, fast);
  {
    // The usual shapes read from a copy with room after it, as in a line.
    std::string room(first, last);
    room.append(data_number_room, ' ');
    float usual = 0;
    const char* const end = parse_usual_number(room.data(), usual);
    if (end != nullptr) {
      const auto at = static_cast<std::size_t>(end - room.data());
      const char after = room[at];
      const bool ends = !is_digit(after) && (after | 0x20) != 'e' && (after | 0x20) != 'd';
      const parse_result whole =
          parse_number(room.data(), room.data() + room.size(), number_variant::data_field);
      if (ends &&
          (whole.ptr != end || std::bit_cast<std::uint32_t>(usual) !=
                                   std::bit_cast<std::uint32_t>(static_cast<float>(whole.value)))) {
        std::abort();
      }
    }
  }
  {
    // The number read as a column's shape learnt from it, as the reader
    // takes it (where a separator follows).
    column_shape shape;
    learn_column_shape(shape, first, stop, '.');
    for (int round = 0; shape.size != 0 && round < 3; ++round) {
      std::string field(first, round == 2 ? last : stop);
      if (round == 1) {
        for (char& c : field) c = is_digit(c) ? static_cast<char>('0' + (c - '0' + 7) % 10) : c;
      }
      field += ';';
      field.append(shaped_room + 8, ' ');
      float value = 0;
      const char* const end = parse_shaped_number(field.data(), shape, value);
      if (end == nullptr || (*end != ';' && *end != ',' && !is_space(*end))) continue;
      const parse_result whole =
          parse_number(field.data(), field.data() + field.size(), number_variant::data_field);
      if (whole.ptr != end || std::bit_cast<std::uint32_t>(value) !=
                                  std::bit_cast<std::uint32_t>(static_cast<float>(whole.value))) {
        std::abort();
      }
    }
  }
  {
    // A clock stamp in place, as a file of blank-separated fields holds it.
    std::string room(first, last);
    room.append(plain_clock_room + 1, ' ');
    clock_stamp in_place;
    const char* const end = read_plain_clock_in_place(room.data(), '.', 0, in_place);
    if (end != nullptr) {
      clock_stamp whole;
      const std::string_view field(room.data(), static_cast<std::size_t>(end - room.data()));
      if ((*end != ' ' && *end != '\t') || !read_clock_stamp(field, '.', whole) || whole.dated ||
          whole.seconds != in_place.seconds || whole.nanoseconds != in_place.nanoseconds) {
        std::abort();
      }
    }
  }
  const parse_result exact = parse_number(first, last, number_variant::data_field);
  const auto exact_float = static_cast<float>(exact.value);
  if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(exact_float)) std::abort();
  if (stop != (exact.found ? exact.ptr : first)) std::abort();  // no number: it stays put
  if (stop < first || stop > last) std::abort();
  std::string swapped(first, last);
  for (char& c : swapped) c = c == '.' ? ',' : c == ',' ? '.' : c;
  float with_comma = 0;
  const char* const comma_stop =
      parse_data_number<','>(swapped.data(), swapped.data() + swapped.size(), with_comma);
  if (std::bit_cast<std::uint32_t>(with_comma) != std::bit_cast<std::uint32_t>(fast)) std::abort();
  if (comma_stop - swapped.data() != stop - first) std::abort();
  for (const char* p = first; p != stop; ++p) {
    if (is_space(*p)) std::abort();  // a number never runs into the next field
  }
  if (!exact.found) {
    if (exact.value != 0 || std::isnan(fast)) std::abort();
    return 0;
  }

  const std::string text = as_from_chars_text(first, stop);
  double expected = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), expected);
  if (r.ec == std::errc::result_out_of_range) {
    if (!(std::isinf(exact.value) || exact.value == 0)) std::abort();
    return 0;
  }
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) std::abort();
  if (exact.value != expected) std::abort();
  return 0;
}
