// What is derived from the sample table: sample interval and rate from the
// first and last time, and the channel means.
#pragma once

#include <cstdint>
#include <string>

#include "input/sample_table.h"

// The sample interval and rate of a run's times.
struct sample_rate_result {
  bool known = false;   // at least two lines gave an interval
  double interval = 0;  // seconds between samples, from the first and last time
  double rate = 0;      // samples per second
};

// The interval and rate from the first and last of the `line_count` times
// in `table`; not known, both 0, when fewer than two lines give no
// interval.
sample_rate_result compute_sample_rate(const sample_table_record& table, std::int32_t line_count);

// The console lines of the start and end time of `table`'s `line_count`
// lines (empty without a rate).
std::string time_span_text(const sample_table_record& table, std::int32_t line_count);

// The sample-rate line, or the line that says there are too few data lines.
std::string sample_rate_text(const sample_rate_result& rate);

// Each channel's mean, indexed by channel number; 0 unless computed.
struct channel_means {
  float of[max_total_columns] = {};
};

// Channels 1 to total_columns - 1's means over `table`'s `line_count`
// lines, each summed in double precision in line order, when remove_mean
// is 1 and there is at least one line; 0 otherwise.
channel_means compute_channel_means(const sample_table_record& table, int total_columns,
                                    std::int32_t line_count, std::int32_t remove_mean);

// The console lines of the means (empty when they were not computed).
std::string channel_means_text(const channel_means& means, int total_columns,
                               std::int32_t line_count, std::int32_t remove_mean);
