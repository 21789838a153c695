// Splitting a sample's lines and telling what their fields hold.
#include "finder/line_fields.h"

#include <string_view>
#include <vector>

#include "finder/layout_finding.h"
#include "input/clock_stamps.h"
#include "input/field_syntax.h"
#include "number/number_parse.h"

int split_fields(std::string_view line, syntax_choice syntax,
                 std::vector<std::string_view>& fields) {
  return static_cast<int>(split_line_fields(line, syntax.delimiter, syntax.decimal_comma, fields,
                                            max_described_columns));
}

field_kind kind_of(std::string_view field, char mark, double& value) {
  if (field.empty()) return field_kind::empty;
  const char* const end = field.data() + field.size();
  const parse_result r = parse_number(field.data(), end, number_variant::data_field, mark);
  if (r.found && r.ptr == end) {
    value = r.value;
    return field_kind::number;
  }
  clock_stamp stamp;
  if (read_clock_stamp(field, mark, stamp)) return field_kind::clock;
  return field_kind::text;
}

char mark_of(syntax_choice syntax) {
  return syntax.decimal_comma ? ',' : '.';
}

// A line that holds data: two numbers or clock stamps, one of them in the
// first two fields, or a single number.
bool is_data_like(const std::vector<std::string_view>& fields, syntax_choice syntax) {
  double value = 0;
  if (fields.size() == 1) return kind_of(fields[0], mark_of(syntax), value) == field_kind::number;
  int numbers = 0;
  bool early = false;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const field_kind kind = kind_of(fields[j], mark_of(syntax), value);
    if (kind != field_kind::number && kind != field_kind::clock) continue;
    ++numbers;
    if (j < 2) early = true;
  }
  // Or, without a number in the first two, two in the fields after (an
  // oscilloscope's settings beside its samples, or nothing).
  return numbers >= 2 && (early || fields.size() >= 3);
}
