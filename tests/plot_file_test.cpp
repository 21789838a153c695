// --plot: the picture is well-formed XML whose panels draw, in each pixel
// column, the least and greatest value the channel file holds at the times
// in that column; its ticks are round numbers inside the data; its
// statistics are the channel file's; its title gives the run's warnings.
// Runs without --plot are untouched, and the picture joins a batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// ---- A small XML reader: enough to check well-formedness and to walk the
// picture's elements.

struct xml_element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // character data directly inside, entities resolved
  int parent = -1;
};

// Appends `text`'s entities resolved to `out`; false for an unknown entity
// or a bare '&'.
bool resolve_entities(const std::string& text, std::string& out) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '&') {
      out += text[k];
      continue;
    }
    const std::size_t end = text.find(';', k);
    if (end == std::string::npos) return false;
    const std::string name = text.substr(k + 1, end - k - 1);
    const std::map<std::string, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (named.count(name) == 0) return false;
    out += named.at(name);
    k = end;
  }
  return true;
}

// Whether `text` is UTF-8 without the control characters XML forbids.
bool xml_characters(const std::string& text) {
  for (std::size_t k = 0; k < text.size();) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || k + length > text.size()) return false;
    if (lead < 0x20 && lead != '\n' && lead != '\r' && lead != '\t') return false;
    for (std::size_t c = 1; c < length; ++c) {
      if ((static_cast<unsigned char>(text[k + c]) & 0xC0) != 0x80) return false;
    }
    k += length;
  }
  return true;
}

// Reads `text` into `elements`; an empty string when it is well-formed,
// else what is wrong.
std::string read_xml(const std::string& text, std::vector<xml_element>& elements) {
  if (!xml_characters(text)) return "not UTF-8, or a control character";
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (text.rfind(declaration, 0) != 0) return "no XML declaration first";
  std::vector<int> open;
  bool root_seen = false;
  std::size_t k = declaration.size();
  while (k < text.size()) {
    if (text[k] != '<') {
      const std::size_t end = text.find('<', k);
      const std::string data = text.substr(k, end - k);
      if (data.find('>') != std::string::npos) return "a bare '>' in text";
      std::string resolved;
      if (!resolve_entities(data, resolved)) return "a bad entity in \"" + data + "\"";
      if (open.empty()) {
        if (data.find_first_not_of(" \r\n\t") != std::string::npos) return "text outside the root";
      } else {
        elements[static_cast<std::size_t>(open.back())].text += resolved;
      }
      if (end == std::string::npos) break;
      k = end;
      continue;
    }
    const std::size_t end = text.find('>', k);
    if (end == std::string::npos) return "a tag that does not end";
    std::string tag = text.substr(k + 1, end - k - 1);
    k = end + 1;
    if (tag[0] == '/') {
      if (open.empty() || elements[static_cast<std::size_t>(open.back())].name != tag.substr(1)) {
        return "</" + tag.substr(1) + "> closes no open element of that name";
      }
      open.pop_back();
      continue;
    }
    const bool empty = tag.back() == '/';
    if (empty) tag.pop_back();
    xml_element element;
    std::size_t at = tag.find_first_of(" \n");
    element.name = tag.substr(0, at);
    while (at != std::string::npos && at < tag.size()) {
      at = tag.find_first_not_of(" \n", at);
      if (at == std::string::npos) break;
      const std::size_t equals = tag.find("=\"", at);
      if (equals == std::string::npos)
        return "an attribute without a quoted value in <" + tag + ">";
      const std::size_t close = tag.find('"', equals + 2);
      if (close == std::string::npos) return "an attribute value that does not end";
      const std::string raw = tag.substr(equals + 2, close - equals - 2);
      if (raw.find('<') != std::string::npos) return "'<' in an attribute value";
      std::string value;
      if (!resolve_entities(raw, value)) return "a bad entity in an attribute";
      const std::string name = tag.substr(at, equals - at);
      if (element.attributes.count(name) != 0) return "attribute " + name + " twice";
      element.attributes[name] = value;
      at = close + 1;
    }
    if (open.empty()) {
      if (root_seen) return "a second root element";
      root_seen = true;
    }
    element.parent = open.empty() ? -1 : open.back();
    elements.push_back(element);
    if (!empty) open.push_back(static_cast<int>(elements.size()) - 1);
  }
  if (!open.empty())
    return "<" + elements[static_cast<std::size_t>(open.back())].name + "> not closed";
  if (!root_seen) return "no root element";
  return {};
}

// ---- The picture as the test sees it.

struct tick {
  double at = 0;  // x or y in the panel's coordinates
  double value = 0;
};

struct panel {
  std::vector<tick> y_ticks;
  std::string data_path;
  std::string stats;
  std::string heading;
};

struct picture {
  std::string problem;  // why it is not well-formed, or empty
  std::string svg_width, svg_height;
  std::string title;
  std::vector<std::string> warnings;
  std::map<int, panel> panels;  // by channel
  std::vector<tick> x_ticks;
};

bool has_class(const xml_element& e, const std::string& name) {
  const auto found = e.attributes.find("class");
  return found != e.attributes.end() && found->second == name;
}

picture read_picture(const std::string& svg) {
  picture p;
  std::vector<xml_element> elements;
  p.problem = read_xml(svg, elements);
  if (!p.problem.empty()) return p;
  p.svg_width = elements[0].attributes["width"];
  p.svg_height = elements[0].attributes["height"];
  for (const xml_element& e : elements) {
    if (e.parent < 0) continue;
    const xml_element& parent = elements[static_cast<std::size_t>(e.parent)];
    int channel = 0;
    if (has_class(parent, "panel")) channel = std::atoi(parent.attributes.at("id").c_str() + 7);
    if (has_class(e, "title")) p.title = e.text;
    if (has_class(e, "warning")) p.warnings.push_back(e.text);
    if (has_class(e, "x-label")) {
      p.x_ticks.push_back({std::stod(e.attributes.at("x")), std::stod(e.text)});
    }
    if (channel == 0) continue;
    panel& into = p.panels[channel];
    if (has_class(e, "y-label")) {
      into.y_ticks.push_back({std::stod(e.attributes.at("y")), std::stod(e.text)});
    }
    if (has_class(e, "data")) into.data_path = e.attributes.at("d");
    if (has_class(e, "stats")) into.stats = e.text;
    if (has_class(e, "channel")) into.heading = e.text;
  }
  return p;
}

// A path's points: commands M, L (x y) and V (y), absolute.
struct path_point {
  double x = 0;
  double y = 0;
  char command = 'M';
};

std::vector<path_point> path_points(const std::string& d) {
  std::vector<path_point> points;
  std::istringstream in(d);
  char command = 0;
  double x = 0;
  while (in >> command) {
    path_point point;
    point.command = command;
    if (command == 'V') {
      in >> point.y;
      point.x = x;
    } else {
      in >> point.x >> point.y;
      x = point.x;
    }
    points.push_back(point);
  }
  return points;
}

// The line through two ticks: value at coordinate `at`, and back.
struct tick_line {
  double at0 = 0, value0 = 0, slope = 1;  // value per coordinate unit
  double value(double at) const { return value0 + (at - at0) * slope; }
  double at(double value) const { return at0 + (value - value0) / slope; }
};

tick_line line_of(const std::vector<tick>& ticks) {
  const tick& a = ticks.front();
  const tick& b = ticks.back();
  return {a.at, a.value, (b.value - a.value) / (b.at - a.at)};
}

// A channel file: its times and values (a value not finite is kept out).
struct channel_data {
  std::vector<double> times;
  std::vector<double> values;
};

channel_data read_channel(const std::string& text) {
  channel_data data;
  std::istringstream in(text);
  std::string time, value;
  while (in >> time >> value) {
    const double v = std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(v)) continue;
    data.times.push_back(std::strtod(time.c_str(), nullptr));
    data.values.push_back(v);
  }
  return data;
}

// Checks that `ticks` are round: evenly spaced by 1, 2 or 5 times a power
// of ten, each a multiple of it, all within [lo, hi], at least `least`.
void expect_round_ticks(const std::vector<tick>& ticks, double lo, double hi, std::size_t least,
                        const std::string& trace) {
  SCOPED_TRACE(trace);
  ASSERT_GE(ticks.size(), least);
  const double step = ticks[1].value - ticks[0].value;
  const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  const double mantissa = step / power;
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
              std::fabs(mantissa - 5) < 1e-6)
      << "step " << step;
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const double multiple = ticks[k].value / step;
    EXPECT_NEAR(multiple, std::round(multiple), 1e-6) << "tick " << ticks[k].value;
    if (k > 0) {
      EXPECT_NEAR(ticks[k].value - ticks[k - 1].value, step, step * 1e-6);
    }
    const double slack = (hi - lo) * 1e-9;
    EXPECT_GE(ticks[k].value, lo - slack) << "tick below the data";
    EXPECT_LE(ticks[k].value, hi + slack) << "tick above the data";
  }
}

// The extremes of the values in each pixel column: those whose time surely
// falls in it, and those whose time may (within `margin` of an edge).
struct column_extremes {
  double sure_lo = INFINITY, sure_hi = -INFINITY;
  double maybe_lo = INFINITY, maybe_hi = -INFINITY;
};

// Checks that panel `drawn` draws `data`: in each pixel column its points
// span the least to the greatest value there, and a column without values
// holds no point.
void expect_drawn_extremes(const panel& drawn, const channel_data& data, const tick_line& x_line,
                           const std::string& trace) {
  SCOPED_TRACE(trace);
  ASSERT_GE(drawn.y_ticks.size(), 2u);
  const tick_line y_line = line_of(drawn.y_ticks);
  std::map<int, column_extremes> columns;
  constexpr double margin = 0.02;  // of a column: x's rounding in the ticks
  for (std::size_t k = 0; k < data.times.size(); ++k) {
    const double x = x_line.at(data.times[k]);
    const int column = std::min(999, static_cast<int>(std::floor(x)));
    const double v = data.values[k];
    for (int c : {column - 1, column, column + 1}) {
      if (c < 0 || c > 999) continue;
      const bool sure = c == column && (x - column > margin || column == 0) &&
                        (column + 1 - x > margin || column == 999);
      const bool maybe = x >= c - margin && x <= c + 1 + margin;
      if (!maybe) continue;
      column_extremes& e = columns[c];
      e.maybe_lo = std::min(e.maybe_lo, v);
      e.maybe_hi = std::max(e.maybe_hi, v);
      if (sure) {
        e.sure_lo = std::min(e.sure_lo, v);
        e.sure_hi = std::max(e.sure_hi, v);
      }
    }
  }
  std::map<int, std::pair<double, double>> drawn_columns;  // least and greatest y
  for (const path_point& point : path_points(drawn.data_path)) {
    const int c = static_cast<int>(std::floor(point.x));
    EXPECT_DOUBLE_EQ(point.x, c + 0.5) << "a point off a column's middle";
    auto [it, first] = drawn_columns.try_emplace(c, point.y, point.y);
    it->second.first = std::min(it->second.first, point.y);
    it->second.second = std::max(it->second.second, point.y);
  }
  // A tenth of a pixel drawn, a hundredth in the ticks: in values.
  const double tolerance = std::fabs(y_line.slope) * 0.08;
  int checked = 0;
  for (const auto& [c, ys] : drawn_columns) {
    ASSERT_TRUE(columns.count(c)) << "column " << c << " is drawn but holds no value";
    const column_extremes& e = columns[c];
    const double drawn_hi = std::max(y_line.value(ys.first), y_line.value(ys.second));
    const double drawn_lo = std::min(y_line.value(ys.first), y_line.value(ys.second));
    EXPECT_GE(drawn_hi, std::max(e.sure_hi, drawn_lo) - tolerance) << "column " << c;
    EXPECT_LE(drawn_hi, e.maybe_hi + tolerance) << "column " << c;
    EXPECT_LE(drawn_lo, std::min(e.sure_lo, drawn_hi) + tolerance) << "column " << c;
    EXPECT_GE(drawn_lo, e.maybe_lo - tolerance) << "column " << c;
    ++checked;
  }
  for (const auto& [c, e] : columns) {
    if (e.sure_lo <= e.sure_hi) {
      EXPECT_TRUE(drawn_columns.count(c)) << "column " << c << " left out";
    }
  }
  EXPECT_GT(checked, 0);
}

// Checks the panel's statistics against the channel file's values.
void expect_statistics(const panel& drawn, const channel_data& data, const std::string& trace) {
  SCOPED_TRACE(trace);
  double lo = INFINITY, hi = -INFINITY, sum = 0, squares = 0;
  for (double v : data.values) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    squares += v * v;
  }
  const auto n = static_cast<double>(data.values.size());
  double said[4] = {};
  ASSERT_EQ(std::sscanf(drawn.stats.c_str(), "min %lf, max %lf, mean %lf, RMS %lf", &said[0],
                        &said[1], &said[2], &said[3]),
            4)
      << drawn.stats;
  const double scale = std::max(std::fabs(lo), std::fabs(hi));
  const double expected[4] = {lo, hi, sum / n, std::sqrt(squares / n)};
  const char* names[4] = {"min", "max", "mean", "RMS"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(said[k], expected[k], scale * 1e-4 + 1e-30) << names[k] << " in " << drawn.stats;
  }
}

// A recording: an index, the time and `channels` channels a line, from
// `value(line, channel)` at `times(line)`.
template <typename Times, typename Value>
std::string recording(const std::string& names, int lines, int channels, Times times, Value value) {
  std::string text = names + "\n";
  char field[64];
  for (int p = 0; p < lines; ++p) {
    std::snprintf(field, sizeof field, "%d %.6f", p + 1, times(p));
    text += field;
    for (int k = 1; k <= channels; ++k) {
      std::snprintf(field, sizeof field, " %.6g", value(p, k));
      text += field;
    }
    text += "\n";
  }
  return text;
}

// 12 s at 1 kHz but for a second missing (lines 6000 to 6999): a sine with
// two single-line spikes, a step, a ramp.
std::string spikes_steps_and_a_gap() {
  return recording(
      "n t sine step ramp", 11000, 3, [](int p) { return (p < 6000 ? p : p + 1000) / 1000.0; },
      [](int p, int k) {
        const double t = (p < 6000 ? p : p + 1000) / 1000.0;
        if (k == 1) return std::sin(2 * M_PI * 0.7 * t) + (p == 2345 ? 7.5 : p == 9876 ? -4.25 : 0);
        if (k == 2) return t < 3.3 ? 0.125 : 2.5;
        return 0.01 * p;
      });
}

struct plot_case {
  const char* what;
  std::string content;
  std::vector<std::string> options;
  int channels;
};

// Every panel of the run on `c` against its channel file.
void expect_picture_of(const plot_case& c) {
  SCOPED_TRACE(c.what);
  std::vector<std::string> arguments = {"--batch", "--plot", "--no-wait"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back("in.txt");
  const run_on run(c.content, "", arguments);
  ASSERT_TRUE(file_exists(run.dir.file("in.svg"))) << run.result.console << run.result.errors;
  EXPECT_TRUE(
      contains(run.result.console, "\n  in." + std::to_string(c.channels) + " \n  in.svg "));
  const picture p = read_picture(run.output("in.svg"));
  ASSERT_EQ(p.problem, "");
  ASSERT_EQ(p.panels.size(), static_cast<std::size_t>(c.channels));
  std::vector<channel_data> channels;
  double t_lo = INFINITY, t_hi = -INFINITY;
  for (int k = 1; k <= c.channels; ++k) {
    channels.push_back(read_channel(run.output("in." + std::to_string(k))));
    for (double t : channels.back().times) {
      t_lo = std::min(t_lo, t);
      t_hi = std::max(t_hi, t);
    }
  }
  expect_round_ticks(p.x_ticks, t_lo, t_hi, 5, "the time axis");
  const tick_line x_line = line_of(p.x_ticks);
  EXPECT_NEAR(x_line.at(t_lo), 0, 0.01) << "the first time at the left edge";
  EXPECT_NEAR(x_line.at(t_hi), 1000, 0.01) << "the last time at the right edge";
  for (int k = 1; k <= c.channels; ++k) {
    const std::string trace = "channel " + std::to_string(k);
    const channel_data& data = channels[static_cast<std::size_t>(k - 1)];
    const panel& drawn = p.panels.at(k);
    const auto [lo, hi] = std::minmax_element(data.values.begin(), data.values.end());
    expect_round_ticks(drawn.y_ticks, *lo, *hi, 3, trace + ", its values");
    expect_drawn_extremes(drawn, data, x_line, trace);
    expect_statistics(drawn, data, trace);
  }
}

TEST(plot_file, draws_each_pixel_columns_extremes_with_round_ticks_and_the_files_statistics) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 1);
  // 70,000 lines in shuffled time order: more runs of a column than are
  // kept, so they are scanned a line at a time.
  std::vector<int> order(70000);
  for (int p = 0; p < 70000; ++p) order[static_cast<std::size_t>(p)] = p;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<double> noisy(70000);
  for (double& v : noisy) v = noise(random);
  noisy[123] = 9.75;
  const plot_case cases[] = {
      {"spikes, a step, a gap", spikes_steps_and_a_gap(), {}, 3},
      {"scaled, one factor negative, means removed",
       spikes_steps_and_a_gap(),
       {"--g-per-volt=10,-2.5,0.5", "--remove-means"},
       3},
      {"in millivolts, mV/G", spikes_steps_and_a_gap(), {"--millivolts", "--mv-per-g=100"}, 3},
      {"fewer lines than pixel columns",
       recording(
           "n t a", 50, 1, [](int p) { return p * 0.02; }, [](int p, int) { return p % 7 - 3.0; }),
       {},
       1},
      {"times out of order",
       recording(
           "n t a", 70000, 1, [&](int p) { return order[static_cast<std::size_t>(p)] / 10000.0; },
           [&](int p, int) {
             return noisy[static_cast<std::size_t>(order[static_cast<std::size_t>(p)])];
           }),
       {},
       1},
      {"a value beyond single precision",
       recording(
           "n t a b", 3000, 2, [](int p) { return p / 100.0; },
           [](int p, int k) { return k == 2 && p == 1500 ? 1e39 : std::cos(p / 50.0) * k; }),
       {},
       2},
      {"large values about a large mean",
       recording(
           "n t a", 20000, 1, [](int p) { return 1000 + p / 5000.0; },
           [](int p, int) { return 98000.0 + (p % 100) * 0.25; }),
       {},
       1},
  };
  for (const plot_case& c : cases) expect_picture_of(c);
}

TEST(plot_file, shows_gaps_and_joins_sparse_lines) {
  const run_on gap(spikes_steps_and_a_gap(), "", {"--batch", "--plot", "--no-wait", "in.txt"});
  const picture p = read_picture(gap.output("in.svg"));
  ASSERT_EQ(p.problem, "");
  // The second missing: columns 500 to 583 of 12 s hold no line, and the
  // path breaks there: one M before it, one after.
  const std::vector<path_point> points = path_points(p.panels.at(2).data_path);
  int moves = 0;
  for (const path_point& point : points) {
    moves += point.command == 'M';
    EXPECT_FALSE(point.x > 501 && point.x < 582) << "a point in the gap at " << point.x;
  }
  EXPECT_EQ(moves, 2);
  // The spikes are drawn: the greatest and least points of channel 1.
  const tick_line y_line = line_of(p.panels.at(1).y_ticks);
  double top = INFINITY, bottom = -INFINITY;
  for (const path_point& point : path_points(p.panels.at(1).data_path)) {
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  EXPECT_NEAR(y_line.value(top), 7.5 + std::sin(2 * M_PI * 0.7 * 2.345), 0.05);
  EXPECT_NEAR(y_line.value(bottom), -4.25 + std::sin(2 * M_PI * 0.7 * 10.876), 0.05);

  const run_on sparse(
      recording(
          "n t a", 50, 1, [](int p) { return p * 0.02; }, [](int p, int) { return p % 7 - 3.0; }),
      "", {"--batch", "--plot", "--no-wait", "in.txt"});
  int sparse_moves = 0;
  for (const path_point& point :
       path_points(read_picture(sparse.output("in.svg")).panels.at(1).data_path)) {
    sparse_moves += point.command == 'M';
  }
  EXPECT_EQ(sparse_moves, 1) << "50 lines over 1000 columns are one line";
}

TEST(plot_file, title_names_the_input_lines_rate_and_every_warning_and_panels_their_names) {
  // A short line and a field that is no number: two warnings.
  const std::string content =
      "n t \"Accel <X> & Co\" b\n1 0 1 2\n2 0.001 x 3\n3 0.002 1\n4 0.003 2 5\n";
  const run_on run(content, "in.txt out 2 2 2 1\n", {"--plot", "--no-wait"});
  const picture p = read_picture(run.output("out.svg"));
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(p.title, "in.txt: 4 lines, 1000 samples/sec, 2 warnings");
  std::vector<std::string> console_warnings;
  std::istringstream console(run.result.console);
  for (std::string line; std::getline(console, line);) {
    if (line.rfind(" Warning:  ", 0) != 0) continue;
    line = line.substr(11);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A long one is cut to 170 characters (the console has it whole).
    line = "Warning: " + line;
    console_warnings.push_back(line.size() > 170 ? line.substr(0, 170) + "\xE2\x80\xA6" : line);
  }
  EXPECT_EQ(p.warnings, console_warnings);
  EXPECT_EQ(console_warnings.size(), 2u);

  // The names line read by the finder names the panels; a name with markup
  // characters is escaped, a byte that is no UTF-8 shown as U+FFFD.
  const run_on named("n t Accel<X>&Co b\xE9t\n1 0 1 2\n2 0.001 2 3\n3 0.002 1 4\n", "",
                     {"--batch", "--plot", "--no-wait", "in.txt"});
  const picture q = read_picture(named.output("in.svg"));
  ASSERT_EQ(q.problem, "");
  EXPECT_EQ(q.panels.at(1).heading, "channel 1: Accel<X>&Co, in the input's unit");
  EXPECT_EQ(q.panels.at(2).heading, "channel 2: b\xEF\xBF\xBDt, in the input's unit");
  EXPECT_EQ(q.title, "in.txt: 3 lines, 1000 samples/sec");
  EXPECT_TRUE(q.warnings.empty());
}

TEST(plot_file, changes_nothing_else_and_runs_without_it_are_untouched) {
  const std::string content = spikes_steps_and_a_gap();
  const std::string answers = "in.txt out 3 1 1 1 10 -2.5 0.5 1 1\n";
  const run_on plain(content, answers, {"--no-wait"});
  const run_on plotted(content, answers, {"--no-wait", "--plot"});
  EXPECT_FALSE(file_exists(plain.dir.file("out.svg")));
  for (const char* name : {"out.1", "out.2", "out.3", "out.par"}) {
    EXPECT_EQ(plotted.output(name), plain.output(name)) << name;
  }
  std::string expected = plain.result.console;
  const std::string last = "\n  out.3 ";
  expected.insert(expected.find(last) + last.size(), "\n  out.svg ");
  EXPECT_EQ(plotted.result.console, expected);
  EXPECT_EQ(plotted.result.status, plain.result.status);
  const picture p = read_picture(plotted.output("out.svg"));
  ASSERT_EQ(p.problem, "");
  // The mean removed, in G: channel 1's mean in the recording, times 10.
  double sum = 0;
  for (int p = 0; p < 11000; ++p) {
    const double t = (p < 6000 ? p : p + 1000) / 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6g",
                  std::sin(2 * M_PI * 0.7 * t) + (p == 2345   ? 7.5
                                                  : p == 9876 ? -4.25
                                                              : 0));
    sum += std::strtod(text, nullptr);
  }
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.5g", sum / 11000 * 10);
  EXPECT_EQ(p.panels.at(1).heading, "channel 1, in G, mean " + std::string(mean) + " removed");
}

TEST(plot_file, joins_a_batch_and_reports_a_picture_it_could_not_write) {
  const temp_dir dir;
  write_file(dir.file("a.txt"), spikes_steps_and_a_gap());
  write_file(dir.file("b.txt"), "n t x\n1 0 1\n2 0.5 2\n3 0.5 3\n4 1.0 4\n5 1.5 1e39\n");
  write_file(dir.file("c.txt"), "n t x\n1 0 1\n2 0.5 2\n");
  std::filesystem::create_directory(dir.file("c.svg"));  // a folder in its way
  const run_result batch = run_chansep(dir, "", {"--plot", "--no-wait", "a.txt", "b.txt", "c.txt"});
  EXPECT_TRUE(contains(batch.console, "  a.txt: converted\n    picture: a.svg\n"));
  EXPECT_TRUE(contains(batch.console, "  b.txt: converted with warnings: "));
  EXPECT_TRUE(contains(batch.console,
                       "\n    picture: b.svg\n  c.txt: converted with errors: "
                       "cannot create file c.svg: "));
  EXPECT_TRUE(
      ends_with(batch.console, "3 files: 1 converted, 1 with warnings, 1 with errors, 0 failed\n"));
  EXPECT_EQ(batch.status, 2);
  for (const char* name : {"a.svg", "b.svg"}) {
    std::vector<xml_element> elements;
    EXPECT_EQ(read_xml(read_output(dir.file(name)), elements), "") << name;
  }
  EXPECT_TRUE(file_exists(dir.file("c.1")));
}

TEST(plot_file, stays_small_whatever_the_length) {
  // Noise at every line, 16 channels: every column a stroke.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> noise(-1, 1);
  const std::string content = recording(
      "n t", 200000, 16, [](int p) { return p / 20000.0; },
      [&](int, int) { return noise(random); });
  const run_on run(content, "", {"--batch", "--plot", "--no-wait", "in.txt"});
  const std::string svg = run.output("in.svg");
  EXPECT_LT(svg.size(), 1200000u);
  const picture p = read_picture(svg);
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(p.panels.size(), 16u);
  EXPECT_EQ(p.svg_width, "1200");
}

}  // namespace
