// The data lines split into fields and parsed straight into the sample
// table, with notes taken of what may not be what was meant.
#include "input/input_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "input/clock_stamps.h"
#include "input/column_shapes.h"
#include "input/data_notes.h"
#include "input/field_syntax.h"
#include "input/input_file.h"
#include "input/reader_slow_paths.h"
#include "input/sample_table.h"
#include "input/time_axis.h"
#include "input/whole_lines.h"
#include "number/number_parse.h"

namespace {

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

// Makes room for data line `p`, reader.room_end: the first data line, or
// the first of a block after block 0, within the line limit. Returns the
// line's time in the table, or nullptr, with the reason in `result`, when
// there is no room.
[[gnu::noinline]] float* room_for_block(std::int32_t p, std::size_t columns,
                                        data_read_result& result) {
  const std::int32_t limit = reader.line_limit;
  sample_table_record& table = *reader.table;
  if (p == 0 && limit > 0) {  // the first data line: block 0, static or taken now
    if (table.block_count == 0 && !add_sample_block(table, static_cast<int>(columns))) {
      result.out_of_memory = true;
      return nullptr;
    }
    reader.first_data_line = input_lines_read(*reader.in);
    reader.room_end = std::min(limit, block_lines);
    return line_column(table, 0);
  }
  if (p == limit) {
    result.more_than_limit = true;
    return nullptr;
  }
  if (!add_sample_block(table, static_cast<int>(columns))) {
    result.out_of_memory = true;
    return nullptr;
  }
  reader.room_end = p + std::min(limit - p, block_lines);
  return line_column(table, p);
}

// Counts a blank line read after data line `p` - 1, for the file line of
// the last data line.
[[gnu::noinline]] void count_blank_line(std::int32_t p) {
  if (reader.blank_lines_after != p) {
    reader.blank_lines_after = p;
    reader.trailing_blank_lines = 0;
  }
  ++reader.trailing_blank_lines;
}

// What every data line of a read_lines call shares.
struct line_setup {
  std::size_t columns = 0;    // the rows filled
  std::size_t first_row = 0;  // the row of the first field converted: 1 with a rate
  bool index = false;         // the lines start with an index field
  bool converts_time = false;
  // Line p's time without a time field: p x times / per.
  double times = 1;
  double per = 1;
};

// After data line p, [first, last), at `column`, taken either way: its
// time (from the rate, or checked against `previous_time`, the line
// before's), and the next line's place. The line's record is made only
// for a note (made before, it cost the batch 5 stores a line).
template <class syntax>
[[gnu::always_inline]] inline void finish_line(const line_setup& lines, const char* first,
                                               const char* last, std::int32_t& p, float*& column,
                                               float& previous_time) {
  if (lines.first_row != 0) {
    column[0] = static_cast<float>(static_cast<double>(p) * lines.times / lines.per);
  }
  const float time = column[0];
  if (!(time > previous_time)) note_time<syntax>(data_line{first, last, p});
  previous_time = time;
  ++p;
  ++column;
}

// Where read_lines is: the data line it reads next, its time's place in
// the table (row k's value is column[k * block_lines]), and the time of the
// line before (-infinity before the first).
struct line_place {
  std::int32_t p = 0;
  float* column = nullptr;
  float previous_time = 0;
};

// What read_lines_again does with each line's time field.
enum class line_time : char {
  as_data,    // reads it as the other fields
  converted,  // converts it to seconds (a unit, relative times)
  stamped,    // tries it as a clock stamp first
};

// Reads data lines from `at` in place (read_whole_line_again), one after
// the other, for as long as each is read and leaves the next to this path
// (`straight_lines`: its first field in no usual shape, or more than one
// field after it), and the block has room. Every line read is taken and
// finished as read_lines finishes it, `at` moved past it. Returns the last
// line's outcome: `read` where it was taken, and else the outcome of the
// line at `at`, which is not taken. One call for many lines, the place in
// registers: read_lines' own work and a call a line took about 60
// instructions a line. `time`: lines.converts_time as a constant
// (`converted`), or the time field tried as a clock stamp first
// (`stamped`, lines.converts_time read at run time: files of clock stamps
// rarely have a unit). Constants here, so that lines without them pay
// nothing for them (2 to 4 instructions a field, callgrind), in three
// instantiations a syntax (each one more adds about 12 KB of code, which
// a run's peak memory holds).
template <class syntax, line_time time>
[[gnu::noinline]] whole_line_outcome read_lines_again(const line_setup& lines, line_place& at,
                                                      bool& straight_lines) {
  constexpr bool stamps = time == line_time::stamped;
  const bool converts_time = time == line_time::converted || (stamps && lines.converts_time);
  input_file_record& in = *reader.in;
  // Constant while lines are read in place: no more bytes are read, and
  // the block's room is made by read_lines.
  const char* const read_end = input_read_end(in);
  const std::int32_t room_end = reader.room_end;
  line_place here = at;
  // Times are read as times by the fields' loop once the origin of
  // relative times is set (by the first data line, read the general way),
  // so that no line the general path then leaves out sets it.
  const bool time_in_loop = converts_time && time_origin_known();
  const whole_time_scale times = time_in_loop ? whole_time_scale_now() : whole_time_scale{};
  const char* first = unread_input(in);
  // The line's first value and last one, from its time's place.
  const std::size_t first_value = lines.first_row * block_lines;
  const std::size_t last_value = (lines.columns - 1) * block_lines;
  column_shape* const first_shape = reader.shapes.column + lines.first_row;
  whole_line_outcome outcome = whole_line_outcome::read;
  for (;;) {
    whole_line taken;
    // Its first field is tried in the usual shapes unless the line before's
    // was in none; then every 32nd line, to find the usual shapes again.
    const bool try_usual = !straight_lines || here.p % 32 == 0;
    outcome = read_whole_line_again<syntax>(
        first, read_end, here.column + first_value, here.column + last_value, first_shape,
        reader.shapes, lines.index, try_usual, time_in_loop, times, stamps, taken);
    // A line whose first field is in no usual shape, or more than one field
    // after it: the next goes this way at once (read_whole_line would stop
    // at its first field, or read it in vain). One other field among usual
    // ones, as in a file that mixes the shapes line by line, leaves the next
    // line to read_whole_line.
    straight_lines =
        outcome == whole_line_outcome::read && (!taken.first_usual || taken.other_fields > 1);
    if (outcome != whole_line_outcome::read) break;
    take_line(in, taken.next);
    // Every 256th such line, the columns' shapes missed too often, or not
    // learnt yet, are learnt from its fields.
    if (straight_lines && here.p >= reader.next_learning) {
      start_learning_shapes(here.p);
      learn_shapes_of_line<syntax>(first, taken.next);
    }
    if (taken.stamp_end != nullptr) {
      const auto size = static_cast<std::size_t>(taken.stamp_end - taken.first_field);
      note_clock_stamp(reader.notes, {taken.first_field, size},
                       place_of(data_line{first, taken.next, here.p}));
    }
    if (converts_time && !taken.time_converted) {
      convert_time_in_place<syntax>(taken.first_field, read_end,
                                    data_line{first, taken.next, here.p}, here.column);
    }
    if (reader.notes.every_line_has_more_fields) {
      note_more_fields<syntax>(taken.number_end, data_line{first, taken.next, here.p},
                               lines.columns - lines.first_row);
    }
    finish_line<syntax>(lines, first, taken.next, here.p, here.column, here.previous_time);
    first = taken.next;
    if (!straight_lines || here.p == room_end) break;
  }
  at = here;
  return outcome;
}

// read_data_lines for one syntax of fields, into rows 0 to columns - 1.
// Out of line: inlined into read_data_lines, the loop took 6 instructions
// more a line.
// `picks`: with --columns, each line's picked fields are read from a line
// of their own, the general way; an instantiation of its own, so that the
// usual loop is as it was (with it a run-time choice, the whole-line path
// took 9 instructions a line more, callgrind).
template <class syntax, bool picks>
[[gnu::noinline]] data_read_result read_lines(std::size_t columns, const data_layout& layout,
                                              bool whole_lines_allowed) {
  data_read_result result;
  reader.room_end = 0;  // room_for_block takes the first data line's place
  const double rate = layout.rate;
  line_setup lines;
  lines.columns = columns;
  lines.index = layout.index && !picks;
  // Line p's time without a time field: p x interval / 1, or p x 1 / rate
  // (each step exact but the one that rounds), so that neither needs a
  // branch a line.
  lines.times = layout.interval > 0 ? layout.interval : 1;
  lines.per = layout.interval > 0 ? 1 : rate;
  // With a rate, the fields start at the first channel's row.
  lines.first_row = rate > 0 ? 1 : 0;
  lines.converts_time = lines.first_row == 0 && layout.converts_time();
  const bool index = lines.index;
  const std::size_t first_row = lines.first_row;
  const bool converts_time = lines.converts_time;
  std::string_view line;
  std::int32_t p = 0;
  // Line p's time in the table: row k's value is column[k * block_lines].
  // Set at the first data line, when room_for_block makes its room.
  float* column = nullptr;
  // The time of the line before, -infinity before the first.
  float previous_time = -std::numeric_limits<float>::infinity();
  // Lines go the whole-line way (whole_lines.h) while it takes them; once
  // more than one in eight past the first 64 go the general way, it is not
  // tried again. Not before the first data line has made its room (on the
  // general path), so that there is a column to read into.
  bool whole_lines = false;
  std::int32_t general_lines = 0;
  // The line before went read_whole_line_again's way, its first field in no
  // usual shape or more than one field after it: the next goes there at once.
  bool straight_lines = false;
  std::string held_line;  // a line that ended the bytes read, while reading on
  for (;;) {
    // The input, taken from the reader's record at each line: handed in and
    // held in a register through the loop, it took one from the inlined
    // parse, which then spent 8 instructions a line more on the general
    // path (--time-unit=ms, callgrind); so it costs 1 there, and 2 on the
    // whole-line path.
    input_file_record& in = *reader.in;
    // With --columns (a constant here) no line goes the whole-line way.
    const bool whole_way = !picks && whole_lines && p != reader.room_end;
    bool again = whole_way && straight_lines;  // the line goes to read_whole_line_again
    if (whole_way && !again) {
      whole_line taken;
      const char* const first = unread_input(in);
      const whole_line_outcome outcome = read_whole_line<syntax>(first, input_read_end(in), column,
                                                                 first_row, columns, index, taken);
      if (outcome == whole_line_outcome::read) {
        take_line(in, taken.next);
        const data_line data{first, taken.next, p};
        // A time to convert is read again from its field.
        if (converts_time)
          convert_time_in_place<syntax>(taken.first_field, input_read_end(in), data, column);
        if (reader.notes.every_line_has_more_fields) {
          note_more_fields<syntax>(taken.number_end, data, columns - first_row);
        }
        finish_line<syntax>(lines, first, taken.next, p, column, previous_time);
        continue;
      }
      again = outcome == whole_line_outcome::general;
    }
    if (again) {
      line_place at{p, column, previous_time};
      // Clock stamps are read in place once the general path has read one
      // (and noted where): then each is counted as it notes them.
      const bool stamps =
          reader.time_field && first_row == 0 && reader.notes.clock_stamps.count > 0;
      whole_line_outcome outcome = whole_line_outcome::read;
      if (stamps) {
        outcome = read_lines_again<syntax, line_time::stamped>(lines, at, straight_lines);
      } else if (converts_time) {
        outcome = read_lines_again<syntax, line_time::converted>(lines, at, straight_lines);
      } else {
        outcome = read_lines_again<syntax, line_time::as_data>(lines, at, straight_lines);
      }
      p = at.p;
      column = at.column;
      previous_time = at.previous_time;
      if (outcome == whole_line_outcome::read) continue;
      if (outcome == whole_line_outcome::general && ++general_lines * 8 > p + 64) {
        whole_lines = false;
      }
    }
    if (!read_line(in, line)) break;
    const char* const line_end = line.data() + line.size();  // in the input's buffer
    if constexpr (picks) line = picked_fields<syntax>(line);
    const char* last = line.data() + line.size();
    const char* c = syntax::line_start(line.data(), last);
    if (c == last) {  // a blank line is not a data line
      count_blank_line(p);
      continue;
    }
    // The file's last line, when a recorder stopped in the middle of it:
    // left out, and named. A line that only ends the bytes read so far is
    // the last when nothing but blanks follows; kept otherwise, read from a
    // copy, since reading on moves the input's bytes.
    bool copied = false;
    if (p >= 2 && field_scan::skip_space(line_end, input_read_end(in)) == input_read_end(in) &&
        cut_off_last_line<syntax>({line.data(), last, p}, columns, converts_time)) {
      held_line.assign(line);
      if (in.at_end || only_space_follows(in)) {
        result.cut_line = input_lines_read(in);
        result.cut_text = held_line.substr(0, max_quoted_field);
        while (!result.cut_text.empty() && is_space(result.cut_text.back())) {
          result.cut_text.pop_back();
        }
        break;
      }
      line = held_line;
      last = line.data() + line.size();
      c = syntax::line_start(line.data(), last);
      copied = true;
    }
    if (p == reader.room_end || column == nullptr) {
      column = room_for_block(p, columns, result);
      if (column == nullptr) break;
      if (p == 0) whole_lines = whole_lines_allowed;
    }
    // A constant choice, but for a copied line.
    const char* const read_end = picks || copied ? last : input_read_end(in);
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
      fill_from_line_before(*reader.table, row, columns, p, column);
      // A line without its time keeps the one before.
      if (converts_time && row != 0) convert_time<syntax>(data, column);
    } else {
      if (converts_time) convert_time<syntax>(data, column);
      // The last number ends its field, or text follows it.
      if (!syntax::number_ends_field(number_end, last)) {
        syntax::report_odd_field(number_end, data);
      }
      if (reader.notes.every_line_has_more_fields) {
        note_more_fields<syntax>(number_end, data, columns - first_row);
      }
    }
    finish_line<syntax>(lines, data.first, data.last, p, column, previous_time);
  }
  result.line_count = p;
  if (p > 0) {
    // The lines read after the last data line: blank ones, and the one the
    // limit or the memory left unread.
    const bool stopped = result.more_than_limit || result.out_of_memory || result.cut_line > 0;
    const std::int64_t after = (reader.blank_lines_after == p ? reader.trailing_blank_lines : 0) +
                               static_cast<std::int64_t>(stopped);
    result.first_data_line = reader.first_data_line;
    result.last_data_line = input_lines_read(*reader.in) - after;
  }
  result.fields_asked = static_cast<int>(columns - first_row);
  for (std::size_t row = first_row; row < columns; ++row) {
    result.shaped_columns += static_cast<int>(reader.shapes.column[row].size != 0);
  }
  result.fullest_line_fields = static_cast<int>(
      reader.notes.short_lines.count < p ? columns - first_row : reader.fullest_short_line);
  return result;
}

// Counts the values of `table`'s lines beyond single precision, stored as
// inf or -inf, into `result`, with the first one's data line. A pass over
// the table, made only when the parse met such a number.
void count_beyond_float(const sample_table_record& table, std::size_t columns,
                        data_read_result& result) {
  for (std::int32_t p = 0; p < result.line_count; ++p) {
    for (std::size_t row = 0; row < columns; ++row) {
      if (!std::isinf(sample_at(table, static_cast<int>(row), p))) continue;
      if (result.beyond_float++ == 0) result.first_beyond_float = p + 1;
    }
  }
}

// Whether data line `p` of `table` (channels in rows `first` to `columns`
// - 1) looks like a header's numbers beside the up to 64 lines after it:
// one value, not 0, in every channel (two or more), which those lines do
// not hold throughout, beyond one channel's largest; or every channel a
// million times beyond its largest there.
bool looks_like_preamble(const sample_table_record& table, std::size_t first, std::size_t columns,
                         std::int32_t p, std::int32_t lines) {
  if (columns - first < 2 || p + 1 >= lines) return false;
  const std::int32_t end = std::min(lines, p + 65);
  const float value = sample_at(table, static_cast<int>(first), p);
  bool repeats = value != 0;
  bool beyond_one = false;
  bool far_beyond_all = true;
  for (std::size_t row = first; row < columns; ++row) {
    const auto r = static_cast<int>(row);
    const float v = sample_at(table, r, p);
    if (v != value) repeats = false;
    float largest = 0;
    bool same = true;
    for (std::int32_t q = p + 1; q < end; ++q) {
      largest = std::max(largest, std::fabs(sample_at(table, r, q)));
      if (sample_at(table, r, q) != v) same = false;
    }
    if (same) repeats = false;
    if (std::fabs(v) > largest) beyond_one = true;
    if (!(largest > 0 && std::fabs(v) >= 1e6f * largest)) far_beyond_all = false;
  }
  return (repeats && beyond_one) || far_beyond_all;
}

}  // namespace

data_read_result read_data_lines(input_file_record& in, sample_table_record& table,
                                 int total_columns, const data_layout& layout,
                                 const reading_options& options) {
  const std::uint64_t beyond_before = data_numbers_beyond_float();
  reader = {};
  reader.in = &in;
  reader.table = &table;
  const auto columns = static_cast<std::size_t>(std::clamp(total_columns, 0, max_total_columns));
  reader.line_limit = std::clamp(options.line_limit, 0, max_line_limit);
  reader.index_fields = layout.index && !layout.picks_columns() ? 1 : 0;
  reader.layout = &layout;
  reader.first_row = layout.rate > 0 ? 1 : 0;
  reader.columns = columns;
  reader.time_field = !(layout.rate > 0);
  start_time_axis(layout);
  release_added_blocks(table);  // the lines fill the table from block 0 again
  data_read_result result;
  // One instantiation of the loop for each syntax the options can name, so
  // that the delimiter and the decimal mark are constants in the fields'
  // loop: every layout then reads within 1.06 times the default's
  // instructions a field (bench/layouts.sh re-measures it); a run only runs
  // the code of its own layout.
  result = with_field_syntax<note_taker>(layout.delimiter, layout.decimal_comma, [&](auto syntax) {
    using chosen = decltype(syntax);
    return layout.picks_columns() ? read_lines<chosen, true>(columns, layout, options.whole_lines)
                                  : read_lines<chosen, false>(columns, layout, options.whole_lines);
  });
  const std::int32_t p = result.line_count;
  result.notes = reader.notes;
  result.notes.every_line_has_more_fields = p > 0 && reader.notes.every_line_has_more_fields;
  result.short_lines = reader.short_bytes;
  result.utf16 = input_begins_as_utf16(in);
  note_filled(table, static_cast<int>(columns), p);
  if (data_numbers_beyond_float() != beyond_before) count_beyond_float(table, columns, result);
  if (p > 0) {
    result.first_time = sample_at(table, 0, 0);
    result.last_time = sample_at(table, 0, p - 1);
    if (layout.relative_time) result.first_time_as_written = first_time_as_written();
    const std::size_t channels_from = 1;
    while (result.preamble_lines < 2 &&
           looks_like_preamble(table, channels_from, columns, result.preamble_lines, p)) {
      ++result.preamble_lines;
    }
  }
  return result;
}

int channels_on_first_data_line(input_file_record& in, std::int32_t header_lines,
                                const data_layout& layout) {
  constexpr std::int32_t lines_looked_at = 4000;
  if (header_lines < 0 || header_lines > lines_looked_at) return 0;
  std::string_view ahead = read_ahead(in, header_lines + lines_looked_at, std::size_t{4} << 20);
  for (std::int32_t k = 0; k < header_lines; ++k) {
    const std::size_t feed = ahead.find('\n');
    if (feed == std::string_view::npos) return 0;
    ahead.remove_prefix(feed + 1);
  }
  std::vector<std::string_view> fields;
  while (!ahead.empty()) {
    const std::size_t feed = ahead.find('\n');
    const std::string_view line = ahead.substr(0, feed);
    ahead.remove_prefix(feed == std::string_view::npos ? ahead.size() : feed + 1);
    const auto count = static_cast<int>(
        split_line_fields(line, layout.delimiter, layout.decimal_comma, fields, 0));
    // A blank line is no data line (a delimiter's line of one empty field
    // neither).
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    int read = count - (layout.index ? 1 : 0);
    if (layout.picks_columns()) {
      read = 0;
      for (int r = 0; r < layout.column_ranges; ++r) {
        const field_range range = layout.columns[r];
        const int last = range.last == 0 ? count : std::min<int>(range.last, count);
        read += std::max(0, last - range.first + 1);
      }
    }
    const int channels = read - (layout.rate > 0 ? 0 : 1);
    return std::clamp(channels, 0, max_channels);
  }
  return 0;
}
