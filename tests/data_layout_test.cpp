#include "input/data_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// A layout as its options would show it, for a failing test's trace.
std::string options_text(const data_layout& layout) {
  std::string text;
  for (const std::string& option : layout_options(layout)) text += option + " ";
  return text.empty() ? "(the default layout)" : text;
}

// Every layout the options can give, each read back from its own options.
TEST(layout_options, read_back_give_the_same_layout) {
  int layouts = 0;
  for (const bool index : {true, false}) {
    for (const double rate : {0.0, 0.001, 2.5, 10000.0, 1e9}) {
      for (const delimiter_names& delimiter : delimiter_table) {
        for (const bool decimal_comma : {false, true}) {
          if (decimal_comma && delimiter.byte == ',') continue;  // refused together
          for (const time_unit unit : {time_unit::unnamed, time_unit::s, time_unit::ms,
                                       time_unit::us, time_unit::ns, time_unit::d}) {
            for (const bool relative_time : {false, true}) {
              if (rate > 0 && (unit != time_unit::unnamed || relative_time)) continue;
              const data_layout layout{index,         rate, delimiter.byte,
                                       decimal_comma, unit, relative_time};
              SCOPED_TRACE(options_text(layout));
              run_options options;
              int status = -1;
              ASSERT_FALSE(answer_arguments(layout_options(layout), options, status))
                  << "status " << status;
              EXPECT_TRUE(options.layout == layout);
              ++layouts;
            }
          }
        }
      }
    }
  }
  // Index or not, seven field syntaxes, and the times: six units, relative
  // or not, or one of four rates.
  EXPECT_EQ(layouts, 2 * 7 * (6 * 2 + 4));
}

// The fields --columns names: lists of numbers and ranges, rising; the
// default's and --no-index's lists read as those layouts.
TEST(layout_options, columns_read_as_lists_of_rising_fields) {
  struct columns_case {
    const char* text;
    bool read;
    const char* written;  // as layout_options writes it back; "" for none
    bool index;
  };
  const columns_case cases[] = {
      {"4,5", true, "--columns=4,5", false},
      {"1,3-5", true, "--columns=1,3-5", false},
      {"3-", true, "--columns=3-", false},
      {"1,3-5,7-", true, "--columns=1,3-5,7-", false},
      {"2-", true, "", true},             // the default
      {"1-", true, "--no-index", false},  // no index
      {"1000", true, "--columns=1000", false},
      {"", false, "", true},
      {"0", false, "", true},
      {"1001", false, "", true},
      {"5,4", false, "", true},  // not rising
      {"4,4", false, "", true},
      {"3-,5", false, "", true},  // an open range must be last
      {"5-4", false, "", true},
      {"4,", false, "", true},
      {",4", false, "", true},
      {"a", false, "", true},
      {"-4", false, "", true},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18", false, "", true},  // 18 ranges
  };
  for (const columns_case& t : cases) {
    SCOPED_TRACE(t.text);
    data_layout layout;
    EXPECT_EQ(read_columns(t.text, layout), t.read);
    std::string written;
    for (const std::string& option : layout_options(layout)) written += option;
    EXPECT_EQ(written, t.written);
    EXPECT_EQ(layout.index, t.index);
    if (!t.read) continue;
    run_options options;
    int status = -1;
    ASSERT_FALSE(answer_arguments(layout_options(layout), options, status));
    EXPECT_TRUE(options.layout == layout) << "read back differs";
  }
}

// An interval, which gives the rate as its inverse, is written with as many
// digits as read back as it.
TEST(layout_options, read_back_give_the_same_interval) {
  for (const double interval : {0.000977, 0.002, 1e-9, 1000.0, 1.0 / 3, 0.1 + 0.2}) {
    data_layout layout;
    layout.interval = interval;
    layout.rate = 1 / interval;
    SCOPED_TRACE(options_text(layout));
    run_options options;
    int status = -1;
    ASSERT_FALSE(answer_arguments(layout_options(layout), options, status)) << "status " << status;
    EXPECT_EQ(options.layout.interval, interval);
    EXPECT_TRUE(options.layout == layout);
  }
}

// The words of each part of a layout, as the console and the report show them.
TEST(layout_words, name_each_part_of_the_layout) {
  struct words_case {
    data_layout layout;
    const char* description;
    const char* field_syntax;
    const char* options;
    const char* columns_line;  // the dialogue's line before the column question
  };
  const words_case cases[] = {
      {{},
       "",
       "fields separated by blanks or tabs and decimal points",
       "(the default layout)",
       "\n This file assumes that the first column is an index \n and that the second column is "
       "time(sec). \n"},
      {{false, 0, ',', false, time_unit::ms, true},
       "no index; fields separated by commas; times in milliseconds; times counted from the first "
       "data line's",
       "fields separated by commas and decimal points",
       "--no-index --delimiter=, --time-unit=ms --relative-time ",
       "\n This file is read as the time, then the channels (no index); the time in milliseconds, "
       "counted from the first data line's; fields separated by commas. \n"},
      {{true, 2.5, ';', true, time_unit::unnamed, false},
       "no time field, line i at i/2.5 s; fields separated by semicolons; decimal commas",
       "fields separated by semicolons and decimal commas",
       "--rate=2.5 --delimiter=; --decimal-comma ",
       "\n This file is read as an index, then the channels, with no time field; line i at i/2.5 "
       "s; fields separated by semicolons; decimal commas. \n"},
      {{true, 0, '\t', false, time_unit::us, false},
       "fields separated by tabs; times in microseconds",
       "fields separated by tabs and decimal points",
       "--delimiter=tab --time-unit=us ",
       "\n This file is read as an index, the time, then the channels; the time in "
       "microseconds; fields separated by tabs. \n"},
      {{true, 0, 0, true, time_unit::s, false},
       "decimal commas; times in seconds",
       "fields separated by blanks or tabs and decimal commas",
       "--decimal-comma --time-unit=s ",
       "\n This file is read as an index, the time, then the channels; the time in seconds; "
       "decimal commas. \n"},
  };
  for (const words_case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(layout_description(c.layout), c.description);
    EXPECT_EQ(field_syntax_words(c.layout.delimiter, c.layout.decimal_comma), c.field_syntax);
    EXPECT_EQ(options_text(c.layout), c.options);
    EXPECT_EQ(columns_assumption_text(c.layout), c.columns_line);
  }
}

}  // namespace
