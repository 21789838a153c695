// The records shared by the stages of a run. Every piece of process-wide
// state lives here, sized for the largest case, and lasts for the whole run;
// each record's comment names the source that owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output_file.h"
#include "platform.h"

// Limits of the fixed records.
inline constexpr int max_data_lines = 1000000;
inline constexpr int table_rows = 18;
inline constexpr int max_total_columns = 17;
inline constexpr int max_channels = 16;
inline constexpr std::size_t name_capacity = 259;  // characters of a file name
// Characters of the output prefix: with ".16", a name.
inline constexpr std::size_t prefix_capacity = 255;
inline constexpr std::size_t max_line_bytes = std::size_t{16}
                                              << 20;  // an input line, line end included

// A file name of at most name_capacity characters held in place.
struct name_field {
  char text[name_capacity + 1] = {};
  std::size_t size = 0;

  // Replaces the content; false (content unchanged) when `s` is too long.
  bool assign(std::string_view s);
  std::string_view view() const { return {text, size}; }
};

// The answers of the dialogue, as typed (signed 32-bit). Owner: the driver.
struct run_settings_record {
  name_field prefix;
  std::int32_t accelerometer_columns = 0;  // the answer to the column question
  std::int32_t total_columns = 0;   // that answer plus one for the time, once accepted (2 to 17)
  std::int32_t apply_scale = 0;     // 1 means scale the channels
  std::int32_t input_unit = 0;      // 2 means the input is in millivolts, else volts
  std::int32_t scale_format = 0;    // 1 means factors in G per volt, else mV per G
  std::int32_t remove_mean = 0;     // 1 means remove each channel's mean
  std::int32_t header_count = 0;    // header lines to skip
  std::int32_t line_count = 0;      // data lines read
  int channel_replacing_input = 0;  // the first channel whose file is the input file, or 0
};

extern run_settings_record run_settings;

// Multipliers that turn channel k's value (less its mean) into G, indexed by
// channel number; 1.0 unless scaled. Owner: the driver.
extern float scale_factors[20];

// Row 0 holds the times, row k channel k; column p is data line p.
// Owner: the input reader.
extern float sample_table[table_rows][max_data_lines];

// The part of the sample table that may hold non-zero values: rows below
// filled_rows, columns below filled_lines. Everything else is 0.
struct table_extent_record {
  int filled_rows = 0;
  std::int32_t filled_lines = 0;
};

extern table_extent_record table_extent;

// "%14.7e" of each time, rendered once for all the channel files: the text
// from byte 0, its length in byte 15. Owner: the channel files.
extern char time_text[max_data_lines][16];

// Channel means indexed by channel number; 0 unless mean removal was chosen.
// Owner: the statistics.
extern float channel_means[table_rows];

extern double sample_interval;  // seconds between samples; owner: the statistics
extern double sample_rate;      // samples per second; owner: the statistics

// The channel files' names, indexed by channel number (slot 0 unused).
// Owner: the channel files.
extern name_field output_names[max_channels + 1];

// How writing the console text went. Owner: the console.
struct console_record {
  int error = 0;  // the C library's error code of the first failed write, 0 if none
};

extern console_record console_output;

// Characters taken from standard input but not yet consumed by an answer.
// Owner: the answer reader.
struct answer_input_record {
  std::string pending;
  std::size_t start = 0;
};

extern answer_input_record answer_input;

// The input file, its name and its read buffers. Owner: the input reader.
struct input_file_record {
  host_file file;
  name_field name;
  bool is_open = false;
  char* buffer = nullptr;  // holds one whole line; grows for longer ones, to max_line_bytes
  std::size_t capacity = 0;
  std::size_t begin = 0;               // first unread byte
  std::size_t end = 0;                 // one past the last byte read from the file
  bool at_end = false;                 // the file has no more bytes
  bool failed = false;                 // a read error ended reading
  bool line_too_long = false;          // a line longer than max_line_bytes ended reading
  int error = 0;                       // the host's error code of a failed open or read
  std::int64_t lines_read = 0;         // header and data lines read, blank ones included
  std::int32_t short_lines = 0;        // data lines with fewer fields than asked for
  std::size_t fullest_short_line = 0;  // the most fields one of those had
  host_file_id identity;               // which file it is, kept once it is closed
};

extern input_file_record input_file;

// The parameter file, open from the prefix question to the statistics.
// Owner: the parameter file.
extern output_file parameter_file;

// The channel file being written, through a 1 MiB buffer; one is open at a
// time. Owner: the channel files.
extern output_file channel_file;

// Puts the dialogue's records back to their initial values, so that a run
// starts the same whatever ran before it in this process. Files must be closed.
void reset_run_state();
