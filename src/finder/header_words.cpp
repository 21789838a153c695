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
  return has_word(words_of(name),
                  {"index", "idx", "sample", "samples", "scan", "scans", "no", "nr", "n", "count",
                   "counter", "point", "points", "line", "num", "number", "id"}) ||
         name == "#";
}

namespace {

// A header line's tokens: its runs of bytes between blanks and punctuation
// (a comma too, unless it marks decimals).
std::vector<std::string_view> tokens_of(std::string_view line, char mark) {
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
  return tokens;
}

// A token that is a positive number, with the letters after it in the same
// token ("40Hz") as its unit, lower case.
bool number_in(std::string_view token, char mark, double& value, std::string& unit) {
  const char* const end = token.data() + token.size();
  const parse_result r = parse_number(token.data(), end, number_variant::data_field, mark);
  if (!r.found || !(r.value > 0)) return false;
  value = r.value;
  unit.clear();
  for (const char* c = r.ptr; c != end; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))) return false;
    unit += static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
  }
  return true;
}

// Hertz in a rate's unit: 1 for none or "hz", 1e3 "khz", 1e6 "mhz"; 0 for
// any other.
double hertz_in(std::string_view unit) {
  return unit.empty() || unit == "hz" ? 1 : unit == "khz" ? 1e3 : unit == "mhz" ? 1e6 : 0;
}

// Seconds in an interval's unit, as unit_in_name reads a unit's word: 1
// for none; 0 for a word of no unit.
double seconds_in(std::string_view unit) {
  if (unit.empty()) return 1;
  const time_unit named = unit_in_name(unit);
  return named == time_unit::unnamed ? 0 : 1 / seconds_divisor(named);
}

// The number at token `n` of `tokens` with its unit: in the token itself,
// or the word of the token after it.
bool quantity_at(const std::vector<std::string_view>& tokens, std::size_t n, char mark,
                 double& value, std::string& unit) {
  if (!number_in(tokens[n], mark, value, unit)) return false;
  const auto starts_word = [](std::string_view token) {
    const auto u = static_cast<unsigned char>(token.front());
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
  };
  if (unit.empty() && n + 1 < tokens.size() && starts_word(tokens[n + 1])) {
    const std::vector<std::string> after = words_of(tokens[n + 1]);
    if (!after.empty()) unit = after.front();
  }
  return true;
}

// Words before a number of hertz that make it another frequency than the
// sample rate: a filter's, a signal's, a reference's.
bool names_another_frequency(const std::vector<std::string>& words) {
  return has_word(
      words, {"frequency", "freq", "filter",    "cutoff", "cut",       "lowpass",    "highpass",
              "low",       "high", "bandwidth", "band",   "resonance", "excitation", "reference",
              "tone",      "sine", "signal",    "notch",  "aliasing",  "mains"});
}

}  // namespace

header_rate rate_in_line(std::string_view line, char mark) {
  const std::vector<std::string_view> tokens = tokens_of(line, mark);
  const std::vector<std::string> line_words = words_of(line);
  const bool sampling = has_word(line_words, {"sample", "samples", "sampling"});
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const std::vector<std::string> key = words_of(tokens[k]);
    const bool interval = has_word(key, {"interval", "dt", "timestep", "delta"}) ||
                          (has_word(key, {"step"}) && has_word(line_words, {"time"})) ||
                          (has_word(key, {"period"}) && sampling);
    const bool rate = has_word(key, {"rate", "samplerate", "samplingrate", "fs", "sps"}) ||
                      (has_word(key, {"frequency", "freq"}) && sampling);
    if (!interval && !rate) continue;
    if (interval && has_word(key, {"delta"}) && !has_word(key, {"x", "t"})) continue;
    // The number right after the word, or after one more ("rate (Hz): 500").
    for (std::size_t n = k + 1; n < tokens.size() && n <= k + 2; ++n) {
      double value = 0;
      std::string unit;
      if (!quantity_at(tokens, n, mark, value, unit)) continue;
      if (rate) {
        const double hertz = hertz_in(unit);
        if (hertz == 0) return {};
        return {value * hertz, 0, true};
      }
      const double seconds = seconds_in(unit);
      if (seconds == 0) return {};
      return {1 / (value * seconds), value * seconds, true};
    }
  }
  // A number of hertz anywhere ("recorded at 40 Hz"), when it is the line's
  // only one and no word before it makes it another frequency.
  header_rate bare;
  int found = 0;
  for (std::size_t n = 0; n < tokens.size(); ++n) {
    double value = 0;
    std::string unit;
    if (!quantity_at(tokens, n, mark, value, unit) || unit.empty()) continue;
    const double hertz = hertz_in(unit);
    if (hertz == 0) continue;
    std::vector<std::string> before;
    for (std::size_t b = n >= 2 ? n - 2 : 0; b < n; ++b) {
      for (std::string& word : words_of(tokens[b])) before.push_back(word);
    }
    if (names_another_frequency(before)) continue;
    bare = {value * hertz, 0, false};
    ++found;
  }
  return found == 1 ? bare : header_rate{};
}
