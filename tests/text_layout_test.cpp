// The layout finder on text alone: random recordings of every layout it
// knows are found as written; header lines that give the rate; the cases a
// file cannot settle, and the limits of what it describes.
#include "finder/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "finder/layout_report.h"
#include "test_support.h"

namespace {

// How a random recording is written, and so what the finder must find.
struct written_layout {
  char delimiter = 0;  // 0: one blank
  bool tab = false;    // with delimiter 0: one tab instead
  // A comma for the decimal point; the random test picks it only when the delimiter is not a
  // comma.
  bool decimal_comma = false;
  bool index = true;
  // seconds writes 0.002 p for line p, milliseconds 4 p, clock a time of day, and none writes no
  // time column but a header line giving 250 Hz.
  enum { seconds, milliseconds, clock, none } time = seconds;
  int channels = 1;
  int free_lines = 0;  // header lines of free text before the names
  bool names = false;  // a header line naming the columns
  bool crlf = false;
  bool quoted = false;  // delimited fields in double quotes
};

// The layout in words for SCOPED_TRACE; the time kind prints as its enum value, 0 for seconds
// through 3 for none.
std::string describe(const written_layout& w) {
  return "delimiter " + std::to_string(int{w.delimiter}) + (w.tab ? " tab" : "") +
         (w.decimal_comma ? " decimal comma" : "") + (w.index ? " index" : " no index") +
         " time kind " + std::to_string(w.time) + " channels " + std::to_string(w.channels) +
         " free lines " + std::to_string(w.free_lines) + (w.names ? " names" : "") +
         (w.crlf ? " crlf" : "") + (w.quoted ? " quoted" : "");
}

std::string number(double value, int decimals, bool comma) {
  std::string text = std::to_string(value);
  const std::size_t point = text.find('.');
  text = text.substr(0, point + 1 + static_cast<std::size_t>(decimals));
  if (comma) text[point] = ',';
  return text;
}

std::string recording(const written_layout& w, int lines, std::mt19937_64& rng) {
  // No delimiter means one blank or, with tab, one tab between fields.
  const char separator = w.delimiter != 0 ? w.delimiter : w.tab ? '\t' : ' ';
  const std::string end = w.crlf ? "\r\n" : "\n";
  const auto field = [&w](const std::string& text) { return w.quoted ? "\"" + text + "\"" : text; };
  std::string text;
  // The header in order: free lines, a rate line only when there is no time column, then the names
  // line if asked; the finder must count each of them as a header line.
  for (int k = 0; k < w.free_lines; ++k) text += "Recorded on the bench rig, run " + end;
  if (w.time == written_layout::none) text += "Sample rate: 250 Hz" + end;
  std::vector<std::string> names;
  if (w.index) names.push_back("Index");
  // Names follow the data's column order: index, time, then ch1 onward; only the milliseconds
  // column names its unit.
  if (w.time == written_layout::milliseconds) names.push_back("time_ms");
  if (w.time == written_layout::seconds || w.time == written_layout::clock) names.push_back("t");
  for (int k = 1; k <= w.channels; ++k) names.push_back("ch" + std::to_string(k));
  if (w.names) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      text += (k > 0 ? std::string(1, separator) : "") + field(names[k]);
    }
    text += end;
  }
  for (int p = 0; p < lines; ++p) {
    std::vector<std::string> fields;
    if (w.index) fields.push_back(std::to_string(p + 1));
    switch (w.time) {
      case written_layout::seconds:
        fields.push_back(number(p * 0.002, 3, w.decimal_comma));
        break;
      case written_layout::milliseconds:
        fields.push_back(std::to_string(p * 4));
        break;
      case written_layout::clock:
        fields.push_back("10:58:" + std::to_string(10 + p / 100) + "." +
                         std::to_string(100 + p % 100).substr(1) + "0");
        break;
      case written_layout::none:
        break;
    }
    for (int k = 0; k < w.channels; ++k) {
      // Values run from -10 to 10 in steps of 0.001.
      const double value = static_cast<double>(rng() % 20001) / 1000.0 - 10.0;
      fields.push_back(number(value, 3, w.decimal_comma));
    }
    for (std::size_t k = 0; k < fields.size(); ++k) {
      text += (k > 0 ? std::string(1, separator) : "") + field(fields[k]);
    }
    text += end;
  }
  return text;
}

// Each trial draws a layout, writes it with 20 to 219 data lines and checks that the finder gives
// exactly one reading matching it field by field.
TEST(layout_finder, finds_random_recordings_as_written) {
  // A fixed seed makes every run check the same 400 layouts.
  std::mt19937_64 rng(20261213);
  // Zero appears twice, so half the trials have no delimiter character and use a blank or a tab.
  const char delimiters[] = {0, 0, ',', ';'};
  for (int trial = 0; trial < 400; ++trial) {
    written_layout w;
    w.delimiter = delimiters[rng() % 4];
    w.tab = w.delimiter == 0 && rng() % 2 == 1;
    w.decimal_comma = w.delimiter != ',' && rng() % 3 == 0;
    w.index = rng() % 2 == 0;
    // Each of the four time kinds, none included, is equally likely.
    w.time = static_cast<decltype(w.time)>(rng() % 4);
    w.channels = 1 + static_cast<int>(rng() % 16);
    // One field a line shows no delimiter, and with a decimal comma reads
    // two ways (a test below).
    if (!w.index && w.time == written_layout::none) {
      w.channels = std::max(w.channels, 2);
    }
    w.free_lines = static_cast<int>(rng() % 3);
    w.names = rng() % 2 == 0;
    w.crlf = rng() % 4 == 0;
    // Quotes only fields that a delimiter character separates.
    w.quoted = w.delimiter != 0 && rng() % 4 == 0;
    const int lines = 20 + static_cast<int>(rng() % 200);
    const std::string text = recording(w, lines, rng);
    SCOPED_TRACE(describe(w) + "\n" + text.substr(0, 400));
    const layout_finding f = find_layout(text, true);
    ASSERT_TRUE(f.found) << f.problem;
    // Exactly one reading: a layout written this way must not read two ways.
    ASSERT_EQ(f.readings.size(), 1u) << f.ambiguity;
    const layout_reading& r = f.readings.front();
    // Each free line, the names line and the rate line written when there is no time column count
    // as header lines.
    EXPECT_EQ(f.header_lines,
              w.free_lines + (w.names ? 1 : 0) + (w.time == written_layout::none ? 1 : 0));
    EXPECT_EQ(f.data_lines, lines);
    EXPECT_EQ(r.layout.delimiter, w.delimiter);
    EXPECT_EQ(r.layout.decimal_comma, w.decimal_comma);
    EXPECT_EQ(r.layout.index, w.index);
    EXPECT_EQ(r.channels, w.channels);
    EXPECT_EQ(r.clock_stamps, w.time == written_layout::clock);
    // Only the milliseconds column is read with a unit; seconds and clock times leave it unnamed.
    EXPECT_EQ(r.layout.unit,
              w.time == written_layout::milliseconds ? time_unit::ms : time_unit::unnamed);
    EXPECT_FALSE(r.layout.relative_time);
    // The rate comes only from the header line written when there is no time column.
    EXPECT_EQ(r.layout.rate, w.time == written_layout::none ? 250 : 0);
    EXPECT_FALSE(r.rate_unknown);
    // Without a names line nothing says time_ms, so the finder must guess milliseconds from the
    // numbers.
    EXPECT_EQ(r.unit_guessed, w.time == written_layout::milliseconds && !w.names);
  }
}

// The same three data lines follow each header. A rate of 0 means the header gave none, and the
// reading's rate is then unknown. Intervals are inverted: dt 0.0001 s gives 10000 Hz and a 50 us
// period gives 20000 Hz.
TEST(layout_finder, takes_the_rate_a_header_line_gives) {
  struct rate_case {
    std::string header;
    double rate;
  };
  const rate_case cases[] = {
      {"Delta_X\t0.001000\t0.001000", 1000},
      {"Sample rate: 2 kHz", 2000},
      {"Sampling interval = 0.5 ms", 2000},
      {"fs=250", 250},
      {"Rate 1000 Hz", 1000},
      {"dt: 0.0001 s", 10000},
      {"Recorded on rig 2 at 10:58", 0},
      {"Delta 5", 0},  // a delta of what, the file does not say
      {"Sample rate: 0 Hz", 0},
      {"Frequency response calibrated 2019", 0},
      {"rate (Hz): 500", 500},
      {"Recorded with the wristband at 40 Hz on the left arm", 40},
      {"40Hz", 40},
      {"Sampling frequency: 2.5 kHz", 2500},
      {"Sample Rate: 40", 40},
      {"Sampling interval 0.025 s", 40},
      {"Sampling period: 50 us", 20000},
      {"fs = 1 MHz", 1e6},
      // Other frequencies and durations are no sample rate.
      {"reference frequency: 159.2 Hz", 0},
      {"Recording period: 10 s", 0},
      {"Low-pass filter at 500 Hz", 0},
      {"Shaker at 80 Hz, then 160 Hz", 0},  // two: which one?
      {"Duration 10 s", 0},
  };
  for (const rate_case& t : cases) {
    SCOPED_TRACE(t.header);
    const layout_finding f = find_layout(t.header + "\n0.5 0.25\n0.75 0.125\n0.25 0.5\n", true);
    ASSERT_TRUE(f.found) << f.problem;
    EXPECT_DOUBLE_EQ(f.header_rate, t.rate);
    const layout_reading& r = f.readings.front();
    EXPECT_EQ(r.rate_unknown, t.rate == 0);
    EXPECT_DOUBLE_EQ(r.layout.rate, t.rate);
  }
}

// The first line that names a sample rate wins over one that names
// another frequency before it, and over a bare number of hertz; a bare one
// counts where it is the header's only one.
TEST(layout_finder, takes_the_rate_from_the_line_that_names_it) {
  // interval is set only when the header gave an interval, as Delta_X 0.000977 does; the rate is
  // then its inverse. line is the header line counted from 1, or 0 when no rate is taken.
  struct header_case {
    std::string header;
    double rate;
    double interval;
    std::int64_t line;
  };
  const header_case cases[] = {
      {"reference frequency: 159.2 Hz\nSample rate: 2000 Hz\n", 2000, 0, 2},
      {"at 40 Hz\nSample rate: 2000 Hz\n", 2000, 0, 2},
      {"Wristband, 40 Hz\nsubject 7\n", 40, 0, 1},
      {"Wristband, 40 Hz\nShaker, 80 Hz\n", 0, 0, 0},
      {"Delta_X\t0.000977\n", 1 / 0.000977, 0.000977, 1},
  };
  for (const header_case& t : cases) {
    SCOPED_TRACE(t.header);
    const layout_finding f = find_layout(t.header + "0.5 0.25\n0.75 0.125\n0.25 0.5\n", true);
    ASSERT_TRUE(f.found) << f.problem;
    EXPECT_EQ(f.header_rate, t.rate);
    EXPECT_EQ(f.header_interval, t.interval);
    EXPECT_EQ(f.header_rate_line, t.line);
  }
}

// A spreadsheet's dates and times at 1 Hz and at 100 Hz are days, counted
// from the first; seconds from 25,000 at 10 Hz are not.
TEST(layout_finder, reads_spreadsheet_dates_as_days) {
  struct dates_case {
    double start;
    double step;
    time_unit unit;
  };
  // Serial day numbers stepping by one second or by 10 ms are read as days; 25000 stepping by 0.1
  // is left unnamed.
  const dates_case cases[] = {
      {43265.5, 1.0 / 86400, time_unit::d},
      {43265.5, 0.01 / 86400, time_unit::d},
      {25000, 0.1, time_unit::unnamed},
  };
  for (const dates_case& t : cases) {
    std::string text = "t,x\n";
    char line[64];
    for (int i = 0; i < 40; ++i) {
      // Each line holds a time and a value of 0.5, 1.5 or 2.5. Ten decimals keep a step of 0.01 s
      // in days, about 1.2e-7, distinct from line to line.
      std::snprintf(line, sizeof line, "%.10f,%d.5\n", t.start + i * t.step, i % 3);
      text += line;
    }
    SCOPED_TRACE(text.substr(0, 80));
    const layout_finding f = find_layout(text, true);
    ASSERT_TRUE(f.found) << f.problem;
    EXPECT_EQ(f.readings.front().layout.unit, t.unit);
    // Days are counted from the first line's time, so only they are relative.
    EXPECT_EQ(f.readings.front().layout.relative_time, t.unit == time_unit::d);
  }
}

// Files that read more than one way get every reading; the rest get one,
// with what is known of them.
TEST(layout_finder, names_every_reading_a_file_allows) {
  struct reading_case {
    const char* what;
    std::string text;
    std::vector<std::string> readings;  // reading_summary of each
    std::string ambiguity;              // a part of it
  };
  // Whole numbers counting by one read as an index or as milliseconds until a names line settles
  // which. Steps of 1000 read as milliseconds or microseconds unless the unit is named. Single
  // digits around a comma read three ways.
  const reading_case cases[] = {
      {"whole numbers counting by one, then values",
       "0 0.5\n1 0.25\n2 0.75\n3 0.5\n4 0.125\n",
       {"the time in milliseconds and 1 channel", "an index and 1 channel, no time field"},
       "column 1 counts up by one"},
      {"the same, the column named an index",
       "n 0.5\n0 0.5\n1 0.25\n2 0.75\n3 0.5\n4 0.125\n",
       {"an index and 1 channel, no time field"},
       ""},
      {"the same, the column named a time",
       "t 0.5\n0 0.5\n1 0.25\n2 0.75\n3 0.5\n4 0.125\n",
       {"the time in milliseconds and 1 channel"},
       ""},
      {"whole-number times stepping by 1000 with no unit named",
       "0 0.5\n1000 0.25\n2000 0.75\n3000 0.5\n",
       {"the time in milliseconds and 1 channel", "the time in microseconds and 1 channel"},
       "step by 1000 on average: milliseconds, or microseconds"},
      {"microseconds named in the ANSI code page",
       "Time [\xB5s];x\n0;0.5\n1000;0.25\n2000;0.75\n",
       {"the time in microseconds and 1 channel"},
       ""},
      {"whole numbers too far apart for any clock's steps",
       "0 0.5\n1e300 0.25\n2e300 0.75\n",
       {"the time in milliseconds and 1 channel"},
       ""},
      {"stepping by 10: milliseconds",
       "0 0.5\n10 0.25\n20 0.75\n30 0.5\n",
       {"the time in milliseconds and 1 channel"},
       ""},
      {"commas in lines of two digits",
       "0,5\n1,5\n2,5\n3,5\n",
       {"the time in milliseconds and 1 channel", "an index and 1 channel, no time field",
        "1 channel, no time field"},
       "a comma may separate two fields or mark the decimals"},
      {"one data line: the layout a run takes unless told",
       "1 0.0 0.5 0.25\n",
       {"an index, the time in seconds and 2 channels"},
       ""},
      {"stamps in milliseconds since 1970",
       "1698317880000 0.5\n1698317880002 0.25\n",
       {"the time in milliseconds, counted from the first line's and 1 channel"},
       ""},
      {"stamps in nanoseconds",
       "1698317880000000000,0.5\n1698317880000100000,0.25\n",
       {"the time in nanoseconds, counted from the first line's and 1 channel"},
       ""},
      {"a clock and the seconds since the start",
       "2023-10-26 10:58:00,0.000,1\n2023-10-26 10:58:00,0.010,2\n2023-10-26 10:58:00,0.020,3\n",
       {"an index, the time in seconds and 1 channel"},
       ""},
      {"channels named in a compound unit, no time",
       "Acceleration x (m/s^2),Acceleration y (m/s^2)\n0.5,0.25\n0.25,0.5\n0.75,0.125\n",
       {"2 channels, no time field"},
       ""},
      {"more than 16 columns of numbers",
       "1 0.0 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8\n2 0.1 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8\n",
       {"an index, the time in seconds and 16 channels"},
       ""},
  };
  for (const reading_case& t : cases) {
    SCOPED_TRACE(t.what);
    const layout_finding f = find_layout(t.text, true);
    ASSERT_TRUE(f.found) << f.problem;
    std::vector<std::string> readings;
    for (const layout_reading& r : f.readings) {
      // Fallback readings are left out, so only the readings the file allows are compared.
      if (!r.fallback) readings.push_back(reading_summary(r));
    }
    EXPECT_EQ(readings, t.readings);
    // An empty expected ambiguity is found at byte 0 of any text, so for those cases only the
    // readings are checked.
    EXPECT_TRUE(contains(f.ambiguity, t.ambiguity));
  }
}

// A time after the first two columns cannot be read as the time; the
// channels would hold it, so no reading is offered.
// A time in a later column is read by picking it and the channels after it
// with --columns; one after the channels cannot be.
TEST(layout_finder, picks_a_later_time_with_the_channels_after_it) {
  // Column 3 holds large whole-number stamps; the reading takes it as the time with columns 4 and
  // 5 as channels and drops the first two.
  const layout_finding f = find_layout(
      "33,Jogging,49105962326000,-0.69,12.68\n33,Jogging,49106062269000,5.01,11.26\n"
      "33,Jogging,49106112167000,4.90,10.88\n",
      true);
  ASSERT_TRUE(f.found) << f.problem;
  EXPECT_EQ(columns_text(f.readings.front().layout), "3-5");
  EXPECT_EQ(f.readings.front().channels, 2);
}

// In both texts column 3 is the time: once as seconds under a names line, once as clock stamps. No
// reading is found, and the problem says why.
TEST(layout_finder, offers_no_reading_with_the_time_after_the_channels) {
  const std::string texts[] = {
      "x,y,time\n0.5,0.25,0.000\n0.25,0.5,0.001\n0.75,0.125,0.002\n",
      "0.5,0.25,10:58:00.000\n0.25,0.5,10:58:00.010\n0.75,0.125,10:58:00.020\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const layout_finding f = find_layout(text, true);
    EXPECT_FALSE(f.found);
    EXPECT_TRUE(contains(f.problem,
                         "column 3 looks like the time, but chansep reads the channels after the "
                         "time only"));
  }
}

TEST(layout_finder, describes_columns_it_does_not_convert) {
  // A column of words between channels is skipped rather than ending the channels.
  const layout_finding f =
      find_layout("t;x;state;y\n0.0;0.5;ok;0.25\n0.1;0.25;ok;0.5\n0.2;0.75;moving;0.125\n", true);
  ASSERT_TRUE(f.found) << f.problem;
  const layout_reading& r = f.readings.front();
  // The words between the channels are not read (--columns=1-2,4).
  EXPECT_EQ(r.roles, (std::vector<column_role>{column_role::time, column_role::channel,
                                               column_role::skipped, column_role::channel}));
  EXPECT_EQ(columns_text(r.layout), "1-2,4");
  EXPECT_EQ(f.names_line, "t;x;state;y");
  // columns is indexed from 0, so columns[2] is the third column, state.
  EXPECT_EQ(f.columns[2].name, "state");
}

// Twice layout_sample_lines whole lines and a cut last line: with false, the finder stops after
// its sample and reports that it did not see the whole file.
TEST(layout_finder, looks_only_at_the_lines_of_its_sample) {
  std::string text;
  for (int p = 0; p < 2 * layout_sample_lines; ++p) {
    text += std::to_string(p + 1) + " " + std::to_string(p) + ".5 0.25\n";
  }
  text += "1 2 3";  // cut: no line feed
  const layout_finding f = find_layout(text, false);
  ASSERT_TRUE(f.found) << f.problem;
  EXPECT_EQ(f.lines_looked_at, layout_sample_lines);
  EXPECT_FALSE(f.whole_file);
  // An empty text is not found and gets its own problem.
  EXPECT_EQ(find_layout("", true).problem, "the file is empty");
  EXPECT_FALSE(find_layout("1 2", false).found);  // no whole line
}

}  // namespace
