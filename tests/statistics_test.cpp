/*
 * Tests the statistics of a sample table: the sample rate from the first and last time, and the
 * mean of each channel, each checked as numbers and as exact console text. Each test builds a
 * test_table and fills its rows with fill_row. Row 0 holds the time of each line and row k holds
 * channel k. The number of lines to use is passed apart from the table's room. The last test adds
 * a second block so that both statistics must read lines past the first block.
 */
#include "input/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/input_reader.h"
#include "input/sample_table.h"

namespace {

// A table of the test's own: one block of `rows` rows from the heap.
struct test_table {
  sample_table_record table;
  // Adds one block with `rows` rows; a failed add is recorded as a non-fatal failure and the
  // constructor still returns.
  explicit test_table(int rows) { EXPECT_TRUE(add_sample_block(table, rows)); }
};

// Writes values[p] into line p of row `row`, in the first block only; lines past values.size()
// keep what they held.
void fill_row(sample_table_record& table, int row, const std::vector<float>& values) {
  for (std::size_t p = 0; p < values.size(); ++p) table.blocks[0].rows[row][p] = values[p];
}

// The rate is (n - 1) over the last time minus the first. In the worked example 3 intervals over
// 0.0015 s give 2000 per second. Times from 3 down to 1 over 2 intervals give -1, and equal first
// and last times divide by zero to inf.
TEST(sample_rate, comes_from_the_first_and_last_time) {
  struct rate_case {
    const char* what;
    std::vector<float> times;
    const char* console;
  };
  const rate_case cases[] = {
      {"worked example",
       {0, 0.0005f, 0.001f, 0.0015f},
       "\n start time = 0.000000 \n end   time = 0.001500 \n\n"
       "\n sample rate =           2000 samples/sec \n\n"},
      {"two lines",
       {0, 0.5f},
       "\n start time = 0.000000 \n end   time = 0.500000 \n\n"
       "\n sample rate =              2 samples/sec \n\n"},
      {"decreasing times",
       {3, 2, 1},
       "\n start time = 3.000000 \n end   time = 1.000000 \n\n"
       "\n sample rate =             -1 samples/sec \n\n"},
      {"equal first and last times",
       {1, 5, 1},
       "\n start time = 1.000000 \n end   time = 1.000000 \n\n"
       "\n sample rate =            inf samples/sec \n\n"},
      {"one line", {7}, "\n Too few data lines to find a sample rate. \n\n"},
      {"no lines", {}, "\n Too few data lines to find a sample rate. \n\n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    test_table own(1);
    sample_table_record& table = own.table;
    table.blocks[0].rows[0][0] = 99;  // a time outside the filled lines must not be used
    table.blocks[0].rows[0][1] = 99;
    fill_row(table, 0, t.times);
    const auto n = static_cast<std::int32_t>(t.times.size());
    const sample_rate_result rate = compute_sample_rate(table, n);
    EXPECT_EQ(rate.known, n >= 2);
    // With fewer than two lines the combined text is the too-few message alone, so the time span
    // adds nothing there.
    EXPECT_EQ(time_span_text(table, n) + sample_rate_text(rate), t.console);
    // An unknown rate leaves both values at zero, not anything derived from the planted 99s.
    if (!rate.known) {
      EXPECT_EQ(rate.rate, 0.0);
      EXPECT_EQ(rate.interval, 0.0);
    }
  }
}

// The times are floats, so the span is 0.0015f widened to double, not the decimal 0.0015; exact
// equality holds only for an interval computed from those stored values in double.
TEST(sample_rate, interval_uses_the_stored_single_precision_times) {
  test_table own(1);
  fill_row(own.table, 0, {0, 0.0005f, 0.001f, 0.0015f});
  const sample_rate_result rate = compute_sample_rate(own.table, 4);
  ASSERT_TRUE(rate.known);
  EXPECT_EQ(rate.interval, static_cast<double>(0.0015f) / 3);
  EXPECT_EQ(rate.rate, 1.0 / (static_cast<double>(0.0015f) / 3));
}

// Compared exactly with a float mean: a million additions of 0.1f in float drift away from 0.1f,
// so only a double sum divided by n rounds back to it; the worked example sums to 0.04 over 4
// lines, 0.01.
TEST(channel_means, are_summed_in_double_precision) {
  struct mean_case {
    const char* what;
    std::vector<float> values;
    float mean;
    const char* console;
  };
  const std::vector<float> million(1000000, 0.1f);
  const mean_case cases[] = {
      {"worked example", {0.010f, 0.030f, -0.010f, 0.010f}, 0.01f, " ch=1   mean=     0.01 \n"},
      {"all ones", std::vector<float>(1000, 1.0f), 1.0f, " ch=1   mean=        1 \n"},
      {"seven values of 0.1", std::vector<float>(7, 0.1f), 0.1f, " ch=1   mean=      0.1 \n"},
      {"a million values of 0.1", million, 0.1f, " ch=1   mean=      0.1 \n"},
      {"one line", {-2.5f}, -2.5f, " ch=1   mean=     -2.5 \n"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    test_table own(2);
    fill_row(own.table, 1, t.values);
    const auto n = static_cast<std::int32_t>(t.values.size());
    const channel_means means = compute_channel_means(own.table, 2, n, 1);
    EXPECT_EQ(means.of[1], t.mean);
    EXPECT_EQ(channel_means_text(means, 2, n, 1), t.console);
  }
}

// Every channel count, so that each way channels are grouped is summed:
// channel k holds 1e17 k, k, -1e17 k and 3k, whose sum in line order is 3k
// (k is lost beside 1e17 k) and in any other order may not be.
TEST(channel_means, every_channel_count_sums_each_channel_in_line_order) {
  for (int channels = 1; channels <= 16; ++channels) {
    SCOPED_TRACE("channels: " + std::to_string(channels));
    test_table own(channels + 1);
    for (int k = 1; k <= channels; ++k) {
      const auto f = static_cast<float>(k);
      // For k = 2: 2e17 + 2 rounds back to 2e17 in double, minus 2e17 gives 0, plus 6 gives 6, and
      // 6 / 4 = 1.5 = 0.75 k.
      fill_row(own.table, k, {1e17f * f, f, -1e17f * f, 3 * f});
    }
    const channel_means means = compute_channel_means(own.table, channels + 1, 4, 1);
    for (int k = 1; k <= channels; ++k) {
      EXPECT_EQ(means.of[k], 0.75f * static_cast<float>(k)) << "channel " << k;
    }
  }
}

TEST(channel_means, only_when_asked_and_only_with_data) {
  test_table own(3);
  sample_table_record& table = own.table;
  fill_row(table, 1, {4, 6});
  fill_row(table, 2, {1, 3});
  // A last argument of 2 does not ask for means: they stay zero and no text is written; with 1,
  // channel 1 averages 4 and 6 to 5 and channel 2 averages 1 and 3 to 2.
  const channel_means not_asked = compute_channel_means(table, 3, 2, 2);
  EXPECT_EQ(not_asked.of[1], 0.0f);
  EXPECT_EQ(channel_means_text(not_asked, 3, 2, 2), "");
  const channel_means asked = compute_channel_means(table, 3, 2, 1);
  EXPECT_EQ(channel_means_text(asked, 3, 2, 1),
            " ch=1   mean=        5 \n ch=2   mean=        2 \n");
  // Zero lines with means asked give zero means and a message instead of a line per channel.
  const channel_means no_lines = compute_channel_means(table, 3, 0, 1);
  EXPECT_EQ(no_lines.of[1], 0.0f);
  EXPECT_EQ(channel_means_text(no_lines, 3, 0, 1), "\n No data lines: no channel means. \n");
}

// A run past the first million lines: the rate and the means cover the
// lines of every block, not only the first.
TEST(statistics, cover_every_block_of_a_long_run) {
  test_table own(3);
  sample_table_record& table = own.table;
  // The second block gives room for twice block_lines lines; n takes all of the first and half of
  // the second.
  ASSERT_TRUE(add_sample_block(table, 3));
  const std::int32_t n = block_lines + block_lines / 2;
  sample_row* const first = table.blocks[0].rows;
  sample_row* const second = table.blocks[1].rows;
  first[0][0] = 0;
  for (std::int32_t q = 0; q < block_lines; ++q) {
    first[1][q] = 1;
    first[2][q] = -1;
  }
  for (std::int32_t q = 0; q < block_lines / 2; ++q) {
    second[1][q] = 4;
    second[2][q] = 2;
  }
  // Line n - 1 is the second block's line block_lines / 2 - 1; with the first time 0 and n - 1
  // intervals, the rate is exactly 1.
  second[0][block_lines / 2 - 1] = static_cast<float>(n - 1);
  EXPECT_EQ(compute_sample_rate(table, n).rate, 1.0);
  EXPECT_EQ(time_span_text(table, n),
            "\n start time = 0.000000 \n end   time = 1499999.000000 \n\n");
  // Channel 1: block_lines ones and block_lines / 2 fours average 2; channel 2: block_lines of -1
  // and block_lines / 2 of 2 sum to 0.
  EXPECT_EQ(channel_means_text(compute_channel_means(table, 3, n, 1), 3, n, 1),
            " ch=1   mean=        2 \n ch=2   mean=        0 \n");
  clear_table(table);
  EXPECT_EQ(table.block_count, 0) << "the blocks outlive the table's clearing";
}

}  // namespace
