// A layout's names and words.
#include "input/data_layout.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "number/number_parse.h"
#include "number/number_render.h"

namespace {

// `value` in the fewest significant digits that read back as it: "%14.7g"
// without its padding where that does, else more digits.
std::string shortest_text(double value) {
  // The "%14.7g" text is tried first; each pass reads back the text from the pass before and, when
  // it misses, renders again with one more digit, from 8 up to 17. The last pass leaves 17
  // significant digits, which read back as any double. So 0.1 stays "0.1", while 1.0/3, whose 7
  // digits miss, grows until it reads back.
  std::string text = render_unpadded(conversion::general_14_7, value);
  for (int digits = 8; digits <= 17; ++digits) {
    const parse_result r =
        parse_number(text.data(), text.data() + text.size(), number_variant::answer_real);
    if (r.found && r.value == value) break;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    text = buffer;
  }
  return text;
}

}  // namespace

// Exact equality with the parsed text: a rate with more than 7 significant digits fails, since
// "%14.7g" rounds it.
bool rate_reads_back(double rate) {
  const std::string text = render_unpadded(conversion::general_14_7, rate);
  const parse_result r =
      parse_number(text.data(), text.data() + text.size(), number_variant::answer_real);
  return r.found && r.value == rate;
}

// A linear scan of delimiter_table; a byte it lacks gets entry 0, the whitespace names.
const delimiter_names& names_of_delimiter(char byte) {
  for (const delimiter_names& names : delimiter_table) {
    if (names.byte == byte) return names;
  }
  return delimiter_table[0];
}

// time_unit::unnamed has no row in time_unit_table, so it ends in the "seconds" fallback, the same
// words as time_unit::s.
std::string_view time_unit_words(time_unit unit) {
  for (const time_unit_names& names : time_unit_table) {
    if (names.unit == unit) return names.words;
  }
  return "seconds";
}

// Case-sensitive and exact: "ms" matches, "MS" or " ms" does not.
bool read_time_unit(std::string_view text, time_unit& unit) {
  for (const time_unit_names& names : time_unit_table) {
    if (text == names.option) {
      unit = names.unit;
      return true;
    }
  }
  return false;
}

bool read_delimiter(std::string_view text, char& delimiter) {
  for (const delimiter_names& names : delimiter_table) {
    // The whitespace row's option is empty, so without the byte test an empty "--delimiter=" would
    // choose whitespace.
    if (names.byte != 0 && text == names.option) {
      delimiter = names.byte;
      return true;
    }
  }
  return false;
}

// Works on a copy and writes `layout` only at the end, so every early false leaves it as it was.
// For example, "1,3-5" gives {1,1} then {3,5}, with `before` at 1 and then 5. Empty text never
// enters the loop and fails at the zero-range check.
bool read_columns(std::string_view text, data_layout& layout) {
  data_layout read = layout;
  read.column_ranges = 0;
  std::uint16_t before = 0;  // the last field named so far
  bool open = false;         // a range to the line's end was named
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    // A trailing comma is refused here; a leading or doubled comma gives an empty part, which
    // `number` refuses.
    if (comma != std::string_view::npos && text.empty()) return false;  // "4,"
    const std::size_t dash = part.find('-');
    const auto number = [](std::string_view digits, std::uint16_t& value) {
      // At most 4 digits keeps n at or below 9999, so the int cannot overflow before the 1 to
      // highest_field check.
      if (digits.empty() || digits.size() > 4) return false;
      int n = 0;
      for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
      }
      if (n < 1 || n > highest_field) return false;
      value = static_cast<std::uint16_t>(n);
      return true;
    };
    field_range range;
    // Refuses a part after an open range, an 18th range, and any start not above the last field
    // named; so "3-5,4" fails because 4 <= 5.
    if (open || read.column_ranges == max_field_ranges ||
        !number(part.substr(0, dash), range.first) || range.first <= before) {
      return false;
    }
    range.last = range.first;
    if (dash != std::string_view::npos) {
      const std::string_view to = part.substr(dash + 1);
      if (to.empty()) {
        // A last of 0 marks the range as running to the line's end; once `open` is set, the next
        // part fails above.
        range.last = 0;
        open = true;
      } else if (!number(to, range.last) || range.last < range.first) {
        return false;
      }
    }
    // After an open range, `before` holds its start, because its last is 0.
    before = open ? range.first : range.last;
    read.columns[read.column_ranges++] = range;
  }
  if (read.column_ranges == 0) return false;
  // The two lists a layout without them reads.
  if (read.column_ranges == 1 && read.columns[0].last == 0 && read.columns[0].first <= 2) {
    read.index = read.columns[0].first == 2;
    read.column_ranges = 0;
    read.columns[0] = {};
  } else {
    read.index = false;
  }
  layout = read;
  return true;
}

// {3,0} writes "3-", {3,5} writes "3-5" and {4,4} writes "4", the forms read_columns takes.
std::string columns_text(const data_layout& layout) {
  std::string text;
  for (int k = 0; k < layout.column_ranges; ++k) {
    const field_range& range = layout.columns[k];
    if (!text.empty()) text += ",";
    text += std::to_string(range.first);
    if (range.last != range.first) text += '-';
    if (range.last != range.first && range.last != 0) text += std::to_string(range.last);
  }
  return text;
}

std::string field_syntax_words(char delimiter, bool decimal_comma) {
  return "fields separated by " + std::string(names_of_delimiter(delimiter).plural) +
         (decimal_comma ? " and decimal commas" : " and decimal points");
}

// The interval is tested before the rate: when both are set, the interval's shortest digits are
// shown rather than the rounded rate.
std::string layout_description(const data_layout& layout) {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += "; ";
    text += part;
  };
  if (layout.picks_columns()) {
    add("fields " + columns_text(layout) + " read");
  } else if (!layout.index) {
    add("no index");
  }
  if (layout.interval > 0) {
    add("no time field, line i at i x " + shortest_text(layout.interval) + " s");
  } else if (layout.rate > 0) {
    add("no time field, line i at i/" + render_unpadded(conversion::general_14_7, layout.rate) +
        " s");
  }
  if (layout.delimiter != 0) {
    add("fields separated by " + std::string(names_of_delimiter(layout.delimiter).plural));
  }
  if (layout.decimal_comma) add("decimal commas");
  if (layout.unit != time_unit::unnamed) {
    add("times in " + std::string(time_unit_words(layout.unit)));
  }
  if (layout.relative_time) add("times counted from the first data line's");
  return text;
}

std::string columns_assumption_text(const data_layout& layout) {
  // An empty description stands for the default layout and gets the fixed wording.
  if (layout_description(layout).empty()) {
    return "\n This file assumes that the first column is an index \n and that the second column "
           "is time(sec). \n";
  }
  // With a rate above 0 the lines hold no time field, so the text names only channels and gives
  // the line spacing.
  const bool time_field = !(layout.rate > 0);
  std::string text = "\n This file is read as ";
  if (layout.picks_columns()) {
    text += "fields " + columns_text(layout) +
            (time_field ? ": the first of them the time, the others the channels"
                        : ": the channels, with no time field");
  } else if (layout.index) {
    text += time_field ? "an index, the time, then the channels"
                       : "an index, then the channels, with no time field";
  } else {
    text += time_field ? "the time, then the channels (no index)"
                       : "the channels alone (no index, no time field)";
  }
  if (time_field) {
    text += "; the time in " + std::string(time_unit_words(layout.unit));
    if (layout.relative_time) text += ", counted from the first data line's";
  } else if (layout.interval > 0) {
    text += "; line i at i x " + shortest_text(layout.interval) + " s";
  } else {
    text += "; line i at i/" + render_unpadded(conversion::general_14_7, layout.rate) + " s";
  }
  if (layout.delimiter != 0) {
    text += "; fields separated by " + std::string(names_of_delimiter(layout.delimiter).plural);
  }
  if (layout.decimal_comma) text += "; decimal commas";
  return text + ". \n";
}

// The order follows --help's. With rate_to_give, the "--rate=HZ" placeholder comes before any
// interval or rate taken from the layout.
std::vector<std::string> layout_options(const data_layout& layout, bool rate_to_give) {
  std::vector<std::string> options;
  if (layout.picks_columns()) {
    options.push_back("--columns=" + columns_text(layout));
  } else if (!layout.index) {
    options.emplace_back("--no-index");
  }
  if (rate_to_give) options.emplace_back("--rate=HZ");
  if (layout.interval > 0) {
    options.push_back("--interval=" + shortest_text(layout.interval));
  } else if (layout.rate > 0) {
    options.push_back("--rate=" + render_unpadded(conversion::general_14_7, layout.rate));
  }
  if (layout.delimiter != 0) {
    options.push_back("--delimiter=" + std::string(names_of_delimiter(layout.delimiter).option));
  }
  if (layout.decimal_comma) options.emplace_back("--decimal-comma");
  // time_unit::unnamed has no row in the table, so it adds no option, while an explicit
  // time_unit::s still adds "--time-unit=s".
  for (const time_unit_names& names : time_unit_table) {
    if (names.unit == layout.unit) {
      options.push_back("--time-unit=" + std::string(names.option));
    }
  }
  if (layout.relative_time) options.emplace_back("--relative-time");
  return options;
}
