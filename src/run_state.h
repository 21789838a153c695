// The records that several stages of a run share, sized for the largest
// case: the limits, the sample table, the scale factors and the channel
// means. Every other record lives in the one source that uses it.
#pragma once

#include <cstddef>
#include <string_view>

// Limits of the fixed records.
inline constexpr int max_data_lines = 1000000;
inline constexpr int table_rows = 18;
inline constexpr int max_total_columns = 17;
inline constexpr int max_channels = 16;
inline constexpr std::size_t name_capacity = 259;  // characters of a file name
// Characters of the output prefix: with ".16", a name.
inline constexpr std::size_t prefix_capacity = 255;

// A file name of at most name_capacity characters held in place.
struct name_field {
  char text[name_capacity + 1] = {};
  std::size_t size = 0;

  // Replaces the content; false (content unchanged) when `s` is too long.
  bool assign(std::string_view s);
  std::string_view view() const { return {text, size}; }
};

// Row 0 holds the times, row k channel k; column p is data line p.
// Written by the input reader, read by the statistics and the channel files.
extern float sample_table[table_rows][max_data_lines];

// Multipliers that turn channel k's value (less its mean) into G, indexed by
// channel number; set to 1.0 and then scaled by the driver's dialogue, read
// by the channel files.
extern float scale_factors[20];

// Channel means indexed by channel number; 0 unless mean removal was chosen.
// Written by the statistics, read by the channel files.
extern float channel_means[table_rows];
