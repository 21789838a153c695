// The records that several stages of a run share, sized for the largest
// case: the limits, the sample table, the scale factors and the channel
// means. Every other record lives in the one source that uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Limits of the fixed records.
inline constexpr int max_data_lines = 1000000;    // the data lines a run converts unless told
inline constexpr int max_line_limit = 100000000;  // the most it can be told to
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
// A run told to convert more lines than max_data_lines keeps the further
// lines in blocks added as they come (below); this is block 0.
extern float sample_table[table_rows][max_data_lines];

// "%14.7e" of block 0's times, rendered once for all the channel files:
// the text from byte 0, its length in byte 15.
extern char time_texts[max_data_lines][16];

// Lines a block of the table holds, and the most blocks a run can have.
inline constexpr std::int32_t block_lines = max_data_lines;
inline constexpr int max_blocks = max_line_limit / block_lines;

using sample_row = float[block_lines];
using time_text = char[16];

// Block b holds data lines b * block_lines to (b + 1) * block_lines - 1:
// rows[k][q] is row k of its line q, time_texts[q] that line's time text.
struct sample_block {
  sample_row* rows = nullptr;
  time_text* time_texts = nullptr;
};

// Blocks 0 to sample_block_count - 1; block 0 is sample_table and
// time_texts, there from the start.
extern sample_block sample_blocks[max_blocks];
extern int sample_block_count;

// Adds a block with rows 0 to `rows` - 1 (at most table_rows) and time
// texts, taken from the heap. False, and nothing added, when the memory is
// not there or max_blocks are in place.
bool add_sample_block(int rows);

// Gives back every block added: block 0 alone is left.
void release_added_blocks();

// The blocks that `line_count` lines fill, and the lines of them in block
// `block`.
inline int blocks_holding(std::int32_t line_count) {
  return (line_count + block_lines - 1) / block_lines;
}
inline std::int32_t lines_in_block(int block, std::int32_t line_count) {
  const std::int32_t after = line_count - block * block_lines;
  return after < block_lines ? after : block_lines;
}

// Row `row` of data line `p`, in whichever block holds it.
inline float sample_at(int row, std::int32_t p) {
  return sample_blocks[p / block_lines].rows[row][p % block_lines];
}

// Multipliers that turn channel k's value (less its mean) into G, indexed by
// channel number; set to 1.0 and then scaled by the driver's dialogue, read
// by the channel files.
extern float scale_factors[20];

// Channel means indexed by channel number; 0 unless mean removal was chosen.
// Written by the statistics, read by the channel files.
extern float channel_means[table_rows];
