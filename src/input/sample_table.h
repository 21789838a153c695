// The sample table: the times and the channel values of the data lines,
// written by the input reader, read by the statistics, the data warnings and
// the channel files. Its limits, its blocks, and the part of it that holds
// values.
#pragma once

#include <cstddef>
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

// A table of samples: its blocks, and the part of a static block 0 that
// may hold values other than 0. The run's table, run_samples, has block 0
// in static storage (sample_table), so that a run within the default limit
// takes nothing from the heap; a table of another reader (the layout
// finder, a test) starts empty and takes every block from the heap. The
// blocks taken from the heap are given back when the record ends.
struct sample_table_record {
  sample_block blocks[max_blocks] = {};
  int block_count = 0;
  bool static_block_0 = false;  // block 0 is static storage, never given back
  // The part of a static block 0 written since the last clear: rows below
  // filled_rows, lines below filled_lines. The rest of it is 0.
  int filled_rows = 0;
  std::int32_t filled_lines = 0;

  sample_table_record() = default;
  // A table whose block 0 is `static_block`, static storage of table_rows
  // rows.
  explicit sample_table_record(const sample_block& static_block)
      : blocks{static_block}, block_count(1), static_block_0(true) {}
  sample_table_record(const sample_table_record&) = delete;
  sample_table_record& operator=(const sample_table_record&) = delete;
  ~sample_table_record();
};

// The run's block 0 rows, static storage.
extern float sample_table[table_rows][block_lines];

// The run's table: block 0 is sample_table.
extern sample_table_record run_samples;

// Sets every value of `table` to 0 (only the part written since the last
// clear can be other than 0), and gives back the blocks taken from the
// heap.
void clear_table(sample_table_record& table);

// Records that rows 0 to `rows` - 1 of data lines 0 to `lines` - 1 of
// `table` may now hold values other than 0, for clear_table.
void note_filled(sample_table_record& table, int rows, std::int32_t lines);

// Adds a block to `table` with rows 0 to `rows` - 1 (at most table_rows)
// and time texts, taken from the heap. False, and nothing added, when the
// memory is not there or max_blocks are in place.
bool add_sample_block(sample_table_record& table, int rows);

// Gives back every block of `table` taken from the heap: a static block 0
// alone is left.
void release_added_blocks(sample_table_record& table);

// The blocks that `line_count` lines fill, and the lines of them in block
// `block`.
inline int blocks_holding(std::int32_t line_count) {
  return (line_count + block_lines - 1) / block_lines;
}
inline std::int32_t lines_in_block(int block, std::int32_t line_count) {
  const std::int32_t after = line_count - block * block_lines;
  return after < block_lines ? after : block_lines;
}

// Row `row` of data line `p` of `table`, in whichever block holds it.
inline float sample_at(const sample_table_record& table, int row, std::int32_t p) {
  return table.blocks[p / block_lines].rows[row][p % block_lines];
}

// Data line `p`'s time in `table`, in the block that holds it: row k's
// value is at [k * block_lines].
inline float* line_column(sample_table_record& table, std::int32_t p) {
  return table.blocks[p / block_lines].rows[0] + p % block_lines;
}

// Sets rows `row` to `columns` - 1 of data line `p` of `table`, whose time
// is at `column`, to the line before's values; 0 on line 0.
void fill_from_line_before(const sample_table_record& table, std::size_t row, std::size_t columns,
                           std::int32_t p, float* column);
