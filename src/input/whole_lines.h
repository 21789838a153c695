// The reader's path for the usual data line: parsed in place in the input's
// buffer, without its end searched for first, a field at a time in the
// shapes parse_usual_number takes, each followed by the layout's one
// separator (the byte after it is the next field's first, which its parse
// checks), the last one by the line end (or by more fields, after which the
// line end is searched for). A line with a field in no usual shape is read
// once more in place, each field in its column's learnt shape
// (number_shapes.h) or the straight tier's (read_whole_line_again). A line
// neither can read is left whole to the general path (the field syntax),
// which reads it from its start and takes the notes.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "input/clock_stamps.h"
#include "input/column_shapes.h"
#include "input/field_syntax.h"
#include "input/sample_table.h"
#include "input/time_axis.h"
#include "number/number_parse.h"

// What read_whole_line made of a line.
enum class whole_line_outcome : char {
  read,     // converted: the line is taken
  general,  // a shape or a separator it does not take: the general path reads it
  skipped,  // a blank line, or too few bytes read after it: the general path, not counted
};

// A line read whole: where the next line starts and where the last number
// converted ends.
struct whole_line {
  const char* next = nullptr;
  const char* number_end = nullptr;
  const char* first_field = nullptr;  // where the first field read starts (the time, where read)
  bool first_usual = false;           // read_whole_line_again: the first field was in a usual shape
  int other_fields = 0;               // and how many after it were in none
  bool time_converted = false;        // read_whole_line_again: the time field was read as a time
  const char* stamp_end = nullptr;    // and where it ends, when it was a clock stamp
};

namespace whole_line_detail {

// The bytes that separate two fields of `delimiter` (0: blanks): a table,
// one load, where comparing a byte with a blank and a tab took four
// instructions more a field (callgrind).
template <char delimiter>
inline constexpr auto separator_bytes = [] {
  std::array<bool, 256> t{};
  if (delimiter == 0) {
    t[' '] = t['\t'] = true;
  } else {
    t[static_cast<unsigned char>(delimiter)] = true;
  }
  return t;
}();

// The bytes that may end a field: its separators and the line end's.
template <char delimiter>
inline constexpr auto field_end_bytes = [] {
  std::array<bool, 256> t = separator_bytes<delimiter>;
  t['\n'] = t['\r'] = true;
  return t;
}();

// The most bytes a field of a usual shape and its separator take.
inline constexpr std::ptrdiff_t usual_field_bytes = 15;

// The separator after the index field that starts at `c` (unlike the
// syntaxes' skip_index, bounded by what was read, not by the line's end);
// null when the line ends first, or nothing more was read after the
// separator (one_separator reads the byte after it).
template <class syntax>
inline const char* index_separator(const char* c, const char* read_end) {
  using parse_detail::load8;
  using parse_detail::repeat_byte;
  // Eight bytes a step while eight are read: the top bit of each byte that
  // may end the field (exact in the lowest one, which is all that counts).
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t tops = repeat_byte(0x80);
    while (read_end - c >= 8) {
      const std::uint64_t word = load8(c);
      std::uint64_t ends = 0;
      if constexpr (syntax::delimiter == 0) {
        ends = (word - repeat_byte(' ' + 1)) & ~word & tops;  // bytes up to ' '
      } else {
        const std::uint64_t delimiters = word ^ repeat_byte(syntax::delimiter);
        const std::uint64_t feeds = word ^ repeat_byte('\n');
        ends = ((delimiters - repeat_byte(1)) & ~delimiters & tops) |
               ((feeds - repeat_byte(1)) & ~feeds & tops);
      }
      if (ends != 0) {
        c += std::countr_zero(ends) >> 3;
        return *c == '\n' || read_end - c < 2 ? nullptr : c;
      }
      c += 8;
    }
  }
  if constexpr (syntax::delimiter == 0) {
    while (c != read_end && static_cast<unsigned char>(*c) > ' ') ++c;
  } else {
    while (c != read_end && *c != syntax::delimiter && *c != '\n') ++c;
  }
  return read_end - c < 2 || *c == '\n' ? nullptr : c;
}

// The first field of the line read whole that starts at `c`, past its
// index when `index`, with `line.first_field` set to it: null, with
// `outcome` set, where the line is blank (`skipped`), starts as the
// whole-line paths do not take it (`general`), or has too few bytes read
// after its start for either (`skipped`).
template <class syntax>
[[gnu::always_inline]] inline const char* first_field(const char* c, const char* read_end,
                                                      bool index, whole_line& line,
                                                      whole_line_outcome& outcome) {
  outcome = whole_line_outcome::skipped;
  if (read_end - c < 2 * data_number_room) return nullptr;
  const auto start = static_cast<unsigned char>(*c);
  if (start == '\n' || start == '\r') return nullptr;
  outcome = whole_line_outcome::general;
  if (start <= ' ') return nullptr;
  if constexpr (syntax::delimiter != 0) {
    if (start == static_cast<unsigned char>(syntax::delimiter)) return nullptr;
  }
  if (index) {
    c = index_separator<syntax>(c, read_end);
    if (c == nullptr || !syntax::one_separator(c)) return nullptr;
    ++c;
  }
  line.first_field = c;
  return c;
}

// The end of a line read whole whose last number ends at `end`, in the
// buffer read up to `read_end`: read (with `line` set), general, or
// skipped when its line feed was not read yet.
template <class syntax>
[[gnu::always_inline]] inline whole_line_outcome end_of_line(const char* end, const char* read_end,
                                                             whole_line& line) {
  line.number_end = end;
  if (end[0] == '\n') {
    line.next = end + 1;
    return whole_line_outcome::read;
  }
  if (end[0] == '\r' && end[1] == '\n') {
    line.next = end + 2;
    return whole_line_outcome::read;
  }
  // More fields than asked for: the line ends at its line feed.
  if (!syntax::one_separator(end)) return whole_line_outcome::general;
  const void* const feed = std::memchr(end, '\n', static_cast<std::size_t>(read_end - end));
  if (feed == nullptr) return whole_line_outcome::skipped;
  line.next = static_cast<const char*>(feed) + 1;
  return whole_line_outcome::read;
}

// read_whole_line_again's fields from the one at `c` on, each into
// `value`, up to `last_value`, the first in the shape at `shape`; `end` is
// where the number at `c` ends when it was read already, else null. With
// `usual`, each field is tried in the usual shapes first; with `shaped`,
// in its column's shape where one was learnt. Each field checks the room
// it reads in: the line's end is found as its fields are read.
template <class syntax, bool usual, bool shaped>
[[gnu::always_inline]] inline whole_line_outcome read_fields_again(
    const char* c, const char* end, const char* read_end, float* value, const float* last_value,
    column_shape* shape, whole_line& line) {
  static_assert(!(usual && shaped));
  // Fields that start before it have the straight tier's room and one byte
  // more: a number it or a shape reads ends two bytes or more before the
  // end of the bytes read (the caller checked 2 x data_number_room).
  const char* const roomy_until = read_end - straight_room;
  for (;;) {
    if (usual && end == nullptr && read_end - c >= data_number_room) {
      end = parse_usual_number<syntax::mark>(c, *value);
    }
    if (shaped && end == nullptr && c < roomy_until) {  // an unlearnt shape takes no field
      end = parse_shaped_number(c, *shape, *value);
      // A field in its shape with a separator after it, not the last: the
      // next field at once (the checks below cost 8 instructions a field).
      if (end != nullptr && value != last_value &&
          separator_bytes<syntax::delimiter>[static_cast<unsigned char>(*end)]) {
        c = end + 1;
        value += block_lines;
        ++shape;
        end = nullptr;
        continue;
      }
      if (end != nullptr && !field_end_bytes<syntax::delimiter>[static_cast<unsigned char>(*end)]) {
        end = nullptr;
      }
      if (end == nullptr) ++shape->misses;
    }
    if (end == nullptr) {
      if (usual) ++line.other_fields;
      if (c < roomy_until) parse_straight_number<syntax::mark, true>(c, read_end, *value, end);
      if (end == nullptr) {
        end = parse_data_number_general<syntax::mark>(c, read_end, *value);
        if (end == c) return whole_line_outcome::general;
        // A number that runs to the end of the bytes read (a field longer
        // than the room checked): the general path reads on.
        if (read_end - end < 2) return whole_line_outcome::skipped;
      }
    }
    if (value == last_value) return end_of_line<syntax>(end, read_end, line);
    if (!separator_bytes<syntax::delimiter>[static_cast<unsigned char>(*end)]) {
      return whole_line_outcome::general;
    }
    c = end + 1;
    value += block_lines;
    if (shaped) ++shape;
    end = nullptr;
  }
}

}  // namespace whole_line_detail

// Reads a line that read_whole_line left as `general` (one of its fields
// in no usual shape), its values from `value` up to `last_value` (rows
// block_lines apart; `shape` the first one's in `shapes`), each field in
// its column's shape or the straight tier's shapes, or else as the general
// tier reads it: where it holds a number that its separator ends (the line
// end the last). The first field is tried in the usual shapes when
// `try_usual`; where it is in one, each field is tried in those first.
// With `stamps`, a first field in none is tried as a clock stamp
// (time_of_clock_stamp); with `converts_time`, as a time in the layout's
// unit (time_of_number_in_room, or by `times` for whole numbers in the
// column's shape): its seconds go to the first row, with
// `line.time_converted` set (and `line.stamp_end` for a stamp). Sets
// `line` as read_whole_line does, and `line.first_usual` when the first
// field is in a usual shape; any field it cannot take leaves the line to
// the general path (`general`), which reads it from its start and takes
// the notes; a line that runs to the end of the bytes read, `skipped`.
// Inlined into the loop that reads such lines one after another
// (read_lines_again).
template <class syntax>
[[gnu::always_inline]] inline whole_line_outcome read_whole_line_again(
    const char* c, const char* read_end, float* value, const float* last_value, column_shape* shape,
    const column_shapes& shapes, bool index, bool try_usual, bool converts_time,
    const whole_time_scale& times, bool stamps, whole_line& line) {
  using namespace whole_line_detail;
  whole_line_outcome outcome = whole_line_outcome::general;
  c = first_field<syntax>(c, read_end, index, line, outcome);
  if (c == nullptr) return outcome;
  // The first field, in a usual shape or "%.6f" past 10 s: the others
  // are then tried in usual shapes first.
  const char* end = nullptr;
  if (try_usual && read_end - c >= data_number_room) {
    end = parse_usual_number<syntax::mark>(c, *value);
    if (end == nullptr) end = parse_wider_fixed<syntax::mark>(c, *value);
    // A usual shape may take the start of a longer number (10.592000000000001
    // as "%.6f" past 10 s), which the straight tier then reads whole.
    if (end != nullptr && !field_end_bytes<syntax::delimiter>[static_cast<unsigned char>(*end)]) {
      end = nullptr;
    }
  }
  line.first_usual = end != nullptr;
  // A clock stamp, in a file that has shown one: "hh:mm:ss" and a fraction
  // read in place, a word at a time, and every other form up to the
  // separator after it.
  if (stamps && end == nullptr) {
    clock_stamp stamp;
    const char* stop = nullptr;
    if (read_end - c >= plain_clock_room + 2) {
      stop = read_plain_clock_in_place(c, syntax::mark, syntax::delimiter, stamp);
    }
    if (stop != nullptr) {
      *value = static_cast<float>(seconds_of_clock_stamp(stamp));
    } else {
      stop = index_separator<syntax>(c, read_end);
      double seconds = 0;
      if (stop != nullptr &&
          time_of_clock_stamp({c, static_cast<std::size_t>(stop - c)}, syntax::mark, seconds)) {
        *value = static_cast<float>(seconds);
      } else {
        stop = nullptr;
      }
    }
    if (stop != nullptr) {
      end = stop;
      line.stamp_end = stop;
      line.time_converted = true;
    }
  }
  // A time to convert, in no usual shape, is read as a time at once (not
  // into single precision, then once more as a time); the loop checks
  // that its number ends the field, as for any other.
  if (converts_time && end == nullptr && read_end - c >= straight_room) {
    // Whole numbers (counts of milliseconds, epoch stamps) in the time
    // column's shape, every other as time_of_field reads it. (A whole
    // number before a mark leaves the line to the general path.)
    if (whole_shape(*shape)) {
      std::int64_t whole = 0;
      end = parse_shaped_whole(c, *shape, whole);
      if (end != nullptr) {
        *value = static_cast<float>(seconds_of_whole_time(times, whole));
        line.time_converted = true;
      }
    }
    if (end == nullptr) {
      double seconds = 0;
      bool beyond_float = false;
      end = time_of_number_in_room(c, syntax::mark, seconds, beyond_float);
      if (end != nullptr) {
        *value = static_cast<float>(seconds);
        if (beyond_float) ++parse_detail::numbers_beyond_float;
        line.time_converted = true;
      }
    }
  }
  if (line.first_usual) {
    return read_fields_again<syntax, true, false>(c, end, read_end, value, last_value, shape, line);
  }
  if (shapes.worth_trying) {
    return read_fields_again<syntax, false, true>(c, end, read_end, value, last_value, shape, line);
  }
  return read_fields_again<syntax, false, false>(c, end, read_end, value, last_value, shape, line);
}

// Reads the data line that starts at `c`, in the buffer read up to
// `read_end`, into `column` (row k at column[k * block_lines]) from row
// `row` to columns - 1, past its index when `index`. On `read`, `line` says
// where the next line starts and where the last number ends; the rows of
// any other outcome are to be written again. Out of line: inside the
// reading loop, with its many values live, the fields' loop spilled its
// constants and counters to the stack (10 instructions a field more,
// callgrind).
template <class syntax>
[[gnu::noinline]] whole_line_outcome read_whole_line(const char* c, const char* read_end,
                                                     float* column, std::size_t row,
                                                     std::size_t columns, bool index,
                                                     whole_line& line) {
  using namespace whole_line_detail;
  whole_line_outcome outcome = whole_line_outcome::general;
  c = first_field<syntax>(c, read_end, index, line, outcome);
  if (c == nullptr) return outcome;
  // Room for every field asked for in a usual shape, and for the parse to
  // read past the last one, so that the fields need no bound of their own.
  const auto fields = static_cast<std::ptrdiff_t>(columns - row);
  if (read_end - c < fields * usual_field_bytes + data_number_room) {
    return whole_line_outcome::skipped;
  }
  // The value of each field in its row; the last field's row ends the loop.
  float* value = column + row * block_lines;
  float* const last_value = column + (columns - 1) * block_lines;
  // The first field, the time where the line has one, may be "%.6f" past
  // 10 s: tried before the loop, whose fields are the usual shapes alone (a
  // call inside it cost every field of every line, callgrind).
  const char* end = parse_usual_number<syntax::mark>(c, *value);
  // A field in no usual shape leaves the line to read_whole_line_again
  // (going on from it here made the loop keep one more value in a
  // register: 2 instructions a field, callgrind).
  if (end == nullptr) [[unlikely]] {
    end = parse_wider_fixed<syntax::mark>(c, *value);
    if (end == nullptr) return whole_line_outcome::general;
  }
  while (value != last_value) {
    // The separator; what follows it is the next field's to check.
    if (!separator_bytes<syntax::delimiter>[static_cast<unsigned char>(*end)]) {
      return whole_line_outcome::general;
    }
    c = end + 1;
    value += block_lines;
    end = parse_usual_number<syntax::mark>(c, *value);
    if (end == nullptr) return whole_line_outcome::general;
  }
  return end_of_line<syntax>(end, read_end, line);
}
