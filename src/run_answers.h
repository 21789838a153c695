// The run's answers: the record of what the dialogue was answered (or the
// command line gave in its place), and the stages that ask the questions
// from the prefix to the header lines. Each stage says on the console why
// it cannot go on and returns false; the driver then stops the run.
#pragma once

#include <cstdint>
#include <string>

#include "host/name_field.h"
#include "input/data_layout.h"
#include "input/sample_table.h"
#include "options.h"

// The answers of the dialogue, as typed (signed 32-bit).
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
  bool key_wait = true;             // the run ends with the key wait (no --no-wait)
  bool warned = false;              // the console gave a warning about the data
  data_layout layout;               // how the data lines are laid out
  given_answers given;              // the answers the command line gives
  bool layout_found = false;        // found in the file, with these answers
  int found_channels = 0;
  std::int32_t found_header_lines = 0;
  std::string channel_names[max_total_columns];  // channel k's name in the layout found, or empty
  // Multipliers that turn channel k's value (less its mean) into G, indexed
  // by channel number: 1 unless the scale dialogue set them.
  float scale_factors[max_total_columns] = {};
};

// With --batch, each question no option answers takes its default: the
// layout's channel count (0 when none was found) and header lines, the
// prefix beside the input, no scaling, the means kept. False, said on the
// console, when no channel count was found: no file is touched then.
bool take_batch_defaults(run_settings_record& run_settings);

// Stage 4: the prefix, the output names and the parameter file. When a
// channel file would be the input file, the parameter file waits for the
// column count, which says whether that channel is written.
bool ask_prefix(const run_options& options, run_settings_record& run_settings);

// Stage 5: the column count, recorded before it is checked. False when it
// cannot be read or is out of range.
bool ask_columns(run_settings_record& run_settings);

// Stage 6: whether to scale, the unit, the format and a factor per channel.
// False when an answer cannot be read.
bool ask_scale_factors(run_settings_record& run_settings);

// Stage 7: whether to remove each channel's mean.
bool ask_remove_mean(run_settings_record& run_settings);

// Stage 8: the header count, and the header lines echoed into the record.
// False when the answer cannot be read.
bool ask_and_skip_header_lines(run_settings_record& run_settings);
