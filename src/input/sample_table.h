// The sample table: the times and the channel values of the data lines,
// written by the input reader, read by the statistics, the data warnings and
// the channel files. Its limits, its blocks, and the part of it that holds
// values.
#pragma once

#include <cstdint>

// Channels a data line can hold, and the columns converted from it: the
// time and the channels.
inline constexpr int max_channels = 16;
inline constexpr int max_total_columns = max_channels + 1;
// Row 0 of the table holds the times, row k channel k.
inline constexpr int table_rows = max_total_columns;

// The data lines a run converts unless told otherwise, and the most it can
// be told to.
inline constexpr std::int32_t default_line_limit = 1000000;
inline constexpr std::int32_t max_line_limit = 100000000;

// Lines a block of the table holds. Block 0 is static storage, so that a run
// within the default limit takes nothing from the heap.
inline constexpr std::int32_t block_lines = default_line_limit;
inline constexpr int max_blocks = max_line_limit / block_lines;

using sample_row = float[block_lines];
// "%14.7e" of a line's time, rendered once for all the channel files: the
// text from byte 0, its length in byte 15.
using time_text = char[16];

// Block b holds data lines b * block_lines to (b + 1) * block_lines - 1:
// rows[k][q] is row k of its line q, time_texts[q] that line's time text.
struct sample_block {
  sample_row* rows = nullptr;
  time_text* time_texts = nullptr;
};

// Block 0's rows, static storage.
extern float sample_table[table_rows][block_lines];

// Blocks 0 to sample_block_count - 1; block 0 is there from the start.
extern sample_block sample_blocks[max_blocks];
extern int sample_block_count;

// Sets every value of the table to 0 (only the part written since the last
// clear can be other than 0), and gives back the blocks added to it.
void clear_table();

// Records that rows 0 to `rows` - 1 of data lines 0 to `lines` - 1 may now
// hold values other than 0, for clear_table.
void note_filled(int rows, std::int32_t lines);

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

// Data line `p`'s time in the table, in the block that holds it: row k's
// value is at [k * block_lines].
inline float* line_column(std::int32_t p) {
  return sample_blocks[p / block_lines].rows[0] + p % block_lines;
}

// Sets rows `row` to `columns` - 1 of data line `p`, whose time is at
// `column`, to the line before's values; 0 on line 0.
void fill_from_line_before(std::size_t row, std::size_t columns, std::int32_t p, float* column);
