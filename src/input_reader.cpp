// The data lines split into fields and parsed straight into the sample
// table, with notes taken of what may not be what was meant.
#include "input_reader.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "data_notes.h"
#include "field_syntax.h"
#include "input_file.h"
#include "number/number_parse.h"
#include "sample_table.h"

namespace {

// What the reader counts as it goes.
struct reader_record {
  std::int32_t short_lines = 0;        // data lines with fewer fields than asked for
  std::size_t fullest_short_line = 0;  // the most fields one of those had
  short_line_bytes short_bytes;        // what those lines hold
  data_notes notes;                    // what the data showed, for the warnings
  // The data line at which the next block of the table or the line limit
  // comes, and that limit. In the record, so that the reading loop keeps
  // no register for them.
  std::int32_t room_end = 0;
  std::int32_t line_limit = 0;
};

reader_record reader;

// Where the line being read is: every note is taken on it.
note_place place_of(const data_line& line) {
  return {input_lines_read(), line.index == 0};
}

// What the field syntax reports, noted for the warnings.
struct note_taker {
  static void odd_field(const char* start, const char* end, char mark, const data_line& line) {
    note_odd_field(reader.notes, {start, static_cast<std::size_t>(end - start)}, mark,
                   place_of(line));
  }
  [[gnu::noinline]] static void empty_field(const data_line& line) {
    note_field(reader.notes.no_number, {}, place_of(line));
  }
};

// Parses the number at `c` into `value` (see parse_data_number).
template <char mark, bool in_room>
const char* parse_field(const char* c, const char* read_end, float& value) {
  if constexpr (in_room) {
    return parse_data_number_in_room<mark>(c, read_end, value);
  } else {
    return parse_data_number<mark>(c, read_end, value);
  }
}

// Reads the fields of data line `line`, from its first field's start `c`,
// into its column of rows `row` to columns - 1, past the index when the
// lines have one. Returns the row after the last one the line supplied,
// and where the last number read ends in `number_end`. Numbers may be
// parsed against `read_end`, the end of what was read, rather than the end
// of the line: none can run past the line feed that ends a line.
// `in_room`: the line ends in a line feed with data_number_room bytes read
// after its end.
template <class syntax, bool in_room>
std::size_t read_fields(const char* c, const data_line& line, float* column, const char* read_end,
                        std::size_t row, std::size_t columns, bool index, const char*& number_end) {
  if (index) {
    c = syntax::template skip_index<in_room>(c, line.last);
    if constexpr (syntax::delimiter != 0) {
      if (c == nullptr) {  // the line is all index
        number_end = line.last;
        return row;
      }
    }
  } else {
    c = parse_field<syntax::mark, in_room>(syntax::first_field(c, line), read_end,
                                           column[row * block_lines]);
    ++row;
  }
  const char* const no_more = syntax::no_more_fields(line);
  // With room after the line for every field's parse and for the separator
  // check, both skip their bounds checks.
  for (; row < columns; ++row) {
    const char* const field = syntax::template next<in_room>(c, line);
    if (field == no_more) break;
    c = parse_field<syntax::mark, in_room>(field, read_end, column[row * block_lines]);
  }
  number_end = c;
  return row;
}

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
  ++reader.short_lines;
  reader.fullest_short_line = std::max(reader.fullest_short_line, fields);
  reader.notes.every_line_has_more_fields = false;
  short_line_bytes& bytes = reader.short_bytes;
  note_short_line_bytes(bytes, {line.first, static_cast<std::size_t>(line.last - line.first)});
  if (index && !bytes.first_field_fractional) {
    bytes.first_field_fractional = is_fractional_number(syntax::first_field_of(line), syntax::mark);
  }
}

// Notes a time that is not above the time of the line before it (data line
// 0 has none).
[[gnu::noinline]] void note_time(std::int32_t p) {
  if (p == 0 || reader.notes.time_not_increasing.found) return;
  note_time_not_increasing(reader.notes, input_lines_read(), sample_at(0, p - 1), sample_at(0, p));
}

// Makes room for data line `p`, reader.room_end, the first of a block
// after block 0, within the line limit: the line's time in the table, or
// nullptr, with the reason in `result`, when there is no room.
[[gnu::noinline]] float* room_for_block(std::int32_t p, std::size_t columns,
                                        data_read_result& result) {
  const std::int32_t limit = reader.line_limit;
  if (p == limit) {
    result.more_than_limit = true;
    return nullptr;
  }
  if (!add_sample_block(static_cast<int>(columns))) {
    result.out_of_memory = true;
    return nullptr;
  }
  reader.room_end = p + std::min(limit - p, block_lines);
  return line_column(p);
}

// read_data_lines for one syntax of fields, into rows 0 to columns - 1.
// Out of line: inlined into read_data_lines, the loop took 6 instructions
// more a line.
template <class syntax>
[[gnu::noinline]] data_read_result read_lines(std::size_t columns, const data_layout& layout) {
  data_read_result result;
  const bool index = layout.index;
  const double rate = layout.rate;
  // With a rate, the fields start at the first channel's row.
  const std::size_t first_row = rate > 0 ? 1 : 0;
  std::string_view line;
  std::int32_t p = 0;
  // Line p's time in the table: row k's value is column[k * block_lines].
  float* column = sample_blocks[0].rows[0];
  // The time of the line before, -infinity before the first.
  float previous_time = -std::numeric_limits<float>::infinity();
  while (read_line(line)) {
    const char* const last = line.data() + line.size();
    const char* const c = syntax::line_start(line.data(), last);
    if (c == last) continue;  // a blank line is not a data line
    if (p == reader.room_end) {
      column = room_for_block(p, columns, result);
      if (column == nullptr) break;
    }
    const char* const read_end = input_read_end();
    const bool in_room = read_end - last >= data_number_room;
    const data_line data{line.data(), last, p};
    const char* number_end = nullptr;
    std::size_t row = in_room ? read_fields<syntax, true>(c, data, column, read_end, first_row,
                                                          columns, index, number_end)
                              : read_fields<syntax, false>(c, data, column, read_end, first_row,
                                                           columns, index, number_end);
    if (row < columns) {
      // Fields the line lacks keep the previous line's values, 0 on the
      // first. Only short lines are counted, so full ones cost nothing more.
      note_short_line<syntax>(row - first_row, data, index);
      fill_from_line_before(row, columns, p, column);
    } else {
      // The last number ends its field, or text follows it.
      if (!syntax::number_ends_field(number_end, last)) {
        syntax::report_odd_field(number_end, data);
      }
      if (reader.notes.every_line_has_more_fields) {
        note_more_fields<syntax>(number_end, data, columns - first_row);
      }
    }
    if (first_row != 0) column[0] = static_cast<float>(static_cast<double>(p) / rate);
    const float time = column[0];
    if (!(time > previous_time)) note_time(p);
    previous_time = time;
    ++p;
    ++column;
  }
  result.line_count = p;
  result.fields_asked = static_cast<int>(columns - first_row);
  result.fullest_line_fields =
      static_cast<int>(reader.short_lines < p ? columns - first_row : reader.fullest_short_line);
  return result;
}

}  // namespace

data_read_result read_data_lines(int total_columns, const data_layout& layout,
                                 std::int32_t line_limit) {
  const char delimiter =
      layout.delimiter == ',' || layout.delimiter == ';' || layout.delimiter == '\t'
          ? layout.delimiter
          : '\0';
  // A comma cannot be both; the options refuse that pair.
  const bool comma = layout.decimal_comma && delimiter != ',';
  reader = {};
  const auto columns = static_cast<std::size_t>(std::clamp(total_columns, 0, max_total_columns));
  reader.line_limit = std::clamp(line_limit, 0, max_line_limit);
  reader.room_end = std::min(reader.line_limit, block_lines);
  release_added_blocks();  // the lines fill the table from block 0 again
  data_read_result result;
  // One instantiation of the loop for each syntax the options can name, so
  // that the delimiter and the decimal mark are constants in the fields'
  // loop: every layout then reads within 1.06 times the default's
  // instructions a field (bench/layouts.sh re-measures it); a run only runs
  // the code of its own layout.
  using taker = note_taker;
  if (delimiter == ',') {
    result = read_lines<delimiter_separated<',', '.', taker>>(columns, layout);
  } else if (delimiter == ';') {
    result = comma ? read_lines<delimiter_separated<';', ',', taker>>(columns, layout)
                   : read_lines<delimiter_separated<';', '.', taker>>(columns, layout);
  } else if (delimiter == '\t') {
    result = comma ? read_lines<delimiter_separated<'\t', ',', taker>>(columns, layout)
                   : read_lines<delimiter_separated<'\t', '.', taker>>(columns, layout);
  } else {
    result = comma ? read_lines<blank_separated<',', taker>>(columns, layout)
                   : read_lines<blank_separated<'.', taker>>(columns, layout);
  }
  const std::int32_t p = result.line_count;
  result.notes = reader.notes;
  result.notes.every_line_has_more_fields = p > 0 && reader.notes.every_line_has_more_fields;
  result.short_lines = reader.short_bytes;
  result.utf16 = input_begins_as_utf16();
  note_filled(static_cast<int>(columns), p);
  return result;
}
