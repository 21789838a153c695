// The picture of a run, PREFIX.svg: a panel a channel, stacked over one
// time axis, each drawing the channel as its file holds it (less its mean,
// times its factor) as the least and the greatest value in each pixel
// column, with round-number ticks, its zero and mean lines and its
// statistics; above them the input's name, its lines, its rate and the
// warnings the run gave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform.h"
#include "input/sample_table.h"

// The pixel columns of a panel, and its height in pixels.
inline constexpr int plot_columns = 1000;
inline constexpr int plot_panel_height = 120;

// What the picture says beside the samples.
struct plot_labels {
  std::string input_name;
  std::int32_t line_count = 0;
  double rate = 0;                             // samples per second, 0: not known
  std::vector<std::string> warnings;           // the run's warnings, as the console gave them
  bool scaled = false;                         // the values are in G; else in the input's unit
  bool means_removed = false;                  // the files hold each channel less its mean
  const std::string* channel_names = nullptr;  // max_total_columns names (empty: none), or null
};

// Forms the picture's name: the prefix and ".svg".
void form_plot_name(std::string_view prefix);

// The picture's name, once formed.
std::string_view plot_file_name();

// Forgets the last run's picture: no name, not written.
void forget_plot_file();

// Whether write_plot_file wrote the picture since forget_plot_file.
bool plot_file_written();

// Writes the picture of channels 1 to `total_columns` - 1 of `table`'s
// `line_count` lines, each less means[k] and times factors[k] as its file
// holds it, with `labels`. It never replaces the file `input`. False when
// it could not be created, written or closed.
bool write_plot_file(const sample_table_record& table, int total_columns, std::int32_t line_count,
                     const float* means, const float* factors, const plot_labels& labels,
                     const host_file_id& input);

// "cannot write file run1.svg: No space left on device", after
// write_plot_file failed.
std::string plot_file_failure_text();
