// The shared records themselves.
#include "run_state.h"

#include <algorithm>
#include <new>

bool name_field::assign(std::string_view s) {
  // The array holds name_capacity + 1 characters, so even a full-length name leaves room for the
  // terminator; a longer name returns false before anything is touched.
  if (s.size() > name_capacity) return false;
  std::copy(s.begin(), s.end(), text);
  text[s.size()] = '\0';
  size = s.size();
  return true;
}

float sample_table[table_rows][max_data_lines];
char time_texts[max_data_lines][16];
// Block 0 is the static table and needs no heap, which is why the count starts at 1 and release
// stops there.
sample_block sample_blocks[max_blocks] = {{sample_table, time_texts}};
int sample_block_count = 1;

bool add_sample_block(int rows) {
  if (sample_block_count == max_blocks || rows < 1 || rows > table_rows) return false;
  sample_block block;
  block.rows = new (std::nothrow) sample_row[static_cast<std::size_t>(rows)];
  block.time_texts = new (std::nothrow) time_text[block_lines];
  // Either allocation may fail alone; deleting both (delete[] of null does nothing) leaves no leak
  // and the count unchanged.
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

float scale_factors[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
float channel_means[table_rows];
