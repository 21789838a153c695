// The driver: the thirteen stages of a run in order, each a call into the
// source that owns it; only here is it decided what the user sees and how
// the run ends.
#include "chansep.h"

#include <algorithm>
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
#include "options.h"
#include "output/channel_files.h"
#include "output/parameter_file.h"
#include "output/plot_file.h"
#include "run_answers.h"
#include "run_status.h"

namespace {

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
// when the run cannot go on (said on the console), as when a run that asks
// nothing (--batch) finds no layout: its file is most likely no recording.
// A file that does not open is left to the input question to report.
bool take_found_layout(std::string_view name, run_settings_record& run_settings) {
  const layout_for_run found = find_layout_for_run(input_file, name);
  if (found.stop) return false;
  if (!found.found && run_settings.given.batch && input_is_open(input_file)) {
    say_error("no layout was found in " + std::string(name) +
              ": give its layout options (chansep --inspect " + std::string(name) +
              " says what it sees)");
    return false;
  }
  if (!found.found) return true;
  run_settings.layout = found.layout;
  run_settings.layout_found = true;
  run_settings.found_channels = found.channels;
  run_settings.found_header_lines = found.header_lines;
  std::copy(std::begin(found.channel_names), std::end(found.channel_names),
            std::begin(run_settings.channel_names));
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
    // A name that was not UTF-8 and named no file in either reading: both.
    const std::string readings = host_name_readings();
    return input_not_opened(
        name, input_open_failure_text(input_file) +
                  (readings.empty() ? "" : "; the name is not UTF-8 and was read " + readings));
  }
  say(" File: " + name + " opened. \n");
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

// With --plot, the picture of the channels as their files hold them, named
// in the list of files. False when it could not be written.
bool write_and_list_plot(const run_settings_record& run_settings, const channel_means& means) {
  plot_labels labels;
  labels.input_name = input_file_name(input_file);
  labels.line_count = run_settings.line_count;
  labels.rate = compute_sample_rate(run_samples, run_settings.line_count).rate;
  labels.warnings = warnings_said();
  labels.scaled = run_settings.apply_scale == 1;
  labels.means_removed = run_settings.remove_mean == 1;
  labels.channel_names = run_settings.channel_names;
  if (!write_plot_file(run_samples, run_settings.total_columns, run_settings.line_count, means.of,
                       run_settings.scale_factors, labels, input_file_identity(input_file))) {
    say_error(plot_file_failure_text());
    return false;
  }
  say("\n  " + std::string(plot_file_name()) + " ");
  return true;
}

// Stage 11: one file per channel, less its mean in `means` and scaled,
// each reported as it is done; with --plot, the picture after them.
bool write_and_list_channel_files(const run_options& options,
                                  const run_settings_record& run_settings,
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
  if (options.plot && !write_and_list_plot(run_settings, means)) all_written = false;
  return all_written;
}

// Stages 1 to 13; returns the exit status as far as the files go.
int run_stages(const run_options& options) {
  run_settings_record run_settings;  // the answers start at their initial values
  run_settings.key_wait = !options.no_wait;
  run_settings.layout = options.layout;
  run_settings.given = options.answers;
  // 1. Banner.
  say("\n\n\n chansep, ver 1.1,  September 22, 2004");
  say("\n by the chansep developers");
  say("\n help: chansep --help and " + std::string(readme_name()));
  // 2. An empty sample table.
  clear_table(run_samples);
  forget_warnings_said();
  forget_plot_file();
  // 3. The input file.
  if (!ask_input_file(options, run_settings)) return stop_run(run_settings);
  if (!take_batch_defaults(run_settings)) return stop_run(run_settings);
  // 4. The prefix, the output names and the parameter file.
  if (!ask_prefix(options, run_settings)) return stop_run(run_settings);
  // 5. The column count.
  if (!ask_columns(run_settings)) return stop_run(run_settings);
  // 6. The scale factors.
  if (!ask_scale_factors(run_settings)) return stop_run(run_settings);
  // 7. Mean removal.
  if (!ask_remove_mean(run_settings)) return stop_run(run_settings);
  // 8. The header lines.
  if (!ask_and_skip_header_lines(run_settings)) return stop_run(run_settings);
  // 9. The data lines.
  bool complete = read_data(options, run_settings);
  // 10. Sample rate, the parameter file closed, channel means.
  channel_means means;
  complete = report_statistics(run_settings, means) && complete;
  // 11. The channel files.
  complete = write_and_list_channel_files(options, run_settings, means) && complete;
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
