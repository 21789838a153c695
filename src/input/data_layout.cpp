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

bool rate_reads_back(double rate) {
  const std::string text = render_unpadded(conversion::general_14_7, rate);
  const parse_result r =
      parse_number(text.data(), text.data() + text.size(), number_variant::answer_real);
  return r.found && r.value == rate;
}

const delimiter_names& names_of_delimiter(char byte) {
  for (const delimiter_names& names : delimiter_table) {
    if (names.byte == byte) return names;
  }
  return delimiter_table[0];
}

std::string_view time_unit_words(time_unit unit) {
  for (const time_unit_names& names : time_unit_table) {
    if (names.unit == unit) return names.words;
  }
  return "seconds";
}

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
    if (names.byte != 0 && text == names.option) {
      delimiter = names.byte;
      return true;
    }
  }
  return false;
}

std::string field_syntax_words(char delimiter, bool decimal_comma) {
  return "fields separated by " + std::string(names_of_delimiter(delimiter).plural) +
         (decimal_comma ? " and decimal commas" : " and decimal points");
}

std::string layout_description(const data_layout& layout) {
  std::string text;
  const auto add = [&text](const std::string& part) {
    if (!text.empty()) text += "; ";
    text += part;
  };
  if (!layout.index) add("no index");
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

std::vector<std::string> layout_options(const data_layout& layout, bool rate_to_give) {
  std::vector<std::string> options;
  if (!layout.index) options.emplace_back("--no-index");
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
  for (const time_unit_names& names : time_unit_table) {
    if (names.unit == layout.unit) {
      options.push_back("--time-unit=" + std::string(names.option));
    }
  }
  if (layout.relative_time) options.emplace_back("--relative-time");
  return options;
}
