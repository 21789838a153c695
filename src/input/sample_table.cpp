// The sample tables' storage, their blocks and their cleared extent.
#include "input/sample_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Time texts for block 0 of run_samples, kept in static storage like sample_table so that block 0
// takes nothing from the heap.
time_text block_0_time_texts[block_lines];

}  // namespace

float sample_table[table_rows][block_lines];
sample_table_record run_samples(sample_block{sample_table, block_0_time_texts});

sample_table_record::~sample_table_record() {
  release_added_blocks(*this);
}

// Only the filled part can be other than 0: the rest is static storage that
// was never written, and leaving it alone spares touching up to 68 MB.
void clear_table(sample_table_record& table) {
  // Heap blocks are given back rather than zeroed, so only a static block 0 is left to clear.
  release_added_blocks(table);
  if (table.static_block_0) {
    // filled_lines counts every line written, across all blocks, so it is clamped to block 0:
    // 1,500,000 lines clear 1,000,000 values in each filled row.
    const std::int32_t lines = std::min(table.filled_lines, block_lines);
    for (int row = 0; row < table.filled_rows; ++row) {
      std::memset(table.blocks[0].rows[row], 0, sizeof(float) * static_cast<std::size_t>(lines));
    }
  }
  table.filled_rows = 0;
  table.filled_lines = 0;
}

void note_filled(sample_table_record& table, int rows, std::int32_t lines) {
  // Each call only widens the extent, and clamping rows to table_rows keeps clear_table's memset
  // inside sample_table.
  table.filled_rows = std::max(table.filled_rows, std::min(rows, table_rows));
  table.filled_lines = std::max(table.filled_lines, lines);
}

bool add_sample_block(sample_table_record& table, int rows) {
  if (table.block_count == max_blocks || rows < 1 || rows > table_rows) return false;
  sample_block block;
  block.rows = new (std::nothrow) sample_row[static_cast<std::size_t>(rows)];
  block.time_texts = new (std::nothrow) time_text[block_lines];
  // If either allocation fails, both are freed (delete[] of null does nothing), so no half-built
  // block is added.
  if (block.rows == nullptr || block.time_texts == nullptr) {
    delete[] block.rows;
    delete[] block.time_texts;
    return false;
  }
  table.blocks[table.block_count++] = block;
  return true;
}

void release_added_blocks(sample_table_record& table) {
  const int kept = table.static_block_0 ? 1 : 0;
  for (; table.block_count > kept; --table.block_count) {
    sample_block& block = table.blocks[table.block_count - 1];
    delete[] block.rows;
    delete[] block.time_texts;
    // Resetting the freed slot to null pointers means a later release or clear never deletes it
    // twice.
    block = {};
  }
}

void fill_from_line_before(const sample_table_record& table, std::size_t row, std::size_t columns,
                           std::int32_t p, float* column) {
  for (; row < columns; ++row) {
    // Each row is block_lines floats from the next; line p - 1 may lie in the block before, which
    // sample_at finds.
    column[row * block_lines] = p > 0 ? sample_at(table, static_cast<int>(row), p - 1) : 0.0f;
  }
}
