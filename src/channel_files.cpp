// The channel files: their names, the time column rendered once, and each
// file written a block of lines at a time.
#include "channel_files.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "name_field.h"
#include "number/number_render.h"
#include "number/render_exponent_14.h"
#include "output_file.h"
#include "platform.h"
#include "sample_table.h"

namespace {

// The channel files' names, indexed by channel number (slot 0 unused).
name_field output_names[max_channels + 1];

// The channel file being written, through a 1 MiB buffer; one is open at a
// time.
char channel_buffer[1 << 20];
output_file channel_file = output_file_over(channel_buffer, sizeof channel_buffer);

// A line: the time's 16-byte slot, a space, the value and its overshoot.
constexpr std::size_t max_line = 16 + 1 + exponent_14_room;

}  // namespace

void form_output_names(std::string_view prefix) {
  for (int k = 1; k <= max_channels; ++k) {
    output_names[k].assign(std::string(prefix) + "." + render_integer(k));
  }
}

std::string_view channel_file_name(int channel) {
  return output_names[channel].view();
}

int channel_file_clashing_with(const host_file_id& input, int total_columns) {
  for (int k = 1; k < total_columns; ++k) {
    if (is_same_file(host_name_identity(output_names[k].view()), input)) return k;
  }
  return 0;
}

namespace {

// The time texts of `lines` lines of a block: `times` its times, `texts`
// its time texts.
// Out of line, as write_lines, so that the compiler lays out the per-line
// loop alone rather than inside the walk over the blocks.
[[gnu::noinline]] void render_times(const float* times, time_text* texts, std::int32_t lines) {
  for (std::int32_t q = 0; q < lines; ++q) {
    char text[exponent_14_room];
    const auto length = static_cast<std::size_t>(render_exponent_14(text, times[q]) - text);
    std::memcpy(texts[q], text, 15);
    texts[q][15] = static_cast<char>(length);
  }
}

}  // namespace

void render_time_column(std::int32_t line_count) {
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    render_times(sample_blocks[b].rows[0], sample_blocks[b].time_texts,
                 lines_in_block(b, line_count));
  }
}

namespace {

// Writes `lines` lines of `block` for channel `channel`, less `mean` and
// times `factor`, into `out`. Out of line: inlined into the walk over the
// blocks, the per-value loop took 3 instructions more a value.
[[gnu::noinline]] void write_lines(output_file& out, const sample_block& block, int channel,
                                   std::int32_t lines, double mean, double factor) {
  const float* const values = block.rows[channel];
  const time_text* const times = block.time_texts;
  // Lines go into the buffer a batch at a time, as many as surely fit, so
  // that the loop keeps its write position in a register.
  const auto batch_lines = static_cast<std::int32_t>(out.capacity / max_line);
  for (std::int32_t q = 0; q < lines;) {
    const std::int32_t end = q + std::min(batch_lines, lines - q);
    char* c = reserve_output(out, static_cast<std::size_t>(end - q) * max_line);
    for (; q < end; ++q) {
      std::memcpy(c, times[q], 16);
      c += times[q][15];
      *c++ = ' ';
      c = render_exponent_14(c, (static_cast<double>(values[q]) - mean) * factor);
      *c++ = '\n';
    }
    commit_output(out, c);
  }
}

}  // namespace

bool write_channel_file(int channel, std::int32_t line_count, float mean, float factor,
                        const host_file_id& input) {
  output_file& out = channel_file;
  if (!create_output(out, output_names[channel].view(), input)) return false;
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    write_lines(out, sample_blocks[b], channel, lines_in_block(b, line_count), mean, factor);
  }
  return close_output(out);
}

std::string channel_file_failure_text() {
  return output_failure_text(channel_file);
}
