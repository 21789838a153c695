// The picture of a run: the samples reduced to the least and greatest value
// in each pixel column, a channel at a time, and written as SVG 1.1 with
// no script, font or file outside it.
#include "output/plot_file.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/name_field.h"
#include "number/number_render.h"
#include "output/output_file.h"
#include "output/plot_axes.h"

namespace {

// The picture being written, through a 256 KiB buffer.
char plot_buffer[1 << 18];
output_file plot_file = output_file_over(plot_buffer, sizeof plot_buffer);
name_field plot_name;

// write_plot_file wrote the picture since forget_plot_file.
bool written = false;

// The picture's geometry in pixels: a margin for the value labels at the
// left, one for the mean's label at the right; a heading above each panel
// and a gap below it; the title's lines at the top.
constexpr int left_margin = 90;
constexpr int right_margin = 110;
constexpr int picture_width = left_margin + plot_columns + right_margin;
constexpr int heading_height = 24;
constexpr int panel_gap = 12;
constexpr int panel_stride = heading_height + plot_panel_height + panel_gap;
constexpr int title_line = 24;
constexpr int warning_line_height = 16;
constexpr int time_axis_height = 48;
// The value range fills the panel but for this much at its top and bottom.
constexpr double panel_pad = 4;
// The ticks at least on a panel's values and on the time axis.
constexpr int value_ticks_least = 3;
constexpr int time_ticks_least = 5;
// The warnings listed; more are counted.
constexpr std::size_t listed_warnings = 10;
// Characters of a warning shown; a longer one is cut.
constexpr std::size_t warning_characters = 170;

// A line at a time not finite falls in no pixel column.
constexpr std::uint16_t no_column = 0xFFFF;
static_assert(plot_columns < no_column);

// What a channel's values come to: its pixel columns' least and greatest
// finite values (+inf and -inf where none falls), and the statistics of
// its finite values, summed less `origin` so that a large mean costs no
// precision.
struct channel_scan {
  float column_lo[plot_columns];
  float column_hi[plot_columns];
  float lo = 0;
  float hi = 0;
  float origin = 0;
  double shifted_sum = 0;
  double shifted_squares = 0;
  std::int64_t finite = 0;
  std::int64_t not_finite = 0;
};
channel_scan scan;

// The time axis: the least and greatest finite time, and the lines with a
// finite time.
struct time_range {
  double lo = 0;
  double hi = 0;
  std::int64_t lines = 0;
};

// ---- Text -------------------------------------------------------------

// The length of the UTF-8 sequence that starts `text` (at least 1 byte
// left), or 0 when it is no valid sequence or encodes a character XML
// does not allow.
std::size_t valid_sequence(std::string_view text) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 || lead == '\t' ? 1 : 0;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (byte(k) & 0x3Fu);
  }
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF) return 0;
  if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
  return length;
}

// `text` as XML character data or an attribute's value: markup characters
// escaped, and each byte that starts no valid UTF-8 sequence, or a
// control character, shown as U+FFFD.
std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = valid_sequence(text);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    switch (text[0]) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

// `text` cut to `characters` characters (UTF-8), with an ellipsis when cut.
std::string cut_text(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) continue;
    if (seen++ == characters) return std::string(text.substr(0, at)) + "\xE2\x80\xA6";
  }
  return std::string(text);
}

// `value` with `decimals` (at most 2) decimals, as a coordinate: a
// pixel's hundredth is all a picture needs, and an integer is cheap to
// write.
void append_fixed(std::string& out, double value, int decimals) {
  constexpr std::int64_t scales[] = {1, 10, 100};
  const std::int64_t scale = scales[decimals];
  const std::int64_t units = std::llround(value * static_cast<double>(scale));
  const std::int64_t magnitude = units < 0 ? -units : units;
  if (units < 0) out += '-';
  out += render_integer(magnitude / scale);
  if (decimals == 0) return;
  const std::int64_t fraction = magnitude % scale;
  const char digits[3] = {'.', static_cast<char>('0' + (decimals == 1 ? fraction : fraction / 10)),
                          static_cast<char>('0' + fraction % 10)};
  out.append(digits, static_cast<std::size_t>(decimals) + 1);
}

std::string fixed_text(double value, int decimals) {
  std::string out;
  append_fixed(out, value, decimals);
  return out;
}

// ---- The samples --------------------------------------------------------

// The least and greatest finite time of `table`'s `line_count` lines.
time_range finite_times(const sample_table_record& table, std::int32_t line_count) {
  time_range range;
  float lo = std::numeric_limits<float>::infinity();
  float hi = -lo;
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    const float* const times = table.blocks[b].rows[0];
    const std::int32_t lines = lines_in_block(b, line_count);
    for (std::int32_t q = 0; q < lines; ++q) {
      const float t = times[q];
      if (!(std::fabs(t) <= FLT_MAX)) continue;
      lo = std::min(lo, t);
      hi = std::max(hi, t);
      ++range.lines;
    }
  }
  if (range.lines == 0) return range;
  range.lo = lo;
  range.hi = hi;
  // One time alone: a second around it, or a thousandth of a time so
  // large that a second would not tell.
  if (range.lo == range.hi) {
    const double spread = std::max(0.5, std::fabs(range.lo) * 1e-3);
    range.lo -= spread;
    range.hi += spread;
  }
  return range;
}

// Pixel columns a second of time on `range`.
double columns_a_second(const time_range& range) {
  return plot_columns / (range.hi - range.lo);
}

// The pixel column of time `t` on `range`, `scale` columns a second: the
// columns split it evenly, the last takes its end; no_column for a time not
// finite.
std::uint16_t column_of(float t, const time_range& range, double scale) {
  if (!(std::fabs(t) <= FLT_MAX)) return no_column;
  const double x = (t - range.lo) * scale;
  // Truncation is the floor here: x is 0 or more.
  const int column = x < plot_columns ? static_cast<int>(std::max(x, 0.0)) : plot_columns - 1;
  return static_cast<std::uint16_t>(column);
}

// Lines that follow each other in one pixel column (or all at times not
// finite), within one block of the table: times in order make a run a
// column.
struct column_run {
  std::int32_t end = 0;  // the line after the run's last
  std::uint16_t column = no_column;
};

// The runs of the lines, when they are few enough to keep; times that go
// back and forth too often are scanned a line at a time instead.
constexpr std::size_t max_runs = std::size_t{1} << 16;
struct run_list {
  column_run runs[max_runs];
  std::size_t count = 0;
  bool complete = false;  // every line is in a run
};
run_list line_runs;

// The runs of `table`'s `line_count` lines on `range` into line_runs.
void find_runs(const sample_table_record& table, std::int32_t line_count, const time_range& range) {
  run_list& list = line_runs;
  const double scale = columns_a_second(range);
  list.count = 0;
  list.complete = false;
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    const float* const times = table.blocks[b].rows[0];
    const std::int32_t first = b * block_lines;
    const std::int32_t lines = lines_in_block(b, line_count);
    for (std::int32_t q = 0; q < lines; ++q) {
      const std::uint16_t column = column_of(times[q], range, scale);
      if (q > 0 && column == list.runs[list.count - 1].column) continue;
      if (list.count == max_runs) return;
      if (q > 0) list.runs[list.count - 1].end = first + q;
      list.runs[list.count++].column = column;
    }
    list.runs[list.count - 1].end = first + lines;
  }
  list.complete = true;
}

// The channel's state between runs: its extremes and sums so far.
void clear_scan(channel_scan& s) {
  std::fill(std::begin(s.column_lo), std::end(s.column_lo), std::numeric_limits<float>::infinity());
  std::fill(std::begin(s.column_hi), std::end(s.column_hi),
            -std::numeric_limits<float>::infinity());
  s.lo = std::numeric_limits<float>::infinity();
  s.hi = -s.lo;
  s.shifted_sum = 0;
  s.shifted_squares = 0;
  s.finite = 0;
  s.not_finite = 0;
}

// Puts `lo` and `hi`, the extremes of values in pixel column `column`,
// into `s`.
void take_extremes(channel_scan& s, std::uint16_t column, float lo, float hi) {
  s.lo = std::min(s.lo, lo);
  s.hi = std::max(s.hi, hi);
  if (column == no_column) return;
  s.column_lo[column] = std::min(s.column_lo[column], lo);
  s.column_hi[column] = std::max(s.column_hi[column], hi);
}

// Four floats, and two doubles, that the compiler keeps in one vector
// register and works on at once.
using four_floats = float __attribute__((vector_size(16)));
using two_doubles = double __attribute__((vector_size(16)));
using two_floats = float __attribute__((vector_size(8)));

// The extremes and sums of a run's values, four at a time: four lanes of
// extremes, and sums in two pairs of lanes (the values at places 0 and 1
// of four, and at 2 and 3), so that no addition waits for another.
struct run_sums {
  four_floats lo{};
  four_floats hi{};
  two_doubles sum[2] = {};
  two_doubles squares[2] = {};

  // Takes the four values at `x`. So written, each extreme is one
  // instruction (a NaN makes the sums NaN too).
  void take(const float* x, double origin_value) {
    const two_doubles origin = {origin_value, origin_value};
    four_floats v;
    std::memcpy(&v, x, sizeof v);
    lo = lo < v ? lo : v;
    hi = hi > v ? hi : v;
    two_floats first;
    two_floats second;
    std::memcpy(&first, x, sizeof first);
    std::memcpy(&second, x + 2, sizeof second);
    const two_doubles low = __builtin_convertvector(first, two_doubles) - origin;
    const two_doubles high = __builtin_convertvector(second, two_doubles) - origin;
    sum[0] += low;
    sum[1] += high;
    squares[0] += low * low;
    squares[1] += high * high;
  }
  // Takes one value into the first lane.
  void take_one(float v, double origin) {
    lo[0] = lo[0] < v ? lo[0] : v;
    hi[0] = hi[0] > v ? hi[0] : v;
    const double shifted = static_cast<double>(v) - origin;
    sum[0][0] += shifted;
    squares[0][0] += shifted * shifted;
  }
  // Starts a run whose first value is `v`.
  void start(float v) {
    lo = four_floats{v, v, v, v};
    hi = lo;
  }
  float least() const { return std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3])); }
  float greatest() const { return std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3])); }
};

// Scans channel `channel` of `table` run by run into `s`, taking every
// value for finite. Returns false when one was not (its sums are then not
// finite either): the channel is to be scanned line by line.
// Out of line: the per-value loop keeps its state in registers.
[[gnu::noinline]] bool scan_runs(const sample_table_record& table, int channel,
                                 const run_list& list, channel_scan& s) {
  const double origin = s.origin;
  run_sums sums;
  std::int32_t start = 0;
  for (std::size_t r = 0; r < list.count; ++r) {
    const column_run run = list.runs[r];
    const float* const x = table.blocks[start / block_lines].rows[channel] + start % block_lines;
    const std::int32_t lines = run.end - start;
    sums.start(x[0]);
    std::int32_t q = 0;
    for (; q + 4 <= lines; q += 4) sums.take(x + q, origin);
    for (; q < lines; ++q) sums.take_one(x[q], origin);
    take_extremes(s, run.column, sums.least(), sums.greatest());
    start = run.end;
  }
  const two_doubles sums_2 = sums.sum[0] + sums.sum[1];
  const two_doubles squares_2 = sums.squares[0] + sums.squares[1];
  const double sum = sums_2[0] + sums_2[1];
  const double squares = squares_2[0] + squares_2[1];
  s.shifted_sum = sum;
  s.shifted_squares = squares;
  s.finite = start;
  return std::isfinite(sum) && std::isfinite(squares);
}

// Scans `lines` values `x` at times `times` on `range` into `s`, a line at
// a time, leaving out values that are not finite.
void scan_lines(const float* x, const float* times, std::int32_t lines, const time_range& range,
                channel_scan& s) {
  const double origin = s.origin;
  for (std::int32_t q = 0; q < lines; ++q) {
    const float v = x[q];
    if (!(std::fabs(v) <= FLT_MAX)) {
      ++s.not_finite;
      continue;
    }
    const double shifted = static_cast<double>(v) - origin;
    s.shifted_sum += shifted;
    s.shifted_squares += shifted * shifted;
    ++s.finite;
    take_extremes(s, column_of(times[q], range, columns_a_second(range)), v, v);
  }
}

// Scans channel `channel` of `table`'s `line_count` lines on `range` into
// `scan`.
void scan_channel(const sample_table_record& table, int channel, std::int32_t line_count,
                  const time_range& range) {
  clear_scan(scan);
  // The first finite value, as the origin of the sums.
  scan.origin = 0;
  for (std::int32_t p = 0; p < line_count; ++p) {
    const float v = sample_at(table, channel, p);
    if (std::fabs(v) <= FLT_MAX) {
      scan.origin = v;
      break;
    }
  }
  if (line_runs.complete && scan_runs(table, channel, line_runs, scan)) return;
  clear_scan(scan);
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    scan_lines(table.blocks[b].rows[channel], table.blocks[b].rows[0],
               lines_in_block(b, line_count), range, scan);
  }
}

// ---- The picture ----------------------------------------------------------

// A channel's values as its file holds them: less `mean`, times `factor`.
struct value_scale {
  double mean = 0;
  double factor = 1;
  double of(float x) const { return (static_cast<double>(x) - mean) * factor; }
};

// A channel's statistics, as its file holds it.
struct channel_statistics {
  double lo = 0;
  double hi = 0;
  double mean = 0;
  double rms = 0;
};

channel_statistics statistics_of(const channel_scan& s, const value_scale& scale) {
  channel_statistics stats;
  if (s.finite == 0) return stats;
  const auto n = static_cast<double>(s.finite);
  stats.lo = scale.of(s.lo);
  stats.hi = scale.of(s.hi);
  if (stats.lo > stats.hi) std::swap(stats.lo, stats.hi);  // a negative factor
  const double origin = s.origin;
  stats.mean = (origin + s.shifted_sum / n - scale.mean) * scale.factor;
  // The mean square about the mean removed, from the sums about the origin.
  const double offset = scale.mean - origin;
  const double square = s.shifted_squares / n - 2 * offset * (s.shifted_sum / n) + offset * offset;
  stats.rms = std::fabs(scale.factor) * std::sqrt(std::max(0.0, square));
  return stats;
}

// The vertical scale of a panel: values from lo at its bottom to hi at its
// top, but for panel_pad pixels.
struct panel_scale {
  double lo = 0;
  double hi = 1;
  double y(double value) const {
    return panel_pad + (hi - value) / (hi - lo) * (plot_panel_height - 2 * panel_pad);
  }
};

// The path through each pixel column's least and greatest value: a
// vertical stroke in each column that holds values, joined to the column
// before unless more than `gap` columns lie between them (no lines there).
std::string data_path(const channel_scan& s, const value_scale& scale, const panel_scale& panel,
                      double gap) {
  std::string path;
  int previous = -1;
  double previous_y = 0;
  for (int c = 0; c < plot_columns; ++c) {
    if (s.column_lo[c] > s.column_hi[c]) continue;  // empty
    double top = panel.y(scale.of(s.column_hi[c]));
    double bottom = panel.y(scale.of(s.column_lo[c]));
    if (top > bottom) std::swap(top, bottom);  // a negative factor
    const bool joined = previous >= 0 && c - previous <= gap;
    // From the end nearer the column before.
    if (joined && std::fabs(previous_y - bottom) < std::fabs(previous_y - top)) {
      std::swap(top, bottom);
    }
    path += joined ? 'L' : 'M';
    path += render_integer(c);
    path += ".5 ";
    append_fixed(path, top, 1);
    // The same tenth of a pixel twice is one point.
    if (std::llround(top * 10) != std::llround(bottom * 10)) {
      path += 'V';
      append_fixed(path, bottom, 1);
    }
    previous = c;
    previous_y = bottom;
  }
  return path;
}

// The horizontal line at `y` across a panel.
std::string across(double y) {
  return "M0 " + fixed_text(y, 2) + "H" + render_integer(plot_columns);
}

// The heading above a panel: channel `channel`, its name and unit; its
// statistics at the right.
std::string panel_heading(int channel, const plot_labels& labels, const channel_scan& s,
                          const channel_statistics& stats, double removed_mean) {
  std::string heading = "channel " + render_integer(channel);
  if (labels.channel_names != nullptr && !labels.channel_names[channel].empty()) {
    heading += ": " + cut_text(labels.channel_names[channel], 40);
  }
  heading += labels.scaled ? ", in G" : ", in the input's unit";
  if (labels.means_removed) heading += ", mean " + short_number(removed_mean) + " removed";
  std::string numbers;
  if (s.finite > 0) {
    numbers = "min " + short_number(stats.lo) + ", max " + short_number(stats.hi) + ", mean " +
              short_number(stats.mean) + ", RMS " + short_number(stats.rms);
  } else {
    numbers = "no values";
  }
  if (s.not_finite > 0) numbers += ", " + render_integer(s.not_finite) + " not finite";
  return "<text class=\"channel\" x=\"0\" y=\"-8\" font-weight=\"bold\">" + xml_text(heading) +
         "</text>\n<text class=\"stats\" x=\"" + render_integer(plot_columns) +
         "\" y=\"-8\" text-anchor=\"end\">" + numbers + "</text>\n";
}

// The value ticks of a panel on `panel`: a grid line and a label each; a
// constant channel's level alone.
std::string value_ticks(const channel_statistics& stats, const panel_scale& panel) {
  std::string text;
  if (stats.lo == stats.hi) {
    const std::string y = fixed_text(panel.y(stats.lo), 2);
    return "<text class=\"level\" x=\"-6\" y=\"" + y + "\" dy=\"4\" text-anchor=\"end\">" +
           short_number(stats.lo) + "</text>\n";
  }
  const axis_ticks ticks = round_ticks(stats.lo, stats.hi, value_ticks_least);
  std::string grid;
  for (std::int64_t k = ticks.first; k <= ticks.last; ++k) {
    const double value = static_cast<double>(k) * ticks.step;
    const std::string y = fixed_text(panel.y(value), 2);
    grid += "M0 " + y + "H" + render_integer(plot_columns);
    text += "<text class=\"y-label\" x=\"-6\" y=\"" + y + "\" dy=\"4\" text-anchor=\"end\">" +
            tick_label(value, ticks.decimals) + "</text>\n";
  }
  if (grid.empty()) return text;
  return "<path class=\"grid\" d=\"" + grid + "\" stroke=\"#e4e4e4\"/>\n" + text;
}

// The x of time `t` in a panel: the pixel columns' edges.
double x_of(double t, const time_range& range) {
  return (t - range.lo) * columns_a_second(range);
}

// The vertical grid lines at the time ticks, through a panel.
std::string time_grid(const axis_ticks& ticks, const time_range& range) {
  std::string grid;
  for (std::int64_t k = ticks.first; k <= ticks.last; ++k) {
    grid += 'M';
    append_fixed(grid, x_of(static_cast<double>(k) * ticks.step, range), 2);
    grid += " 0V";
    grid += render_integer(plot_panel_height);
  }
  if (grid.empty()) return grid;
  return "<path class=\"grid\" d=\"" + grid + "\" stroke=\"#e4e4e4\"/>\n";
}

// The panel of channel `channel`, its top at `top`, from `scan`.
std::string panel_text(int top, int channel, const plot_labels& labels, const value_scale& scale,
                       const axis_ticks& time_ticks, const time_range& range) {
  const channel_statistics stats = statistics_of(scan, scale);
  panel_scale panel{stats.lo, stats.hi};
  if (stats.lo == stats.hi) {
    const double spread = stats.lo == 0 ? 1 : std::fabs(stats.lo) / 2;
    panel = {stats.lo - spread, stats.hi + spread};
  }
  std::string text = "<g class=\"panel\" id=\"channel" + render_integer(channel) +
                     "\" transform=\"translate(" + render_integer(left_margin) + "," +
                     render_integer(top) + ")\">\n";
  text += panel_heading(channel, labels, scan, stats, scale.mean * scale.factor);
  text += "<rect x=\"0\" y=\"0\" width=\"" + render_integer(plot_columns) + "\" height=\"" +
          render_integer(plot_panel_height) + "\" fill=\"#fcfcfc\" stroke=\"#999\"/>\n";
  text += time_grid(time_ticks, range);
  if (scan.finite > 0) {
    text += value_ticks(stats, panel);
    if (panel.lo <= 0 && 0 <= panel.hi) {
      text += "<path class=\"zero\" d=\"" + across(panel.y(0)) + "\" stroke=\"#666\"/>\n";
    }
    const std::string mean_y = fixed_text(panel.y(stats.mean), 2);
    text += "<path class=\"mean\" d=\"M0 " + mean_y + "H" + render_integer(plot_columns) +
            "\" stroke=\"#2a9d5c\" stroke-dasharray=\"6 4\"/>\n<text class=\"mean-label\" x=\"" +
            render_integer(plot_columns + 6) + "\" y=\"" + mean_y +
            "\" dy=\"4\" fill=\"#2a9d5c\">mean</text>\n";
    // Lines further apart than 2.5 times the usual spacing leave a gap.
    const double spacing =
        range.lines > 1 ? static_cast<double>(plot_columns) / static_cast<double>(range.lines - 1)
                        : plot_columns;
    text += "<path class=\"data\" d=\"" +
            data_path(scan, scale, panel, std::max(1.0, 2.5 * spacing)) +
            "\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1\" stroke-linejoin=\"round\" "
            "stroke-linecap=\"round\"/>\n";
  } else {
    text += "<text x=\"" + render_integer(plot_columns / 2) + "\" y=\"" +
            render_integer(plot_panel_height / 2) + "\" text-anchor=\"middle\">no data</text>\n";
  }
  return text + "</g>\n";
}

// The time axis under the last panel, whose bottom is at `top`.
std::string time_axis(int top, const axis_ticks& ticks, const time_range& range) {
  std::string marks;
  std::string text = "<g class=\"time-axis\" transform=\"translate(" + render_integer(left_margin) +
                     "," + render_integer(top) + ")\">\n";
  for (std::int64_t k = ticks.first; k <= ticks.last; ++k) {
    const double t = static_cast<double>(k) * ticks.step;
    const std::string x = fixed_text(x_of(t, range), 2);
    marks += "M" + x + " 0v5";
    text += "<text class=\"x-label\" x=\"" + x + "\" y=\"18\" text-anchor=\"middle\">" +
            tick_label(t, ticks.decimals) + "</text>\n";
  }
  if (!marks.empty()) text += "<path d=\"" + marks + "\" stroke=\"#666\"/>\n";
  text += "<text x=\"" + render_integer(plot_columns / 2) +
          "\" y=\"38\" text-anchor=\"middle\">time in s</text>\n</g>\n";
  return text;
}

// The picture's start: its size, its title and the warnings.
std::string picture_head(int height, const plot_labels& labels) {
  std::string title = labels.input_name + ": " + render_integer(labels.line_count) +
                      (labels.line_count == 1 ? " line" : " lines");
  if (labels.rate > 0) {
    title += ", " + short_number(labels.rate) + " samples/sec";
  } else {
    title += ", sample rate not known";
  }
  if (!labels.warnings.empty()) {
    title += ", " + render_integer(static_cast<std::int64_t>(labels.warnings.size())) +
             (labels.warnings.size() == 1 ? " warning" : " warnings");
  }
  const std::string width = render_integer(picture_width);
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      width + "\" height=\"" + render_integer(height) + "\" viewBox=\"0 0 " + width + " " +
      render_integer(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" +
      xml_text(title) + "</title>\n<rect width=\"" + width + "\" height=\"" +
      render_integer(height) + "\" fill=\"#ffffff\"/>\n<text class=\"title\" x=\"10\" y=\"" +
      render_integer(title_line) + "\" font-size=\"15\" font-weight=\"bold\">" + xml_text(title) +
      "</text>\n";
  int y = title_line + 20;
  const std::size_t listed = std::min(labels.warnings.size(), listed_warnings);
  for (std::size_t k = 0; k < listed; ++k, y += warning_line_height) {
    text += "<text class=\"warning\" x=\"10\" y=\"" + render_integer(y) + "\" fill=\"#b00020\">" +
            xml_text(cut_text("Warning: " + labels.warnings[k], warning_characters)) + "</text>\n";
  }
  if (labels.warnings.size() > listed) {
    text += "<text class=\"warning\" x=\"10\" y=\"" + render_integer(y) + "\" fill=\"#b00020\">" +
            render_integer(static_cast<std::int64_t>(labels.warnings.size() - listed)) +
            " more warnings: see the console</text>\n";
  }
  return text;
}

// The height of the title and warnings above the first panel's heading.
int head_height(const plot_labels& labels) {
  const std::size_t lines = std::min(labels.warnings.size(), listed_warnings + 1);
  return title_line + 12 + static_cast<int>(lines) * warning_line_height;
}

}  // namespace

void form_plot_name(std::string_view prefix) {
  plot_name.assign(std::string(prefix) + ".svg");
}

std::string_view plot_file_name() {
  return plot_name.view();
}

void forget_plot_file() {
  plot_name.assign("");
  written = false;
}

bool plot_file_written() {
  return written;
}

bool write_plot_file(const sample_table_record& table, int total_columns, std::int32_t line_count,
                     const float* means, const float* factors, const plot_labels& labels,
                     const host_file_id& input) {
  output_file& out = plot_file;
  if (!create_output(out, plot_name.view(), input)) return false;
  const time_range range = finite_times(table, line_count);
  find_runs(table, line_count, range);
  const axis_ticks time_ticks =
      range.lines > 0 ? round_ticks(range.lo, range.hi, time_ticks_least) : axis_ticks{};
  const int channels = total_columns - 1;
  const int first_top = head_height(labels) + heading_height;
  const int height = first_top + channels * panel_stride - panel_gap + time_axis_height;
  write_output(out, picture_head(height, labels));
  for (int k = 1; k <= channels; ++k) {
    scan_channel(table, k, line_count, range);
    const value_scale scale{means[k], factors[k]};
    write_output(
        out, panel_text(first_top + (k - 1) * panel_stride, k, labels, scale, time_ticks, range));
  }
  write_output(out, time_axis(first_top + channels * panel_stride - panel_gap, time_ticks, range));
  write_output(out, "</svg>\n");
  written = close_output(out);
  return written;
}

std::string plot_file_failure_text() {
  return output_failure_text(plot_file);
}
