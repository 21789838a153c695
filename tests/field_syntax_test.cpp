#include "input/field_syntax.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A line's fields as a test shows them: "[a][][b]".
std::string shown(const std::vector<std::string_view>& fields) {
  std::string text;
  for (const std::string_view field : fields) text.append("[").append(field).append("]");
  return text;
}

struct split_case {
  char delimiter;
  bool decimal_comma;
  const char* line;
  const char* fields;  // as shown()
};

// Every syntax, with the fields that are easy to split wrongly: doubled and
// trailing separators, blanks around fields, quoted and empty fields.
const split_case split_cases[] = {
    {0, false, "1 0.5  -2\t3\n", "[1][0.5][-2][3]"},
    {0, false, "  1 2  \r\n", "[1][2]"},
    {0, false, " \t \r\n", ""},
    {0, false, "\"a b\" 2\n", "[\"a][b\"][2]"},  // blanks split quotes as any other byte
    {0, true, "1 0,5 2,25\n", "[1][0,5][2,25]"},
    {',', false, "1,0.5,2\n", "[1][0.5][2]"},
    {',', false, "1,0.5,2,\n", "[1][0.5][2]"},  // a trailing delimiter starts no field
    {',', false, "1,0.5,2, \r\n", "[1][0.5][2]"},
    {',', false, "1,0.5,2,,\n", "[1][0.5][2][]"},
    {',', false, ",,,4,5\n", "[][][][4][5]"},
    {',', false, "1,,3\n", "[1][][3]"},
    {',', false, " 1 , 2 \n", "[1][2]"},
    {',', false, "\"Record Length\",\" 5 \",x\n", "[Record Length][5][x]"},
    {',', false, ",\n", "[]"},
    {',', false, "  \r\n", ""},
    {';', false, "1;0.5;;2;\n", "[1][0.5][][2]"},
    {';', true, "1;0,5;2,25\n", "[1][0,5][2,25]"},
    {'\t', false, "1\t0.5\t\t2\n", "[1][0.5][][2]"},
    {'\t', true, "1\t0,5 \t2,25\t\n", "[1][0,5][2,25]"},
    {'\t', false, "\t\t\n", "[][]"},  // a tab is a delimiter here, not a blank
};

TEST(field_syntax, splits_lines_as_the_reader_reads_them) {
  for (const split_case& c : split_cases) {
    const std::string_view line = c.line;
    SCOPED_TRACE(testing::Message() << "delimiter " << int{c.delimiter} << ", decimal comma "
                                    << c.decimal_comma << ", line \"" << line << "\"");
    std::vector<std::string_view> fields;
    const std::size_t count = split_line_fields(line, c.delimiter, c.decimal_comma, fields, 64);
    EXPECT_EQ(shown(fields), c.fields);
    EXPECT_EQ(count, fields.size());
  }
}

// The splitter agrees with the syntaxes' other procedures, which the
// reader's slow path uses: field_at gives each field (with its quotes),
// and fields_after counts those after the first.
template <class syntax>
void check_against_syntax(const split_case& c) {
  const std::string_view line = c.line;
  if (syntax::delimiter != c.delimiter) return;
  std::vector<std::string_view> fields;
  const std::size_t count = split_line_fields(line, c.delimiter, c.decimal_comma, fields, 64);
  const data_line data{line.data(), line.data() + line.size(), 0};
  for (std::size_t k = 0; k < count; ++k) {
    std::string_view field = syntax::field_at(data, static_cast<int>(k));
    if constexpr (syntax::delimiter != 0) field_scan::unquoted(field);
    EXPECT_EQ(field, fields[k]) << "field " << k;
  }
  if (count == 0) return;
  const std::string_view first = syntax::field_at(data, 0);
  EXPECT_EQ(syntax::fields_after(first.data() + first.size(), data.last), count - 1);
}

TEST(field_syntax, splitter_agrees_with_the_syntaxes_field_procedures) {
  for (const split_case& c : split_cases) {
    SCOPED_TRACE(testing::Message()
                 << "delimiter " << int{c.delimiter} << ", line \"" << c.line << "\"");
    check_against_syntax<blank_separated<'.', no_field_notes>>(c);
    check_against_syntax<delimiter_separated<',', '.', no_field_notes>>(c);
    check_against_syntax<delimiter_separated<';', '.', no_field_notes>>(c);
    check_against_syntax<delimiter_separated<'\t', '.', no_field_notes>>(c);
  }
}

TEST(field_syntax, keeps_the_first_fields_asked_for_and_counts_them_all) {
  std::vector<std::string_view> fields;
  EXPECT_EQ(split_line_fields("1,2,3,4,5\n", ',', false, fields, 2), 5u);
  EXPECT_EQ(shown(fields), "[1][2]");
}

}  // namespace
