// The input file's bytes split into lines and fields, and parsed straight
// into the sample table.
#include "input_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "input_file.h"
#include "number_parse.h"
#include "run_state.h"

namespace {

// What the reader counts as it goes.
struct reader_record {
  std::int64_t lines_read = 0;         // header and data lines read, blank ones included
  std::int64_t blank_lines = 0;        // blank lines among the data lines so far
  std::int32_t short_lines = 0;        // data lines with fewer fields than asked for
  std::size_t fullest_short_line = 0;  // the most fields one of those had
  bool short_line_separators = false;  // a short line holds a comma or a semicolon
  data_notes notes;                    // what the data showed, for the warnings
};

reader_record reader;

// The part of the sample table that may hold non-zero values: rows below
// filled_rows, columns below filled_lines. Everything else is 0.
struct table_extent_record {
  int filled_rows = 0;
  std::int32_t filled_lines = 0;
};

table_extent_record table_extent;

const char* skip_space(const char* p, const char* last) {
  while (p != last && is_space(*p)) ++p;
  return p;
}

const char* skip_field(const char* p, const char* last) {
  while (p != last && !is_space(*p)) ++p;
  return p;
}

// The start of the field after the one `p` is in (or after the whitespace
// at `p`); `last` when the line has no more fields.
const char* field_after(const char* p, const char* last) {
  return skip_space(skip_field(p, last), last);
}

// skip_field for a line that ends in a line feed with 8 readable bytes
// after it: a word at a time up to the first byte below '!', which the line
// feed bounds.
const char* skip_field_in_room(const char* p, const char* last) {
  if constexpr (std::endian::native == std::endian::little) {
    using parse_detail::repeat_byte;
    for (;;) {
      const std::uint64_t word = parse_detail::load8(p);
      // The lowest byte marked is exactly the first below '!'; a borrow may
      // only mark bytes after it.
      const std::uint64_t below = (word - repeat_byte(0x21)) & ~word & repeat_byte(0x80);
      if (below != 0) {
        p += std::countr_zero(below) >> 3;
        break;
      }
      p += 8;
    }
  }
  return skip_field(p, last);  // at once at a space; on past other control bytes
}

// A data line being split: its bytes and its number among the data lines.
// The out-of-line notes take its parts one by one, so that it never needs
// to be in memory.
struct data_line {
  const char* first;
  const char* last;
  std::int32_t index;
};

// The line of the file that data line `index` is, from 1, header and blank
// lines counted.
std::int64_t file_line_of(std::int32_t index) {
  return reader.lines_read + reader.blank_lines + index + 1;
}

// Notes a field whose number does not end at whitespace: the number ends
// at `number_end`, inside the field. Either there is text after the number
// (0,914018 or 10:58:00), or the field holds no number at all (Time, nan).
[[gnu::noinline]] void note_odd_field(const char* number_end, const char* first, const char* last,
                                      std::int32_t index) {
  const char* start = number_end;
  while (start != first && !is_space(start[-1])) --start;
  const char* const end = skip_field(number_end, last);
  const bool no_number = !parse_number(start, end, number_variant::data_field).found;
  field_note& note = no_number ? reader.notes.no_number : reader.notes.text_after_number;
  if (note.count++ == 0) {
    note.first_line = file_line_of(index);
    note.first_text.assign(
        start, std::min<std::size_t>(static_cast<std::size_t>(end - start), max_quoted_field));
    note.on_first_data_line = index == 0;
  }
}

// next_field_in_room past the one separator of one blank or tab: several
// blanks, a line end, or a number followed by other bytes, which is noted.
// Out of line, so that the fields' loop keeps its registers.
[[gnu::noinline]] const char* next_field_the_long_way(const char* p, const char* first,
                                                      const char* last, std::int32_t index) {
  if (p != last && !is_space(*p)) note_odd_field(p, first, last, index);
  return field_after(p, last);
}

// The start of the field after the number that ends at `p`, or after the
// index; line.last when the line has no more fields. p[1] must be
// readable. A number followed by other bytes than whitespace is noted.
inline const char* next_field_in_room(const char* p, const data_line& line) {
  // Fields are mostly separated by one blank or tab; every byte above the
  // blank starts a field.
  const auto separator = static_cast<unsigned char>(p[0]);
  if ((separator == ' ' || separator == '\t') && static_cast<unsigned char>(p[1]) > ' ') {
    return p + 1;
  }
  return next_field_the_long_way(p, line.first, line.last, line.index);
}

// next_field_in_room for any `p` up to line.last.
const char* next_field(const char* p, const data_line& line) {
  if (line.last - p >= 2) return next_field_in_room(p, line);
  return next_field_the_long_way(p, line.first, line.last, line.index);
}

}  // namespace

// Only the filled part can be non-zero: the rest is static storage that was
// never written, and leaving it alone spares touching up to 72 MB.
void clear_table() {
  for (int row = 0; row < table_extent.filled_rows; ++row) {
    std::memset(sample_table[row], 0,
                sizeof(float) * static_cast<std::size_t>(table_extent.filled_lines));
  }
  table_extent = {};
}

bool read_line(std::string_view& line) {
  if (!input_is_open()) return false;
  std::size_t scanned = 0;  // bytes of this line already searched for a line feed
  for (;;) {
    const char* const start = unread_input();
    const auto available = static_cast<std::size_t>(input_read_end() - start);
    const void* const feed = std::memchr(start + scanned, '\n', available - scanned);
    if (feed != nullptr) {
      const char* const next = static_cast<const char*>(feed) + 1;
      line = {start, static_cast<std::size_t>(next - start)};
      take_input(next);
      return true;
    }
    scanned = available;
    if (!read_more_input()) {
      // A last line without a line feed is a line; the bytes a read error
      // cut off are not, nor is the start of a line that is too long.
      const char* const rest = unread_input();
      take_input(input_read_end());
      if (input_read_failed() || rest == input_read_end()) return false;
      line = {rest, static_cast<std::size_t>(input_read_end() - rest)};
      return true;
    }
  }
}

std::int32_t read_header_lines(std::int32_t count, void (*echo)(std::int32_t, std::string_view)) {
  std::int32_t read = 0;
  std::string_view line;
  while (read < count && read_line(line)) {
    echo(read, line);
    ++read;
  }
  reader.lines_read = read;  // the file's first lines: counting starts here
  return read;
}

namespace {

// Reads the fields of data line `line`, from the index field's end `c`,
// into its column of rows 0 to columns - 1. Returns how many fields the
// line supplied, and where the last number read ends in `number_end`.
// Numbers may be parsed against `read_end`, the end of what was read,
// rather than the end of the line: none can run past the line feed that
// ends a line. `in_room`: the line ends in a line feed with
// data_number_room bytes read after its end.
template <bool in_room>
std::size_t read_fields(const char* c, const data_line& line, const char* read_end,
                        std::size_t columns, const char*& number_end) {
  const std::int32_t p = line.index;
  std::size_t i = 0;
  for (; i < columns; ++i) {
    // With room after the line for every field's parse and for the
    // separator check, both skip their bounds checks.
    if constexpr (in_room) {
      c = next_field_in_room(c, line);
    } else {
      c = next_field(c, line);
    }
    if (c == line.last) break;
    if constexpr (in_room) {
      c = parse_data_number_in_room(c, read_end, sample_table[i][p]);
    } else {
      c = parse_data_number(c, read_end, sample_table[i][p]);
    }
  }
  number_end = c;
  return i;
}

// After a full line's last converted number, ending at `number_end`:
// whether the line holds more fields, and how many, as long as every line
// before it did.
[[gnu::noinline]] void note_more_fields(const char* number_end, const data_line& line,
                                        std::size_t columns) {
  data_notes& notes = reader.notes;
  std::size_t fields = columns;
  for (const char* c = field_after(number_end, line.last); c != line.last;
       c = field_after(c, line.last)) {
    ++fields;
  }
  notes.every_line_has_more_fields = fields > columns;
  notes.fewest_fields = std::min(notes.fewest_fields, fields);
}

// Counts a data line with fewer fields than asked for. Out of line and in
// the record, so that the reading loop keeps no register for it.
[[gnu::noinline]] void note_short_line(std::size_t fields, const char* first, const char* last) {
  ++reader.short_lines;
  reader.fullest_short_line = std::max(reader.fullest_short_line, fields);
  reader.notes.every_line_has_more_fields = false;
  const std::string_view text(first, static_cast<std::size_t>(last - first));
  if (text.find_first_of(",;") != std::string_view::npos) reader.short_line_separators = true;
}

// Notes a time that is not above the time of the line before it (data line
// 0 has none).
[[gnu::noinline]] void note_time_not_increasing(std::int32_t p) {
  time_note& note = reader.notes.time_not_increasing;
  if (note.found || p == 0) return;
  note = {true, file_line_of(p), sample_table[0][p - 1], sample_table[0][p]};
}

}  // namespace

data_read_result read_data_lines(int total_columns) {
  reader.short_lines = 0;
  reader.fullest_short_line = 0;
  reader.blank_lines = 0;
  reader.short_line_separators = false;
  reader.notes = {};
  data_read_result result;
  const auto columns = static_cast<std::size_t>(std::clamp(total_columns, 0, max_total_columns));
  std::string_view line;
  std::int32_t p = 0;
  // The time of the line before, -infinity before the first.
  float previous_time = -std::numeric_limits<float>::infinity();
  while (read_line(line)) {
    const char* const last = line.data() + line.size();
    const char* c = skip_space(line.data(), last);
    if (c == last) {  // a blank line is not a data line
      ++reader.blank_lines;
      continue;
    }
    if (p == max_data_lines) {
      result.more_than_limit = true;
      break;
    }
    const char* const read_end = input_read_end();
    const bool in_room = read_end - last >= data_number_room;
    c = in_room ? skip_field_in_room(c, last) : skip_field(c, last);  // the index
    const data_line data{line.data(), last, p};
    const char* number_end = nullptr;
    std::size_t i = in_room ? read_fields<true>(c, data, read_end, columns, number_end)
                            : read_fields<false>(c, data, read_end, columns, number_end);
    if (i < columns) {
      // Fields the line lacks keep the previous line's values, 0 on the
      // first. Only short lines are counted, so full ones cost nothing more.
      note_short_line(i, line.data(), last);
      for (; i < columns; ++i) sample_table[i][p] = p > 0 ? sample_table[i][p - 1] : 0.0f;
    } else {
      // The last number ends at whitespace, or text follows it.
      if (number_end != last && !is_space(*number_end)) {
        note_odd_field(number_end, line.data(), last, p);
      }
      if (reader.notes.every_line_has_more_fields) note_more_fields(number_end, data, columns);
    }
    const float time = sample_table[0][p];
    if (!(time > previous_time)) note_time_not_increasing(p);
    previous_time = time;
    ++p;
  }
  result.line_count = p;
  result.fullest_line_fields =
      static_cast<int>(reader.short_lines < p ? columns : reader.fullest_short_line);
  reader.lines_read += p + reader.blank_lines + static_cast<std::int64_t>(result.more_than_limit);
  result.notes = reader.notes;
  result.notes.every_line_has_more_fields = p > 0 && reader.notes.every_line_has_more_fields;
  result.short_lines_hold_separators = reader.short_line_separators;
  table_extent.filled_rows = std::max(table_extent.filled_rows, static_cast<int>(columns));
  table_extent.filled_lines = std::max(table_extent.filled_lines, p);
  return result;
}

std::int64_t input_lines_read() {
  return reader.lines_read;
}
