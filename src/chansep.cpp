// The driver: the thirteen stages of a run in order, each a call into the
// source that owns it; only here is it decided what the user sees and how
// the run ends.
#include "chansep.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "answer_reader.h"
#include "dialogue.h"
#include "finder/layout_report.h"
#include "host/console.h"
#include "host/name_field.h"
#include "input/data_layout.h"
#include "input/data_warnings.h"
#include "input/input_file.h"
#include "input/input_reader.h"
#include "input/sample_table.h"
#include "input/statistics.h"
#include "layout_command.h"
#include "number/number_render.h"
#include "output/channel_files.h"
#include "output/parameter_file.h"
#include "run_status.h"

namespace {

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
  bool layout_found = false;        // found in the file, with these answers
  int found_channels = 0;
  std::int32_t found_header_lines = 0;
  // Multipliers that turn channel k's value (less its mean) into G, indexed
  // by channel number: 1 unless the scale dialogue set them.
  float scale_factors[max_total_columns] = {};
};

// The key wait at the end of every run that reached the dialogue, unless
// the command line said --no-wait.
void end_with_key_wait(const run_settings_record& run_settings) {
  if (run_settings.key_wait) wait_for_key();
}

// Ends the run early: the parameter file, when open, keeps what it holds;
// the key wait keeps a double-clicked window open to show why.
int stop_run(const run_settings_record& run_settings) {
  if (parameter_file_is_open() && !close_parameter_file()) {
    say_error(parameter_file_failure_text());
  }
  close_input(input_file);
  say("\n Press any key to exit.");
  end_with_key_wait(run_settings);
  return exit_stopped;
}

// The input file did not open: the dialogue's line, then why.
bool input_not_opened(const std::string& name, const std::string& reason) {
  say(" Failed to open file: " + name + " \n");
  say("\n Error:  " + reason + " \n");
  return false;
}

// With --layout=auto: file `name` opened, once, and its layout found from
// its start, which stays unread for the run (a pipe can be read only once),
// shown and taken into `run_settings` with the answers it suggests. False
// when the run cannot go on (said on the console); a file that does not
// open is left to the input question to report.
bool take_found_layout(std::string_view name, run_settings_record& run_settings) {
  const layout_for_run found = find_layout_for_run(input_file, name);
  if (!found.found) return !found.stop;
  run_settings.layout = found.layout;
  run_settings.layout_found = true;
  run_settings.found_channels = found.channels;
  run_settings.found_header_lines = found.header_lines;
  if (found.ambiguous) run_settings.warned = true;
  return true;
}

// Stage 3: the input file's name, answered or given on the command line
// in `options`, and the file opened; its layout found first with
// --layout=auto.
bool ask_input_file(const run_options& options, run_settings_record& run_settings) {
  if (options.layout_auto && options.input_given &&
      !take_found_layout(options.input_name, run_settings)) {
    return false;
  }
  say("\n\n The input file must be an ASCII text file. ");
  say("\n\n Enter input filename:\n");
  std::string name = options.input_name;
  if (options.input_given) {
    if (!name_is_usable("input filename", name_capacity, name)) return false;
  } else {
    switch (ask_name("input filename", name_capacity, name)) {
      case name_answer::taken:
        break;
      case name_answer::ended:
        return input_not_opened(name, "the answers ended before the input filename");
      case name_answer::refused:
        return false;
    }
    if (options.layout_auto && !take_found_layout(name, run_settings)) return false;
  }
  // Opened already when its layout was found.
  if (!input_is_open(input_file) && !open_input_file(input_file, name)) {
    return input_not_opened(name, input_open_failure_text(input_file));
  }
  say(" File: " + name + " opened. \n");
  return true;
}

// Creates the parameter file with its input-file record; says why not.
bool create_parameter_file(const run_settings_record& run_settings) {
  if (open_parameter_file(run_settings.prefix.view(), input_file_name(input_file),
                          input_file_identity(input_file)))
    return true;
  say_error(parameter_file_failure_text());
  return false;
}

// Stage 4: the prefix, the output names and the parameter file. When a
// channel file would be the input file, the parameter file waits for the
// column count, which says whether that channel is written.
bool ask_prefix(const run_options& options, run_settings_record& run_settings) {
  say("\n\n Enter output filename prefix: (example:  testdata )\n");
  constexpr const char* what = "output filename prefix";
  std::string prefix;
  switch (ask_name(what, prefix_capacity, prefix)) {
    case name_answer::taken:
      break;
    case name_answer::ended:
      say_error("the answers ended before the output filename prefix");
      return false;
    case name_answer::refused:
      return false;
  }
  if (prefix_names_a_folder(prefix)) {
    say_error("the output filename prefix \"" + quotable_text(prefix) +
              "\" names a folder, not the start of a file name");
    return false;
  }
  // With the input from the command line (a dropped file), the outputs go
  // beside it unless the prefix names a folder.
  if (options.input_given) {
    prefix = prefix_beside(prefix, input_file_name(input_file));
    if (!name_is_usable(what, prefix_capacity, prefix)) return false;
  }
  run_settings.prefix.assign(prefix);
  form_output_names(prefix);
  const std::string par_name = parameter_file_name(prefix);
  if (is_input_file(input_file, par_name)) {
    say_error("the parameter file " + par_name + " would replace the input file");
    return false;
  }
  run_settings.channel_replacing_input =
      channel_file_clashing_with(input_file_identity(input_file), max_total_columns);
  return run_settings.channel_replacing_input != 0 || create_parameter_file(run_settings);
}

// Stage 5: the column count, recorded before it is checked. False when it
// cannot be read or is out of range.
bool ask_columns(run_settings_record& run_settings) {
  say("\n This file assumes that the first column is an index \n and that the second column is "
      "time(sec). \n");
  if (!ask_int("\n\n How many columns of accelerometer data does the file have? \n",
               run_settings.accelerometer_columns)) {
    return false;
  }
  const std::int64_t total = std::int64_t{run_settings.accelerometer_columns} + 1;
  const bool in_range = total >= 2 && total <= max_total_columns;
  const int clash = run_settings.channel_replacing_input;
  if (clash != 0) {
    if (in_range && clash < total) {
      say_error("the channel file " + std::string(channel_file_name(clash)) +
                " would replace the input file");
      return false;
    }
    if (!create_parameter_file(run_settings)) return false;
  }
  write_total_columns(total);
  if (total > max_total_columns) {
    say("\n\n Error:  maximum column limit=17 \n");
    return false;
  }
  if (total < 2) {
    say("\n\n Error:  minimum column limit=2 \n");
    return false;
  }
  run_settings.total_columns = static_cast<std::int32_t>(total);
  return true;
}

// Stage 6: whether to scale, the unit, the format and a factor per channel.
// False when an answer cannot be read.
bool ask_scale_factors(run_settings_record& run_settings) {
  for (float& factor : run_settings.scale_factors) factor = 1.0f;
  if (!ask_int("\n\n Apply a scale factor to the data? \n 1=yes 2=no\n", run_settings.apply_scale))
    return false;
  if (run_settings.apply_scale != 1) return true;
  if (!ask_int("\n\n Select input unit \n1=volts   2=mV \n", run_settings.input_unit) ||
      !ask_int("\n\n Select scale factor format \n1=G/volt   2=mV/G \n",
               run_settings.scale_format)) {
    return false;
  }
  for (int k = 1; k < run_settings.total_columns; ++k) {
    float& factor = run_settings.scale_factors[k];
    if (run_settings.scale_format == 1) {
      if (!ask_real(
              "\n\n Enter the scale factor for channel " + render_integer(k) + " (G/volt):   \n",
              factor)) {
        return false;
      }
      write_scale_factor(k, factor, run_settings.scale_format);
    } else {
      float millivolts_per_g = 1.0f;
      if (!ask_real(
              "\n\n Enter the scale factor for channel " + render_integer(k) + " (mV/G):   \n",
              millivolts_per_g)) {
        return false;
      }
      factor = static_cast<float>(1000.0 / millivolts_per_g);
      write_scale_factor(k, millivolts_per_g, run_settings.scale_format);
    }
    if (run_settings.input_unit == 2) factor = static_cast<float>(factor / 1000.0);
  }
  return true;
}

// Stage 8: the header count, and the header lines echoed into the record.
// False when the answer cannot be read.
bool ask_and_skip_header_lines(run_settings_record& run_settings) {
  if (!ask_int("\n\n Enter the number of header lines to skip. \n", run_settings.header_count))
    return false;
  write_header_count(run_settings.header_count);
  write_opening_rule();
  read_header_lines(input_file, run_settings.header_count, write_header_line);
  write_closing_rule();
  return true;
}

// Stage 9: the data lines, laid out and at most as many as `options` say.
// False when a read error or the memory cut the input short; a warning
// about the data is kept in run_settings.warned.
bool read_data(const run_options& options, run_settings_record& run_settings) {
  const data_layout& layout = run_settings.layout;
  say("\n\n Reading input data......\n");
  const std::string description = layout_description(layout);
  if (run_settings.layout_found) {
    say(" Reading: the layout found: " +
        (description.empty() ? "an index, the time and the channels" : description) + " \n");
  } else if (!description.empty()) {
    say(" Reading: " + description + " \n");
  }
  const data_read_result result = read_data_lines(
      input_file, run_samples, run_settings.total_columns, layout, {options.max_lines});
  const bool read_failed = input_read_failed(input_file);
  close_input(input_file);
  run_settings.line_count = result.line_count;
  say("\n n=" + render_integer(result.line_count) + " lines read.\n");
  write_lines_read(result.line_count);
  if (result.more_than_limit) {
    say("\n Warning:  the file holds more than " + render_integer(options.max_lines) +
        " data lines; the lines after them were not converted (--max-lines=N converts up to N "
        "lines). \n");
  }
  const data_warnings_result warnings = data_warnings(result, layout, input_file_name(input_file));
  say(warnings.text);
  const std::string against_layout =
      run_settings.layout_found
          ? answers_against_layout_text(run_settings.total_columns - 1, run_settings.found_channels,
                                        run_settings.header_count, run_settings.found_header_lines)
          : std::string();
  say(against_layout);
  run_settings.warned =
      run_settings.warned || warnings.warned || result.more_than_limit || !against_layout.empty();
  if (result.out_of_memory) {
    say_error("not enough memory for more than " + render_integer(result.line_count) +
              " lines; the lines after them were not converted");
    return false;
  }
  if (read_failed) {
    say_error(input_read_failure_text(input_file, input_lines_read(input_file)));
    return false;
  }
  return true;
}

// Stage 10: sample rate, its record, the parameter file closed, the means
// into `means`. False when the parameter file failed.
bool report_statistics(const run_settings_record& run_settings, channel_means& means) {
  const std::int32_t n = run_settings.line_count;
  const std::string rate_line = sample_rate_text(compute_sample_rate(run_samples, n));
  say(time_span_text(run_samples, n) + rate_line);
  write_sample_rate(rate_line);
  const bool recorded = close_parameter_file();
  if (!recorded) say_error(parameter_file_failure_text());
  means =
      compute_channel_means(run_samples, run_settings.total_columns, n, run_settings.remove_mean);
  say(channel_means_text(means, run_settings.total_columns, n, run_settings.remove_mean));
  return recorded;
}

// Stage 11: one file per channel, less its mean in `means` and scaled,
// each reported as it is done.
bool write_and_list_channel_files(const run_settings_record& run_settings,
                                  const channel_means& means) {
  say("\n\n Output data files: \n\n");
  render_time_column(run_samples, run_settings.line_count);
  bool all_written = true;
  for (int k = 1; k < run_settings.total_columns; ++k) {
    if (write_channel_file(run_samples, k, run_settings.line_count, means.of[k],
                           run_settings.scale_factors[k], input_file_identity(input_file))) {
      say("\n  " + std::string(channel_file_name(k)) + " ");
    } else {
      say_error(channel_file_failure_text());
      all_written = false;
    }
  }
  return all_written;
}

// Stages 1 to 13; returns the exit status as far as the files go.
int run_stages(const run_options& options) {
  run_settings_record run_settings;  // the answers start at their initial values
  run_settings.key_wait = !options.no_wait;
  run_settings.layout = options.layout;
  // 1. Banner.
  say("\n\n\n chansep, ver 1.1,  September 22, 2004");
  say("\n by the chansep developers");
  say("\n help: chansep --help and " + std::string(readme_name()));
  // 2. An empty sample table.
  clear_table(run_samples);
  // 3. The input file.
  if (!ask_input_file(options, run_settings)) return stop_run(run_settings);
  // 4. The prefix, the output names and the parameter file.
  if (!ask_prefix(options, run_settings)) return stop_run(run_settings);
  // 5. The column count.
  if (!ask_columns(run_settings)) return stop_run(run_settings);
  // 6. The scale factors.
  if (!ask_scale_factors(run_settings)) return stop_run(run_settings);
  // 7. Mean removal.
  if (!ask_int("\n\n Remove mean from each channel? \n 1=yes 2=no\n", run_settings.remove_mean))
    return stop_run(run_settings);
  // 8. The header lines.
  if (!ask_and_skip_header_lines(run_settings)) return stop_run(run_settings);
  // 9. The data lines.
  bool complete = read_data(options, run_settings);
  // 10. Sample rate, the parameter file closed, channel means.
  channel_means means;
  complete = report_statistics(run_settings, means) && complete;
  // 11. The channel files.
  complete = write_and_list_channel_files(run_settings, means) && complete;
  // 12. The parameter file named.
  if (parameter_file_written()) say(parameter_file_announcement());
  // 13. The final message and the key wait.
  if (complete) {
    say("\n\n Program complete. \n Press any key to exit.");
  } else {
    say("\n\n Program ended with errors: some output files are incomplete (see above). \n Press "
        "any key to exit.");
  }
  end_with_key_wait(run_settings);
  if (!complete) return exit_output_failed;
  return run_settings.warned ? exit_warned : exit_completed;
}

}  // namespace

int run_conversion(const run_options& options) {
  const int status = run_stages(options);
  if (console_written()) return status;
  // The console is lost: its own failure can only go to standard error.
  say_on_standard_error(console_loss_text());
  return status == exit_completed || status == exit_warned ? exit_output_failed : status;
}

int end_without_a_run(int status) {
  if (status == exit_stopped && console_closes_at_exit()) {
    say("\n Press any key to exit.");
    wait_for_key();
  }
  return status;
}
