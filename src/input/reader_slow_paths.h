// The input reader's record and its slow paths: the notes it takes for the
// warnings (odd and empty fields, short lines, more fields than asked for,
// times that do not increase) and the time fields it converts. Out of line
// from the reading loop, each called on the rare line that needs it. For
// input_reader.cpp alone, which instantiates them for each field syntax.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "input/clock_stamps.h"
#include "input/column_shapes.h"
#include "input/data_layout.h"
#include "input/data_notes.h"
#include "input/field_syntax.h"
#include "input/input_file.h"
#include "input/sample_table.h"
#include "input/time_axis.h"
#include "number/number_parse.h"

// Internal to input_reader.cpp, the one source that includes this: the
// reading loop then keeps the record at a fixed address (external linkage
// cost the whole-line path a line 1 instruction more, callgrind).
namespace {

// What the reader counts as it goes.
struct reader_record {
  std::size_t fullest_short_line = 0;  // the most fields one of those had
  short_line_bytes short_bytes;        // what those lines hold
  data_notes notes;                    // what the data showed, for the warnings
  // The data line at which the next block of the table or the line limit
  // comes, and that limit. In the record, so that the reading loop keeps
  // no register for them.
  std::int32_t room_end = 0;
  std::int32_t line_limit = 0;
  // The layout, for the slow paths: the fields before the time (or before
  // the first channel when there is no time field), the table row of the
  // first field converted, the rows filled, and whether the time comes from
  // the lines.
  int index_fields = 0;
  std::size_t first_row = 0;
  std::size_t columns = 0;
  bool time_field = true;
  // The file lines of the first data line, and of the blank lines read
  // since the last data line: after the loop, the last data line's.
  std::int64_t first_data_line = 0;
  std::int32_t blank_lines_after = -1;  // the data line they follow
  std::int64_t trailing_blank_lines = 0;
  // The input and the table being read: the slow paths reach them here.
  input_file_record* in = nullptr;
  sample_table_record* table = nullptr;
  const data_layout* layout = nullptr;
  // With --columns: the line of the fields picked from the line read.
  std::string picked;
  // The shapes of the columns of lines in no usual shape, and the data
  // line from which they are learnt again.
  column_shapes shapes;
  std::int32_t next_learning = 0;
};

// The reader of the read_data_lines call under way.
// NOLINTNEXTLINE(misc-definitions-in-headers): input_reader.cpp alone includes this
[[maybe_unused]] reader_record reader;

// A learnt shape that more fields than this missed since the last lines
// that learn (about one field in eight) is forgotten there, and learnt
// again after 8 more such lines, each time it is forgotten again twice as
// many (up to 128): a column whose numbers vary in shape (counts of 1 to 5
// digits) goes the straight tier's way, which reads them in fewer
// instructions than a miss and the straight tier.
inline constexpr std::uint16_t shape_misses_allowed = 32;
inline constexpr std::uint8_t first_shape_rest = 8;
inline constexpr std::uint8_t longest_shape_rest = 128;

// The data lines between two that learn the columns' shapes.
inline constexpr std::int32_t shape_learning_lines = 256;

// Whether half the columns read or more have a shape.
inline bool shapes_worth_trying() {
  std::size_t shaped = 0;
  for (std::size_t row = reader.first_row; row < reader.columns; ++row) {
    shaped += static_cast<std::size_t>(reader.shapes.column[row].size != 0);
  }
  return 2 * shaped >= reader.columns - reader.first_row;
}

// Starts the lines that learn the columns' shapes at data line `p`.
[[gnu::noinline]] inline void start_learning_shapes(std::int32_t p) {
  for (column_shape& shape : reader.shapes.column) {
    if (shape.misses > shape_misses_allowed) {
      const std::uint8_t rest = shape.rest == 0
                                    ? first_shape_rest
                                    : std::min<std::uint8_t>(2 * shape.rest, longest_shape_rest);
      shape = {};  // matches no field
      shape.rest = rest;
      shape.resting = rest;
    } else if (shape.size == 0 && shape.resting > 0) {
      --shape.resting;
    }
    shape.misses = 0;
  }
  reader.next_learning = p + shape_learning_lines;
}

// Learns the shape of each column that has none, and is not resting, from
// its field in the data line [first, next), read whole in place: its
// fields are numbers alone.
template <class syntax>
[[gnu::noinline]] void learn_shapes_of_line(const char* first, const char* next) {
  const char* last = next;
  while (last != first && (last[-1] == '\n' || last[-1] == '\r')) --last;
  const auto index_fields = static_cast<std::size_t>(reader.index_fields);
  std::size_t field = 0;
  column_shapes& shapes = reader.shapes;
  syntax::for_each_field(first, last, [&](std::string_view text) {
    const std::size_t k = field++;
    if (k < index_fields) return;
    const std::size_t row = reader.first_row + k - index_fields;
    if (row >= reader.columns) return;
    column_shape& shape = shapes.column[row];
    if (shape.size != 0 || shape.resting != 0 || text.empty()) return;
    learn_column_shape(shape, text.data(), text.data() + text.size(), syntax::mark);
  });
  shapes.worth_trying = shapes_worth_trying();
}

// Where the line being read is: every note is taken on it.
inline note_place place_of(const data_line& line) {
  return {input_lines_read(*reader.in), line.index == 0};
}

// Whether `field` is all number, written with `mark`, its value in `value`.
template <char mark>
bool whole_number(std::string_view field, float& value) {
  const char* const end = field.data() + field.size();
  return !field.empty() && parse_data_number<mark>(field.data(), end, value) == end;
}

// Takes the time field `field` of data line `line` as a clock stamp: its
// time goes to the table and the stamp into the notes. False when it is no
// stamp.
template <char mark>
bool take_clock_stamp(std::string_view field, const data_line& line) {
  double seconds = 0;
  if (!time_of_clock_stamp(field, mark, seconds)) return false;
  line_column(*reader.table, line.index)[0] = static_cast<float>(seconds);
  note_clock_stamp(reader.notes, field, place_of(line));
  return true;
}

// What the field syntax reports: a field, from `start` to `end`, that a
// number does not end. In a delimited layout a field in double quotes is
// read without them, and any other field with a quote holds no number; a
// time field may be a clock stamp; everything else is noted for the
// warnings as it is.
struct note_taker {
  template <class syntax>
  static void odd_field(const char* start, const char* end, const data_line& line) {
    std::string_view field(start, static_cast<std::size_t>(end - start));
    const auto ordinal = static_cast<std::size_t>(syntax::fields_before(line.first, start));
    const std::size_t row =
        ordinal - static_cast<std::size_t>(reader.index_fields) + reader.first_row;
    if (row >= reader.columns) {
      note_odd_field(reader.notes, field, syntax::mark, place_of(line));
      return;
    }
    float& value = line_column(*reader.table, line.index)[row * block_lines];
    if constexpr (syntax::delimiter != 0) {
      if (field.find('"') != std::string_view::npos) {
        value = 0;
        if (!field_scan::unquoted(field) || field.find('"') != std::string_view::npos) {
          note_field(reader.notes.no_number, {start, static_cast<std::size_t>(end - start)},
                     place_of(line));
          return;
        }
        if (whole_number<syntax::mark>(field, value)) return;
      }
    }
    if (row == 0 && reader.time_field && take_clock_stamp<syntax::mark>(field, line)) return;
    note_odd_field(reader.notes, field, syntax::mark, place_of(line));
  }
  [[gnu::noinline]] static void empty_field(const data_line& line) {
    note_field(reader.notes.no_number, {}, place_of(line));
  }
};

// After a full line's last converted number, ending at `number_end`:
// whether the line holds more fields, and how many, as long as every line
// before it did. `fields`: the fields converted.
template <class syntax>
[[gnu::noinline]] void note_more_fields(const char* number_end, const data_line& line,
                                        std::size_t fields) {
  note_fields_held(reader.notes, fields, fields + syntax::fields_after(number_end, line.last));
}

// Counts a data line with fewer fields than asked for, `fields` of them,
// and what it holds. Out of line and in the record, so that the reading
// loop keeps no register for it.
template <class syntax>
[[gnu::noinline]] void note_short_line(std::size_t fields, const data_line& line, bool index) {
  note_short_line(reader.notes, fields, place_of(line));
  reader.fullest_short_line = std::max(reader.fullest_short_line, fields);
  reader.notes.every_line_has_more_fields = false;
  short_line_bytes& bytes = reader.short_bytes;
  note_short_line_bytes(bytes, {line.first, static_cast<std::size_t>(line.last - line.first)});
  if (index && !bytes.first_field_fractional) {
    bytes.first_field_fractional = is_fractional_number(syntax::field_at(line, 0), syntax::mark);
  }
}

// The time field of `line`, without the quotes of a quoted field.
template <class syntax>
std::string_view time_field_of(const data_line& line) {
  std::string_view field = syntax::field_at(line, reader.index_fields);
  field_scan::unquoted(field);
  return field;
}

// The data line before `line`, when it is still in the input's buffer (the
// last line that is not blank before it): true with it in `before`.
template <class syntax>
bool line_before(const data_line& line, data_line& before) {
  // A line of picked fields is no line of the buffer, nor is a line read
  // from a copy (one that ended the bytes read while the reader read on).
  if (reader.layout->picks_columns()) return false;
  const char* const kept = input_kept_start(*reader.in);
  const auto at = reinterpret_cast<std::uintptr_t>(line.first);
  if (at < reinterpret_cast<std::uintptr_t>(kept) ||
      at > reinterpret_cast<std::uintptr_t>(input_read_end(*reader.in))) {
    return false;
  }
  const char* end = line.first;
  while (end != kept) {
    const char* start = end - 1;
    while (start != kept && start[-1] != '\n') --start;
    if (syntax::line_start(start, end) != end) {
      before = {start, end, line.index - 1};
      return true;
    }
    end = start;
  }
  return false;
}

// Notes a time that is not above the time of the line before it (data line
// 0 has none), and whether the two times as written increase: then single
// precision made them equal or out of order.
template <class syntax>
[[gnu::noinline]] void note_time(const data_line& line) {
  const std::int32_t p = line.index;
  if (p == 0 || reader.notes.time_not_increasing.found) return;
  bool increases_as_read = !reader.time_field;  // the times of a rate always do
  data_line before{};
  if (reader.time_field && reader.notes.clock_stamps.count == 0 &&
      line_before<syntax>(line, before)) {
    increases_as_read = time_difference(time_field_of<syntax>(line), time_field_of<syntax>(before),
                                        syntax::mark) > 0;
  }
  const sample_table_record& table = *reader.table;
  note_time_not_increasing(reader.notes, input_lines_read(*reader.in), sample_at(table, 0, p - 1),
                           sample_at(table, 0, p), increases_as_read);
}

// Sets the time of data line `line`, whose time is at `column`, from its
// time field in double precision, in the layout's unit and from the first
// time read when times are relative; a clock stamp has set it already.
template <class syntax>
[[gnu::noinline]] void convert_time(const data_line& line, float* column) {
  const std::string_view field = time_field_of<syntax>(line);
  // A clock stamp has a colon after its hours (looked for first: most times
  // are numbers).
  clock_stamp stamp;
  if (field.find(':') != std::string_view::npos && read_clock_stamp(field, syntax::mark, stamp)) {
    return;
  }
  column[0] = static_cast<float>(time_of_field(field, syntax::mark));
}

// convert_time for a line read whole, whose time field starts at `field`
// and holds a number alone (the whole-line paths read it so), in the
// input's buffer read up to `read_end`: read in place where the bytes read
// leave the straight tier its room and the number is in the shapes
// exporters write, else as convert_time reads it.
template <class syntax>
[[gnu::noinline]] void convert_time_in_place(const char* field, const char* read_end,
                                             const data_line& line, float* column) {
  double seconds = 0;
  bool beyond_float = false;  // the field was read and counted already
  if (read_end - field >= straight_room &&
      time_of_number_in_room(field, syntax::mark, seconds, beyond_float) != nullptr) {
    column[0] = static_cast<float>(seconds);
    return;
  }
  convert_time<syntax>(line, column);
}

// The fields of `line` that --columns picks, in order, each separated from
// the next by the syntax's separator, and a line feed: a line of their own
// in reader.picked, which the reader then reads the general way. Stops at
// the first picked field the line lacks, so that a line short of them is
// short.
template <class syntax>
[[gnu::noinline]] std::string_view picked_fields(std::string_view line) {
  std::string& picked = reader.picked;
  picked.clear();
  const data_line whole{line.data(), line.data() + line.size(), 0};
  const std::size_t fields =
      syntax::for_each_field(whole.first, whole.last, [](std::string_view) {});
  const data_layout& layout = *reader.layout;
  const char separator = syntax::delimiter != 0 ? syntax::delimiter : ' ';
  bool first = true;
  for (int k = 0; k < layout.column_ranges; ++k) {
    const field_range range = layout.columns[k];
    const std::size_t last = range.last == 0 ? fields : range.last;
    for (std::size_t field = range.first; field <= last; ++field) {
      if (field > fields) {
        picked += '\n';
        return picked;
      }
      if (!first) picked += separator;
      first = false;
      picked.append(syntax::field_at(whole, static_cast<int>(field) - 1));
    }
  }
  picked += '\n';
  return picked;
}

// Whether data line `line`, number p (2 or more) of `table`, the last line
// of a file that has ended, was cut off as it was written: it holds fewer
// fields than asked for, and its time does not read like the lines
// before: no clock stamp where they held stamps, or a time that does not
// rise above the line before's, or rises more than ten times their mean
// step. Lines without a time field are never taken for cut.
template <class syntax>
[[gnu::noinline]] bool cut_off_last_line(const data_line& line, std::size_t columns,
                                         bool converts_time) {
  if (!reader.time_field || line.index < 2) return false;
  const std::size_t fields = syntax::for_each_field(line.first, line.last, [](std::string_view) {});
  const auto asked = static_cast<std::size_t>(reader.index_fields) + columns - reader.first_row;
  if (fields >= asked) return false;
  std::string_view field = syntax::field_at(line, reader.index_fields);
  if constexpr (syntax::delimiter != 0) field_scan::unquoted(field);
  if (reader.notes.clock_stamps.count > 0) {
    clock_stamp stamp;
    return !read_clock_stamp(field, syntax::mark, stamp);
  }
  const char* const end = field.data() + field.size();
  float time = 0;
  if (converts_time) {
    time = static_cast<float>(time_of_field(field, syntax::mark));
  } else if (field.empty() || parse_data_number<syntax::mark>(field.data(), end, time) != end) {
    return true;  // no number for a time
  }
  const sample_table_record& table = *reader.table;
  const float before = sample_at(table, 0, line.index - 1);
  const double mean_step =
      (static_cast<double>(before) - static_cast<double>(sample_at(table, 0, 0))) /
      (line.index - 1);
  const double step = static_cast<double>(time) - static_cast<double>(before);
  return !(step > 0) || (mean_step > 0 && step > 10 * mean_step);
}

}  // namespace
