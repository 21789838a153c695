// The notes the input reader takes, as it reads, of data that may not be
// what was meant: fields with text after their number or with no number, a
// time that does not increase, lines with more or fewer fields than asked
// for. data_warnings.h words them for the console. Each procedure takes the
// parts of the line it needs as plain spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The bytes of a field kept for a note: the console quotes fewer.
inline constexpr std::size_t max_quoted_field = 64;

// Converted fields (the time and the channels) of one kind that may not be
// what was meant: how many, and the first one.
struct field_note {
  std::int64_t count = 0;
  std::int64_t first_line = 0;  // its line in the file, from 1, header and blank lines counted
  std::string first_text;       // the field as read, up to max_quoted_field bytes
  bool on_first_data_line = false;
};

// The first data line whose time is not above the time of the line before.
struct time_note {
  bool found = false;
  std::int64_t line = 0;  // in the file, from 1
  float before = 0;
  float time = 0;
  bool increases_as_read = false;  // the two times as written do increase
};

// Data lines with fewer fields than asked for: how many, and the first.
struct short_line_note {
  std::int64_t count = 0;
  std::int64_t first_line = 0;   // in the file, from 1
  std::size_t first_fields = 0;  // the fields after its index that line holds
};

// Time fields read as clock stamps: how many, and the first, from which the
// times count.
struct clock_stamp_note {
  std::int64_t count = 0;
  std::int64_t first_line = 0;  // in the file, from 1
  std::string first_text;       // up to max_quoted_field bytes
};

// What the data lines showed that may not be what was meant.
struct data_notes {
  field_note text_after_number;  // a number followed by other bytes: 0,914018 or 10:58:00
  field_note no_number;          // no number at all, read as 0: Time, nan, or an empty field
  time_note time_not_increasing;
  short_line_note short_lines;
  clock_stamp_note clock_stamps;
  // Every data line holds more fields after its index than asked for, the
  // fewest this many.
  bool every_line_has_more_fields = true;
  std::size_t fewest_fields = SIZE_MAX;
};

// Bytes other than the layout's own that the short lines (those with fewer
// fields than asked for) hold: hints at a delimiter that was not named.
struct short_line_bytes {
  bool comma = false;
  bool semicolon = false;
  bool tab = false;
  bool first_field_fractional = false;  // a line's first field is a number with a fraction
};

// Where a note was taken: the line in the file (from 1, header and blank
// lines counted), and whether it is the first data line.
struct note_place {
  std::int64_t file_line = 0;
  bool first_data_line = false;
};

// Counts `field` in `note`, keeping it when it is the first.
void note_field(field_note& note, std::string_view field, note_place place);

// Notes a field whose number, written with decimal mark `mark`, does not
// end at the field's end: text after a number (0,914018 or 10:58:00), or
// no number at all (Time, nan).
void note_odd_field(data_notes& notes, std::string_view field, char mark, note_place place);

// Notes the first time that is not above the one before it; the times as
// written increase when `increases_as_read`.
void note_time_not_increasing(data_notes& notes, std::int64_t file_line, float before, float time,
                              bool increases_as_read);

// Notes a data line with `fields` fields after its index, fewer than asked
// for.
void note_short_line(data_notes& notes, std::size_t fields, note_place place);

// Notes the first time field read as a clock stamp, `field`.
void note_first_clock_stamp(clock_stamp_note& note, std::string_view field, note_place place);

// Notes a time field read as clock stamp `field`: inline, since a file of
// stamps notes one on every line.
inline void note_clock_stamp(data_notes& notes, std::string_view field, note_place place) {
  if (notes.clock_stamps.count++ == 0) note_first_clock_stamp(notes.clock_stamps, field, place);
}

// Notes a full line that holds `fields` fields after its index: the notes
// keep the fewest while every line holds more than asked for.
void note_fields_held(data_notes& notes, std::size_t fields_asked, std::size_t fields);

// Notes the bytes of short line `line`: commas, semicolons and tabs.
void note_short_line_bytes(short_line_bytes& bytes, std::string_view line);

// Whether `field` is a number, written with decimal mark `mark`, with a
// fraction: a time rather than an index.
bool is_fractional_number(std::string_view field, char mark);
