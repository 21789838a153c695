// Sample interval, sample rate and channel means, and their console lines.
#include "input/statistics.h"

#include "input/sample_table.h"
#include "number/number_render.h"

sample_rate_result compute_sample_rate(const sample_table_record& table, std::int32_t line_count) {
  sample_rate_result result;
  if (line_count < 2) return result;
  result.known = true;
  result.interval = (static_cast<double>(sample_at(table, 0, line_count - 1)) -
                     static_cast<double>(sample_at(table, 0, 0))) /
                    static_cast<double>(line_count - 1);
  result.rate = 1.0 / result.interval;
  return result;
}

std::string time_span_text(const sample_table_record& table, std::int32_t line_count) {
  if (line_count < 2) return {};
  return "\n start time = " + render(conversion::fixed, sample_at(table, 0, 0)) +
         " \n end   time = " + render(conversion::fixed, sample_at(table, 0, line_count - 1)) +
         " \n\n";
}

std::string sample_rate_text(const sample_rate_result& rate) {
  if (!rate.known) return "\n Too few data lines to find a sample rate. \n\n";
  return "\n sample rate = " + render(conversion::general_14_4, rate.rate) + " samples/sec \n\n";
}

namespace {

// Adds lines 0 to lines - 1 of rows first to first + width - 1 of `rows`
// to their sums, each in line order. The channels of a group are summed
// side by side, so that their additions overlap instead of each waiting
// for the one before, and their sums stay in registers for the whole
// block (4.5 instructions a value as one loop over all channels, 3.6 in
// groups of eight, callgrind).
template <int width>
void add_rows(const sample_row* rows, int first, std::int32_t lines, double* sums) {
  double group[width];
  for (int j = 0; j < width; ++j) group[j] = sums[first + j];
  const sample_row* const from = rows + first;
  for (std::int32_t q = 0; q < lines; ++q) {
    for (int j = 0; j < width; ++j) group[j] += from[j][q];
  }
  for (int j = 0; j < width; ++j) sums[first + j] = group[j];
}

}  // namespace

channel_means compute_channel_means(const sample_table_record& table, int total_columns,
                                    std::int32_t line_count, std::int32_t remove_mean) {
  channel_means means;
  if (remove_mean != 1 || line_count < 1) return means;
  // A double sum keeps a million values of 0.1 at a mean of 0.1; a float sum
  // would drift by 1 % and leave a false offset in every value.
  double sums[max_total_columns] = {};
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    const sample_row* const rows = table.blocks[b].rows;
    const std::int32_t lines = lines_in_block(b, line_count);
    int k = 1;
    for (; total_columns - k >= 8; k += 8) add_rows<8>(rows, k, lines, sums);
    for (; total_columns - k >= 4; k += 4) add_rows<4>(rows, k, lines, sums);
    for (; k < total_columns; ++k) add_rows<1>(rows, k, lines, sums);
  }
  for (int k = 1; k < total_columns; ++k) {
    means.of[k] = static_cast<float>(sums[k] / line_count);
  }
  return means;
}

std::string channel_means_text(const channel_means& means, int total_columns,
                               std::int32_t line_count, std::int32_t remove_mean) {
  if (remove_mean != 1) return {};
  if (line_count < 1) return "\n No data lines: no channel means. \n";
  std::string text;
  for (int k = 1; k < total_columns; ++k) {
    text += " ch=" + render_integer(k) + "   mean=" + render(conversion::general_9_4, means.of[k]) +
            " \n";
  }
  return text;
}
