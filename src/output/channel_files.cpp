// The channel files: their names, the time column rendered once, and each
// file written a block of lines at a time.
#include "output/channel_files.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/name_field.h"
#include "host/platform.h"
#include "input/sample_table.h"
#include "number/number_render.h"
#include "number/render_exponent_14.h"
#include "output/output_file.h"

namespace {

// The channel files' names, indexed by channel number (slot 0 unused).
name_field output_names[max_channels + 1];

// The channel file being written, through a 1 MiB buffer; one is open at a
// time.
char channel_buffer[1 << 20];
output_file channel_file = output_file_over(channel_buffer, sizeof channel_buffer);

// A line: the time's 16-byte slot, a space, the value and its overshoot.
constexpr std::size_t max_line = 16 + 1 + exponent_14_room;

// The usual time text, "%14.7e" of a time from 0 up, has 14 bytes: then
// byte 14 of its slot holds the blank after it. Whether every time text of
// block b is so.
constexpr std::size_t usual_time_length = 14;
bool usual_time_texts[max_blocks];

}  // namespace

bool prefix_names_a_folder(std::string_view prefix) {
  return host_folder_part(prefix).size() == prefix.size();
}

std::string prefix_beside(std::string_view prefix, std::string_view input_name) {
  if (host_is_absolute(prefix)) return std::string(prefix);
  return std::string(host_folder_part(input_name)) + std::string(prefix);
}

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
// its time texts, a blank after those of the usual length. Returns whether
// all are of the usual length.
// Out of line, as write_lines, so that the compiler lays out the per-line
// loop alone rather than inside the walk over the blocks.
[[gnu::noinline]] bool render_times(const float* times, time_text* texts, std::int32_t lines) {
  std::int32_t usual = 0;
  for (std::int32_t q = 0; q < lines; ++q) {
    char text[exponent_14_room];
    const auto length = static_cast<std::size_t>(render_exponent_14(text, times[q]) - text);
    text[usual_time_length] = length == usual_time_length ? ' ' : text[usual_time_length];
    std::memcpy(texts[q], text, 15);
    texts[q][15] = static_cast<char>(length);
    usual += static_cast<std::int32_t>(length == usual_time_length);
  }
  return usual == lines;
}

}  // namespace

void render_time_column(sample_table_record& table, std::int32_t line_count) {
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    usual_time_texts[b] = render_times(table.blocks[b].rows[0], table.blocks[b].time_texts,
                                       lines_in_block(b, line_count));
  }
}

namespace {

// Writes `lines` lines of `block` for channel `channel`, less `mean` and
// times `factor`, into `out`; `usual_times`: every time text of the block
// has the usual length, and its blank after it. Out of line: inlined into
// the walk over the blocks, the per-value loop took 3 instructions more a
// value.
template <bool usual_times>
[[gnu::noinline]] void write_lines(output_file& out, const sample_block& block, int channel,
                                   std::int32_t lines, double mean, double factor) {
  const float* const values = block.rows[channel];
  const time_text* const times = block.time_texts;
  // Line q of the block at `c`; returns the end.
  const auto write_line = [values, times, mean, factor](char* c, std::int32_t q) {
    std::memcpy(c, times[q], 16);
    if constexpr (usual_times) {
      c += usual_time_length + 1;  // the value overwrites the slot's last byte
    } else {
      c += times[q][15];
      *c++ = ' ';
    }
    c = render_exponent_14(c, (static_cast<double>(values[q]) - mean) * factor);
    *c++ = '\n';
    return c;
  };
  // Lines go into the buffer a batch at a time, as many as surely fit, so
  // that the loop keeps its write position in a register; two lines a step
  // save the loop's count and test on every other line.
  const auto batch_lines = static_cast<std::int32_t>(out.capacity / max_line);
  for (std::int32_t q = 0; q < lines;) {
    const std::int32_t end = q + std::min(batch_lines, lines - q);
    char* c = reserve_output(out, static_cast<std::size_t>(end - q) * max_line);
    for (; q + 1 < end; q += 2) c = write_line(write_line(c, q), q + 1);
    if (q < end) c = write_line(c, q++);
    commit_output(out, c);
  }
}

}  // namespace

bool write_channel_file(const sample_table_record& table, int channel, std::int32_t line_count,
                        float mean, float factor, const host_file_id& input) {
  output_file& out = channel_file;
  if (!create_output(out, output_names[channel].view(), input)) return false;
  for (int b = 0; b < blocks_holding(line_count); ++b) {
    const auto write = usual_time_texts[b] ? write_lines<true> : write_lines<false>;
    write(out, table.blocks[b], channel, lines_in_block(b, line_count), mean, factor);
  }
  return close_output(out);
}

std::string channel_file_failure_text() {
  return output_failure_text(channel_file);
}
