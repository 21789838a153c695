// The channel files, prefix.1 to prefix.16: on each line the time and the
// channel's value less its mean, times its scale factor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/platform.h"
#include "input/sample_table.h"

// Whether `prefix` names a folder (it ends in a folder separator), not the
// start of a file name.
bool prefix_names_a_folder(std::string_view prefix);

// `prefix` as the outputs of an input named on the command line (a dropped
// file) take it: from the folder of `input_name`, folders and all, unless it
// is absolute.
std::string prefix_beside(std::string_view prefix, std::string_view input_name);

// Forms the sixteen channel file names: the prefix and ".1" to ".16".
void form_output_names(std::string_view prefix);

// The name of channel `channel`'s file (1 to 16), once formed.
std::string_view channel_file_name(int channel);

// The first channel, from 1 to total_columns - 1, whose file would be the
// file `input` (by identity); 0 when there is none.
int channel_file_clashing_with(const host_file_id& input, int total_columns);

// Renders the time column of `table`'s `line_count` lines into its time
// texts, once for all channel files.
void render_time_column(sample_table_record& table, std::int32_t line_count);

// Writes channel file `channel` with `line_count` lines of `table`: the
// time and the channel's value less `mean`, times `factor`;
// render_time_column must have run on the table. It never replaces the file
// `input`. False when it could not be created, written or closed.
bool write_channel_file(const sample_table_record& table, int channel, std::int32_t line_count,
                        float mean, float factor, const host_file_id& input);

// "cannot write file run1.3: No space left on device", after
// write_channel_file failed.
std::string channel_file_failure_text();
