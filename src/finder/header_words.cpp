// Header words: a column's name and a header line read as lower-case words.
#include "finder/header_words.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "number/number_parse.h"

namespace {

// A byte that joins units into a compound one: m/s^2, g/Hz.
constexpr bool joins_units(char c) {
  return c == '/' || c == '^';
}

// The lower-case words of `text`: runs of letters and digits ("µ" among
// the letters), split at anything else; without the words of a compound
// unit (the m and the s of m/s^2), which name no time.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  char before = ' ';  // the byte before the word
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u >= 0x80) {
      word += static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
      continue;
    }
    if (!word.empty() && !joins_units(before) && !joins_units(c)) words.push_back(word);
    word.clear();
    before = c;
  }
  return words;
}

bool has_word(const std::vector<std::string>& words, std::initializer_list<std::string_view> any) {
  for (const std::string& w : words) {
    for (std::string_view a : any) {
      if (w == a) return true;
    }
  }
  return false;
}

}  // namespace

// The unit a column's name gives its times, or unnamed; "µs" in UTF-8 or in
// the ANSI code page.
time_unit unit_in_name(std::string_view name) {
  const std::vector<std::string> words = words_of(name);
  if (has_word(words, {"ms", "msec", "msecs", "millis", "millisecond", "milliseconds"}))
    return time_unit::ms;
  if (has_word(words, {"us", "usec", "usecs", "\xC2\xB5s", "\xB5s", "micros", "microsecond",
                       "microseconds"}))
    return time_unit::us;
  if (has_word(words, {"ns", "nsec", "nanos", "nanosecond", "nanoseconds"})) return time_unit::ns;
  if (has_word(words, {"s", "sec", "secs", "second", "seconds"})) return time_unit::s;
  return time_unit::unnamed;
}

bool names_a_time(std::string_view name) {
  return unit_in_name(name) != time_unit::unnamed ||
         has_word(words_of(name), {"time", "t", "timestamp", "elapsed", "date"});
}

bool names_an_index(std::string_view name) {
  return has_word(words_of(name), {"index", "idx", "sample", "samples", "no", "nr", "n", "count",
                                   "counter", "point", "points", "line", "num", "number", "id"}) ||
         name == "#";
}

double rate_in_line(std::string_view line, char mark) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  const auto separates = [mark](char c) {
    return is_space(c) || c == ':' || c == '=' || c == ';' || c == '"' || c == '\'' || c == '(' ||
           c == ')' || c == '[' || c == ']' || (c == ',' && mark != ',');
  };
  while (i < line.size()) {
    while (i < line.size() && separates(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !separates(line[i])) ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  const auto number_at = [&](std::size_t k, double& value) {
    const std::string_view t = tokens[k];
    const parse_result r =
        parse_number(t.data(), t.data() + t.size(), number_variant::data_field, mark);
    value = r.value;
    return r.found && r.ptr == t.data() + t.size() && value > 0;
  };
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::vector<std::string> key = words_of(tokens[k]);
    const bool interval = has_word(key, {"delta", "dt", "interval", "period", "timestep"}) ||
                          (has_word(key, {"step"}) && has_word(key, {"time"}));
    const bool rate = has_word(key, {"rate", "samplerate", "frequency", "fs", "hz"});
    if (!interval && !rate) continue;
    if (interval && has_word(key, {"delta"}) && !has_word(key, {"x", "t"})) continue;
    // The number right after the word, or after one more ("rate (Hz): 500").
    for (std::size_t n = k + 1; n < tokens.size() && n <= k + 2; ++n) {
      double value = 0;
      if (!number_at(n, value)) continue;
      const std::vector<std::string> after =
          n + 1 < tokens.size() ? words_of(tokens[n + 1]) : std::vector<std::string>();
      const std::string unit = after.empty() ? std::string() : after.front();
      if (rate) return unit == "khz" ? value * 1e3 : value;
      const double scale = unit == "ms" ? 1e-3 : unit == "us" ? 1e-6 : unit == "ns" ? 1e-9 : 1;
      return 1 / (value * scale);
    }
  }
  return 0;
}
