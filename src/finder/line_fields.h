// A sample line's fields for the layout finder: split as the reader
// splits them under one of the field syntaxes, and what each holds.
#pragma once

#include <string_view>
#include <vector>

// A field syntax: the delimiter (0 for whitespace) and the decimal mark.
struct syntax_choice {
  char delimiter;
  bool decimal_comma;
};

// In order of preference where two read the same: whitespace first, as it
// needs no option and reads single tabs and blanks alike.
inline constexpr syntax_choice syntax_choices[] = {
    {0, false}, {',', false}, {';', false}, {'\t', false}, {0, true}, {';', true}, {'\t', true}};

// The fields of `line` as the reader splits them under `syntax`, the first
// max_described_columns of them; returns how many there are in all.
int split_fields(std::string_view line, syntax_choice syntax,
                 std::vector<std::string_view>& fields);

enum class field_kind : char { empty, number, clock, text };

// What `field` holds, and its number when it is one.
field_kind kind_of(std::string_view field, char mark, double& value);

// The decimal mark of `syntax`.
char mark_of(syntax_choice syntax);

// A line that holds data: two numbers or clock stamps, or a single number.
bool is_data_like(const std::vector<std::string_view>& fields, syntax_choice syntax);
