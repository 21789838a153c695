// The sample table's storage, its blocks and its cleared extent.
#include "input/sample_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

time_text block_0_time_texts[block_lines];

// The part of block 0 that may hold values other than 0: rows below
// filled_rows, lines below filled_lines. Everything else is 0.
struct table_extent_record {
  int filled_rows = 0;
  std::int32_t filled_lines = 0;
};

table_extent_record table_extent;

}  // namespace

float sample_table[table_rows][block_lines];
sample_block sample_blocks[max_blocks] = {{sample_table, block_0_time_texts}};
int sample_block_count = 1;

// Only the filled part can be other than 0: the rest is static storage that
// was never written, and leaving it alone spares touching up to 68 MB.
void clear_table() {
  release_added_blocks();
  const std::int32_t lines = std::min(table_extent.filled_lines, block_lines);
  for (int row = 0; row < table_extent.filled_rows; ++row) {
    std::memset(sample_table[row], 0, sizeof(float) * static_cast<std::size_t>(lines));
  }
  table_extent = {};
}

void note_filled(int rows, std::int32_t lines) {
  table_extent.filled_rows = std::max(table_extent.filled_rows, std::min(rows, table_rows));
  table_extent.filled_lines = std::max(table_extent.filled_lines, lines);
}

bool add_sample_block(int rows) {
  if (sample_block_count == max_blocks || rows < 1 || rows > table_rows) return false;
  sample_block block;
  block.rows = new (std::nothrow) sample_row[static_cast<std::size_t>(rows)];
  block.time_texts = new (std::nothrow) time_text[block_lines];
  if (block.rows == nullptr || block.time_texts == nullptr) {
    delete[] block.rows;
    delete[] block.time_texts;
    return false;
  }
  sample_blocks[sample_block_count++] = block;
  return true;
}

void release_added_blocks() {
  for (; sample_block_count > 1; --sample_block_count) {
    sample_block& block = sample_blocks[sample_block_count - 1];
    delete[] block.rows;
    delete[] block.time_texts;
    block = {};
  }
}

void fill_from_line_before(std::size_t row, std::size_t columns, std::int32_t p, float* column) {
  for (; row < columns; ++row) {
    column[row * block_lines] = p > 0 ? sample_at(static_cast<int>(row), p - 1) : 0.0f;
  }
}
