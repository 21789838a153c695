// The parameter file's records, written through its output_file record.
#include "output/parameter_file.h"

#include "number/number_render.h"
#include "output/output_file.h"

namespace {

// The parameter file, open from the prefix question to the statistics.
char parameter_buffer[1 << 16];
// Every function below writes through this one record, so the records appear in the order the
// calls are made, and open_parameter_file must come before any of them.
output_file parameter_file = output_file_over(parameter_buffer, sizeof parameter_buffer);

}  // namespace

// "run1" gives "run1.par"; an empty prefix gives ".par".
std::string parameter_file_name(std::string_view prefix) {
  return std::string(prefix) + ".par";
}

bool open_parameter_file(std::string_view prefix, std::string_view input_name,
                         const host_file_id& input) {
  // When creation fails, nothing is written and the reason is left for
  // parameter_file_failure_text.
  if (!create_output(parameter_file, parameter_file_name(prefix), input)) return false;
  write_output(parameter_file, "\n Input file = ");
  write_output(parameter_file, input_name);
  write_output(parameter_file, " \n");
  return true;
}

void write_total_columns(std::int64_t total_columns) {
  write_output(parameter_file, "\n Total columns = " + render_integer(total_columns));
}

void write_scale_factor(std::int32_t channel, float value, std::int32_t scale_format) {
  // Only scale_format 1 is labelled G/volt; every other value, including 0, gets mV/G.
  write_output(parameter_file, "\n Scale factor for channel " + render_integer(channel) + " = " +
                                   render(conversion::general_14_7, value) +
                                   (scale_format == 1 ? " (G/volt)" : " (mV/G)"));
}

void write_header_count(std::int32_t header_count) {
  write_output(parameter_file, "\n\n Skip " + render_integer(header_count) + " header lines");
}

void write_opening_rule() {
  write_output(parameter_file, "\n\n\n___________________________\n\n");
}

// The index, text and trailing space go out in three writes, so `text` is written as given,
// without being copied into a joined string first.
void write_header_line(std::int32_t index, std::string_view text) {
  write_output(parameter_file, "\n " + render_integer(index) + ". ");
  write_output(parameter_file, text);
  write_output(parameter_file, " ");
}

void write_closing_rule() {
  write_output(parameter_file, "\n\n___________________________\n\n");
}

void write_lines_read(std::int32_t line_count) {
  write_output(parameter_file, "\n n=" + render_integer(line_count) + " lines read\n");
}

void write_sample_rate(std::string_view sample_rate_line) {
  write_output(parameter_file, sample_rate_line);
}

bool parameter_file_is_open() {
  return parameter_file.is_open;
}

bool close_parameter_file() {
  return close_output(parameter_file);
}

bool parameter_file_written() {
  // Reads the error field left by the writes and the close; 0 means none was recorded.
  return parameter_file.error == 0;
}

std::string parameter_file_failure_text() {
  return output_failure_text(parameter_file);
}

std::string parameter_file_announcement() {
  // Takes the name from parameter_file's own record rather than rebuilding it from a prefix.
  return "\n\n Input parameters written to file:\n\n " + parameter_file.name + " ";
}
