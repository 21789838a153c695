// The shared records themselves.
#include "run_state.h"

#include <algorithm>

bool name_field::assign(std::string_view s) {
  if (s.size() > name_capacity) return false;
  std::copy(s.begin(), s.end(), text);
  text[s.size()] = '\0';
  size = s.size();
  return true;
}

float sample_table[table_rows][max_data_lines];
float scale_factors[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
float channel_means[table_rows];
