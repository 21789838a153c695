// The notes behind the data warnings.
#include "input/data_notes.h"

#include <algorithm>
#include <cmath>

#include "number/number_parse.h"

void note_field(field_note& note, std::string_view field, note_place place) {
  // Post-increment counts every call, but only the first, which sees 0, records its place and
  // text.
  if (note.count++ != 0) return;
  note.first_line = place.file_line;
  // Fields longer than max_quoted_field (64) bytes keep only their first 64; shorter ones are kept
  // whole.
  note.first_text.assign(field.substr(0, max_quoted_field));
  note.on_first_data_line = place.first_data_line;
}

void note_odd_field(data_notes& notes, std::string_view field, char mark, note_place place) {
  const char* const end = field.data() + field.size();
  // A parse that finds nothing means the field holds no number at all; otherwise a number was
  // found but did not end the field.
  const bool no_number = !parse_number(field.data(), end, number_variant::data_field, mark).found;
  note_field(no_number ? notes.no_number : notes.text_after_number, field, place);
}

void note_time_not_increasing(data_notes& notes, std::int64_t file_line, float before, float time,
                              bool increases_as_read) {
  // Only the first time that fails to increase is kept; later ones leave the note unchanged.
  if (notes.time_not_increasing.found) return;
  notes.time_not_increasing = {true, file_line, before, time, increases_as_read};
}

void note_short_line(data_notes& notes, std::size_t fields, note_place place) {
  short_line_note& note = notes.short_lines;
  if (note.count++ != 0) return;
  note.first_line = place.file_line;
  note.first_fields = fields;
}

void note_first_clock_stamp(clock_stamp_note& note, std::string_view field, note_place place) {
  note.first_line = place.file_line;
  note.first_text.assign(field.substr(0, max_quoted_field));
}

void note_fields_held(data_notes& notes, std::size_t fields_asked, std::size_t fields) {
  notes.every_line_has_more_fields = fields > fields_asked;
  // fewest_fields starts at SIZE_MAX, so the first call always sets it.
  notes.fewest_fields = std::min(notes.fewest_fields, fields);
}

void note_short_line_bytes(short_line_bytes& bytes, std::string_view line) {
  // Each flag stays set once any short line holds the byte.
  bytes.comma = bytes.comma || line.find(',') != std::string_view::npos;
  bytes.semicolon = bytes.semicolon || line.find(';') != std::string_view::npos;
  bytes.tab = bytes.tab || line.find('\t') != std::string_view::npos;
}

bool is_fractional_number(std::string_view field, char mark) {
  const parse_result r =
      parse_number(field.data(), field.data() + field.size(), number_variant::data_field, mark);
  // isfinite keeps NaN out, since NaN never equals its own trunc; "2.5" counts, while "3" or "3.0"
  // do not.
  return r.found && std::isfinite(r.value) && r.value != std::trunc(r.value);
}
