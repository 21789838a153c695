// How the data lines are laid out: the record every stage that reads or
// describes a layout takes (the options, the reader, the time axis, the
// warnings, the layout finder and its report), with the names of its
// options and its words, each written here once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The unit of the time field's numbers, when an option names it: days are
// a spreadsheet's dates (days since 1899-12-30, the time of day their
// fraction).
enum class time_unit : char { unnamed, s, ms, us, ns, d };

// The time field's numbers in `unit` divided by this are seconds (units
// below a second).
constexpr double seconds_divisor(time_unit unit) {
  return unit == time_unit::ms   ? 1e3
         : unit == time_unit::us ? 1e6
         : unit == time_unit::ns ? 1e9
                                 : 1;
}

// The seconds in one `unit` above a second, by which its numbers are
// multiplied: 86,400 for days, else 1.
constexpr double seconds_multiplier(time_unit unit) {
  return unit == time_unit::d ? 86400 : 1;
}

// A run of fields of a data line, numbered from 1: `first` to `last`, or
// to the line's end when `last` is 0.
struct field_range {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  bool operator==(const field_range&) const = default;
};

// The most field ranges --columns takes, and the highest field number.
inline constexpr int max_field_ranges = 17;
inline constexpr int highest_field = 1000;

// How the data lines are laid out. The default is an index, the time in
// seconds and the channels, separated by runs of whitespace, with decimal
// points.
struct data_layout {
  bool index = true;           // the first field is an index, which is not converted
  double rate = 0;             // above 0: the lines hold no time; line i's time is i / rate
  char delimiter = 0;          // ',', ';' or '\t': one byte between two fields; 0: whitespace
  bool decimal_comma = false;  // numbers write their decimal mark as a comma
  time_unit unit = time_unit::unnamed;  // the time field's unit; unnamed: seconds
  bool relative_time = false;           // each time less the first data line's, in double precision
  // Above 0, with the rate its inverse: line i's time is i x interval, as a
  // header's interval gives it, rather than i / rate.
  double interval = 0;
  // The fields read, in order (the time's first unless the rate gives it,
  // then the channels'), when --columns names them; none: the fields after
  // the index, or all of them without one. Every other field is not read.
  field_range columns[max_field_ranges] = {};
  int column_ranges = 0;

  // Whether --columns names the fields read.
  bool picks_columns() const { return column_ranges > 0; }

  // Whether the time field is converted in double precision on the way to
  // the table: a unit other than seconds, or relative times.
  bool converts_time() const {
    return seconds_divisor(unit) != 1 || seconds_multiplier(unit) != 1 || relative_time;
  }

  // The numbers a data line holds after its index: the time, unless the
  // rate gives it, and the channels.
  int fields_asked(int total_columns) const { return total_columns - (rate > 0 ? 1 : 0); }

  bool operator==(const data_layout&) const = default;
};

// The rates --rate takes: from a sample in 1,000 s to a sample a
// nanosecond, so that every line's time i / rate stays a finite, non-zero
// number.
inline constexpr double lowest_rate = 0.001;
inline constexpr double highest_rate = 1e9;

// Whether `rate` reads back exactly from the "%14.7g" that --rate is
// written with: then line i's time i / rate is as exact as can be.
bool rate_reads_back(double rate);

// The intervals --interval takes: the rates' inverses.
inline constexpr double lowest_interval = 1 / highest_rate;
inline constexpr double highest_interval = 1 / lowest_rate;

// A field delimiter's names: its byte (0 for runs of whitespace), the
// value of --delimiter that names it, and its plural in words.
struct delimiter_names {
  char byte;
  std::string_view option;
  std::string_view plural;
};

// Every delimiter a layout may have, whitespace first.
inline constexpr delimiter_names delimiter_table[] = {{0, "", "blanks or tabs"},
                                                      {',', ",", "commas"},
                                                      {';', ";", "semicolons"},
                                                      {'\t', "tab", "tabs"}};

// A time unit's names: the value of --time-unit and the unit in words.
struct time_unit_names {
  time_unit unit;
  std::string_view option;
  std::string_view words;
};

inline constexpr time_unit_names time_unit_table[] = {{time_unit::s, "s", "seconds"},
                                                      {time_unit::ms, "ms", "milliseconds"},
                                                      {time_unit::us, "us", "microseconds"},
                                                      {time_unit::ns, "ns", "nanoseconds"},
                                                      {time_unit::d, "d", "days"}};

// The names of delimiter `byte`; whitespace's for a byte no layout has.
const delimiter_names& names_of_delimiter(char byte);

// The unit in words, "milliseconds"; "seconds" for an unnamed unit.
std::string_view time_unit_words(time_unit unit);

// The unit that --time-unit=`text` names. False, `unit` unchanged, for no
// unit's name.
bool read_time_unit(std::string_view text, time_unit& unit);

// The delimiter that --delimiter=`text` names. False, `delimiter`
// unchanged, for none.
bool read_delimiter(std::string_view text, char& delimiter);

// The fields that --columns=`text` names into `layout` ("4,5", "1,3-5",
// "2-": numbers from 1 to highest_field, rising, an open range last); "2-"
// is the default and "1-" no index, which it sets so. False, `layout`
// unchanged, for any other text.
bool read_columns(std::string_view text, data_layout& layout);

// The fields `layout` picks as --columns writes them: "1,3-5"; empty when
// it picks none.
std::string columns_text(const data_layout& layout);

// "fields separated by commas and decimal points".
std::string field_syntax_words(char delimiter, bool decimal_comma);

// How `layout` reads the data lines, for the console: "no index; fields
// separated by commas; decimal commas". Empty for the default layout.
std::string layout_description(const data_layout& layout);

// The dialogue's line about the columns before the column question: in
// the default layout "This file assumes that the first column is an index
// and that the second column is time(sec)."; in any other, what the layout
// in use reads from each line.
std::string columns_assumption_text(const data_layout& layout);

// The options that give `layout`, one word each, in the order --help
// lists them: {"--no-index", "--delimiter=,"}; none for the default
// layout. A rate is written as "%14.7g" writes it, an interval with the
// fewest digits that read back as it; with `rate_to_give`, a rate the user
// must give as "--rate=HZ".
std::vector<std::string> layout_options(const data_layout& layout, bool rate_to_give = false);
