// The input file's bytes split into lines and fields, and parsed straight
// into the sample table.
#include "input_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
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
  short_line_bytes short_bytes;        // what those lines hold
  data_notes notes;                    // what the data showed, for the warnings
  char delimiter = 0;                  // the layout's delimiter, 0 for whitespace
  char mark = '.';                     // the layout's decimal mark
  // The data line at which the next block of the table or the line limit
  // comes, and that limit. In the record, so that the reading loop keeps
  // no register for them.
  std::int32_t room_end = 0;
  std::int32_t line_limit = 0;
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

// A byte that may surround a field: whitespace other than the delimiter
// (with no delimiter, any whitespace).
constexpr bool is_blank(char c, char delimiter) {
  return is_space(c) && c != delimiter;
}

const char* skip_blanks(const char* p, const char* last, char delimiter) {
  while (p != last && is_blank(*p, delimiter)) ++p;
  return p;
}

// The first `delimiter` from `p` on, or null when the line has none.
const char* find_delimiter(const char* p, const char* last, char delimiter) {
  return static_cast<const char*>(std::memchr(p, delimiter, static_cast<std::size_t>(last - p)));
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

// Counts field [start, end) of data line `index` in `note`, keeping it when
// it is the first.
void note_field(field_note& note, const char* start, const char* end, std::int32_t index) {
  if (note.count++ != 0) return;
  note.first_line = file_line_of(index);
  note.first_text.assign(
      start, std::min<std::size_t>(static_cast<std::size_t>(end - start), max_quoted_field));
  note.on_first_data_line = index == 0;
}

// The bounds of the field that `p` lies in, blanks around it left out.
void field_around(const char* p, const data_line& line, const char*& start, const char*& end) {
  const char delimiter = reader.delimiter;
  start = p;
  if (delimiter == 0) {
    while (start != line.first && !is_space(start[-1])) --start;
    end = skip_field(p, line.last);
    return;
  }
  while (start != line.first && start[-1] != delimiter) --start;
  start = skip_blanks(start, line.last, delimiter);
  end = find_delimiter(p, line.last, delimiter);
  if (end == nullptr) end = line.last;
  while (end != start && is_blank(end[-1], delimiter)) --end;
}

// Notes a field whose number does not end at its field's end: the number
// ends at `number_end`, inside the field. Either there is text after the
// number (0,914018 or 10:58:00), or the field holds no number at all (Time,
// nan).
[[gnu::noinline]] void note_odd_field(const char* number_end, const data_line& line) {
  const char* start = nullptr;
  const char* end = nullptr;
  field_around(number_end, line, start, end);
  const bool no_number = !parse_number(start, end, number_variant::data_field, reader.mark).found;
  note_field(no_number ? reader.notes.no_number : reader.notes.text_after_number, start, end,
             line.index);
}

// Notes an empty field between two delimiters, or after the last one.
[[gnu::noinline]] void note_empty_field(const data_line& line) {
  note_field(reader.notes.no_number, line.first, line.first, line.index);
}

// next_field_in_room past the one separator of one blank or tab: several
// blanks, a line end, or a number followed by other bytes, which is noted.
// Out of line, so that the fields' loop keeps its registers.
[[gnu::noinline]] const char* next_field_the_long_way(const char* p, const data_line& line) {
  if (p != line.last && !is_space(*p)) note_odd_field(p, line);
  return field_after(p, line.last);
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
  return next_field_the_long_way(p, line);
}

// next_field_in_room for any `p` up to line.last.
const char* next_field(const char* p, const data_line& line) {
  if (line.last - p >= 2) return next_field_in_room(p, line);
  return next_field_the_long_way(p, line);
}

// next_delimited_field_in_room past anything but one delimiter followed by
// a field's first byte: blanks, an empty field, the line's end, or a number
// followed by other bytes, which is noted.
template <char delimiter>
[[gnu::noinline]] const char* next_delimited_field_the_long_way(const char* p,
                                                                const data_line& line) {
  const char* separator = skip_blanks(p, line.last, delimiter);
  if (separator == line.last) return nullptr;
  if (*separator != delimiter) {
    note_odd_field(p, line);
    separator = find_delimiter(separator, line.last, delimiter);
    if (separator == nullptr) return nullptr;
  }
  const char* const field = skip_blanks(separator + 1, line.last, delimiter);
  if (field != line.last && *field != delimiter) return field;
  note_empty_field(line);
  // An empty last field starts at its line end, where no number is read and
  // from where no other field follows.
  return field == line.last ? separator + 1 : field;
}

// The start of the field after the number that ends at `p`, for fields
// separated by `delimiter`; null when the line has no more fields. An
// empty field starts at the next delimiter or at the line end. p[1] must be
// readable.
template <char delimiter>
inline const char* next_delimited_field_in_room(const char* p, const data_line& line) {
  const auto next = static_cast<unsigned char>(p[1]);
  if (p[0] == delimiter && next > ' ' && next != static_cast<unsigned char>(delimiter)) {
    return p + 1;
  }
  return next_delimited_field_the_long_way<delimiter>(p, line);
}

// Fields separated by runs of whitespace, numbers written with `point`.
template <char point>
struct blank_separated {
  static constexpr char delimiter = 0;
  static constexpr char mark = point;

  // Where the line's first field starts, or `last` for a blank line.
  static const char* line_start(const char* first, const char* last) {
    return skip_space(first, last);
  }
  // Past the index field that starts at `c`.
  template <bool in_room>
  static const char* skip_index(const char* c, const char* last) {
    return in_room ? skip_field_in_room(c, last) : skip_field(c, last);
  }
  // The first field's start when the line has no index.
  static const char* first_field(const char* c, const data_line& /*line*/) { return c; }
  // next_field_in_room or next_field; no_more_fields when the line has none.
  template <bool in_room>
  static const char* next(const char* p, const data_line& line) {
    return in_room ? next_field_in_room(p, line) : next_field(p, line);
  }
  static const char* no_more_fields(const data_line& line) { return line.last; }
  // Whether a line's last number, ending at `number_end`, ends its field.
  static bool number_ends_field(const char* number_end, const char* last) {
    return number_end == last || is_space(*number_end);
  }
  // The fields after the one that `number_end` lies in.
  static std::size_t fields_after(const char* number_end, const char* last) {
    std::size_t fields = 0;
    for (const char* c = field_after(number_end, last); c != last; c = field_after(c, last)) {
      ++fields;
    }
    return fields;
  }
};

// Fields separated by one `separator` byte each, numbers written with
// `point`.
template <char separator, char point>
struct delimiter_separated {
  static constexpr char delimiter = separator;
  static constexpr char mark = point;

  static const char* line_start(const char* first, const char* last) {
    return skip_blanks(first, last, delimiter);
  }
  // The delimiter after the index, or null when the line has none.
  template <bool in_room>
  static const char* skip_index(const char* c, const char* last) {
    return find_delimiter(c, last, delimiter);
  }
  static const char* first_field(const char* c, const data_line& line) {
    if (*c == delimiter) note_empty_field(line);
    return c;
  }
  template <bool in_room>
  static const char* next(const char* p, const data_line& line) {
    if (in_room || line.last - p >= 2) return next_delimited_field_in_room<delimiter>(p, line);
    return next_delimited_field_the_long_way<delimiter>(p, line);
  }
  static const char* no_more_fields(const data_line& /*line*/) { return nullptr; }
  static bool number_ends_field(const char* number_end, const char* last) {
    const char* const c = skip_blanks(number_end, last, delimiter);
    return c == last || *c == delimiter;
  }
  static std::size_t fields_after(const char* number_end, const char* last) {
    return static_cast<std::size_t>(std::count(number_end, last, delimiter));
  }
};

}  // namespace

// Only the filled part can be non-zero: the rest is static storage that was
// never written, and leaving it alone spares touching up to 72 MB. Blocks
// added for longer runs are given back.
void clear_table() {
  release_added_blocks();
  const std::int32_t lines = std::min(table_extent.filled_lines, block_lines);
  for (int row = 0; row < table_extent.filled_rows; ++row) {
    std::memset(sample_table[row], 0, sizeof(float) * static_cast<std::size_t>(lines));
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
  data_notes& notes = reader.notes;
  const std::size_t more = syntax::fields_after(number_end, line.last);
  notes.every_line_has_more_fields = more > 0;
  notes.fewest_fields = std::min(notes.fewest_fields, fields + more);
}

// Whether the line's first field is a number with a fraction: a time
// rather than an index.
bool first_field_is_fractional(const data_line& line) {
  const char delimiter = reader.delimiter;
  const char* const start = skip_blanks(line.first, line.last, delimiter);
  const char* end =
      delimiter == 0 ? skip_field(start, line.last) : find_delimiter(start, line.last, delimiter);
  if (end == nullptr) end = line.last;
  const parse_result r = parse_number(start, end, number_variant::data_field, reader.mark);
  return r.found && std::isfinite(r.value) && r.value != std::trunc(r.value);
}

// Counts a data line with fewer fields than asked for, `fields` of them,
// and what it holds. Out of line and in the record, so that the reading
// loop keeps no register for it.
[[gnu::noinline]] void note_short_line(std::size_t fields, const data_line& line, bool index) {
  ++reader.short_lines;
  reader.fullest_short_line = std::max(reader.fullest_short_line, fields);
  reader.notes.every_line_has_more_fields = false;
  short_line_bytes& bytes = reader.short_bytes;
  const std::string_view text(line.first, static_cast<std::size_t>(line.last - line.first));
  bytes.comma = bytes.comma || text.find(',') != std::string_view::npos;
  bytes.semicolon = bytes.semicolon || text.find(';') != std::string_view::npos;
  bytes.tab = bytes.tab || text.find('\t') != std::string_view::npos;
  if (index && !bytes.first_field_fractional) {
    bytes.first_field_fractional = first_field_is_fractional(line);
  }
}

// Notes a time that is not above the time of the line before it (data line
// 0 has none).
[[gnu::noinline]] void note_time_not_increasing(std::int32_t p) {
  time_note& note = reader.notes.time_not_increasing;
  if (note.found || p == 0) return;
  note = {true, file_line_of(p), sample_at(0, p - 1), sample_at(0, p)};
}

// Fills rows `row` to columns - 1 of data line `p`, which lacks them and
// whose time is at `column`, with the previous line's values, 0 on the
// first.
[[gnu::noinline]] void fill_from_line_before(std::size_t row, std::size_t columns, std::int32_t p,
                                             float* column) {
  for (; row < columns; ++row) {
    column[row * block_lines] = p > 0 ? sample_at(static_cast<int>(row), p - 1) : 0.0f;
  }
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
  return sample_blocks[p / block_lines].rows[0];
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
    if (c == last) {  // a blank line is not a data line
      ++reader.blank_lines;
      continue;
    }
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
      note_short_line(row - first_row, data, index);
      fill_from_line_before(row, columns, p, column);
    } else {
      // The last number ends its field, or text follows it.
      if (!syntax::number_ends_field(number_end, last)) note_odd_field(number_end, data);
      if (reader.notes.every_line_has_more_fields) {
        note_more_fields<syntax>(number_end, data, columns - first_row);
      }
    }
    if (first_row != 0) column[0] = static_cast<float>(static_cast<double>(p) / rate);
    const float time = column[0];
    if (!(time > previous_time)) note_time_not_increasing(p);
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
  reader.short_lines = 0;
  reader.fullest_short_line = 0;
  reader.blank_lines = 0;
  reader.short_bytes = {};
  reader.notes = {};
  reader.delimiter = delimiter;
  reader.mark = comma ? ',' : '.';
  const auto columns = static_cast<std::size_t>(std::clamp(total_columns, 0, max_total_columns));
  reader.line_limit = std::clamp(line_limit, 0, max_line_limit);
  reader.room_end = std::min(reader.line_limit, block_lines);
  release_added_blocks();  // the lines fill the table from block 0 again
  data_read_result result;
  if (delimiter == ',') {
    result = read_lines<delimiter_separated<',', '.'>>(columns, layout);
  } else if (delimiter == ';') {
    result = comma ? read_lines<delimiter_separated<';', ','>>(columns, layout)
                   : read_lines<delimiter_separated<';', '.'>>(columns, layout);
  } else if (delimiter == '\t') {
    result = comma ? read_lines<delimiter_separated<'\t', ','>>(columns, layout)
                   : read_lines<delimiter_separated<'\t', '.'>>(columns, layout);
  } else {
    result = comma ? read_lines<blank_separated<','>>(columns, layout)
                   : read_lines<blank_separated<'.'>>(columns, layout);
  }
  const std::int32_t p = result.line_count;
  reader.lines_read += p + reader.blank_lines + static_cast<std::int64_t>(result.more_than_limit);
  result.notes = reader.notes;
  result.notes.every_line_has_more_fields = p > 0 && reader.notes.every_line_has_more_fields;
  result.short_lines = reader.short_bytes;
  table_extent.filled_rows = std::max(table_extent.filled_rows, static_cast<int>(columns));
  table_extent.filled_lines = std::max(table_extent.filled_lines, p);
  return result;
}

std::int64_t input_lines_read() {
  return reader.lines_read;
}
