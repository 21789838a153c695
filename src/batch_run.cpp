// A batch: a run a file, its console captured into its log, and the
// outcome of each said in a line.
#include "batch_run.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "chansep.h"
#include "host/console.h"
#include "host/name_field.h"
#include "host/platform.h"
#include "number/number_render.h"
#include "output/output_file.h"
#include "output/plot_file.h"
#include "run_status.h"

namespace {

// The text of the first paragraph of `console` that starts with `mark`
// ("Warning:  ", "Error:  "), without the mark; empty when none does.
std::string first_said(const std::string& console, std::string_view mark) {
  const std::size_t at = console.find(mark);
  if (at == std::string::npos) return {};
  const std::size_t start = at + mark.size();
  const std::size_t end = console.find(" \n", start);
  return console.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Writes `text` into log `name`, unless the name leads to the input file
// `input`. False with the reason in `problem` when it cannot.
bool write_log(const std::string& name, std::string_view input, const std::string& text,
               std::string& problem) {
  static char buffer[1 << 16];
  output_file log = output_file_over(buffer, sizeof buffer);
  if (create_output(log, name, host_name_identity(input))) {
    write_output(log, text);
    if (close_output(log)) return true;
  }
  problem = output_failure_text(log);
  return false;
}

// How much an outcome weighs in the batch's status: a file not converted
// outranks an output failure, which outranks a warning.
int weight_of(int status) {
  switch (status) {
    case exit_stopped:
      return 3;
    case exit_output_failed:
      return 2;
    case exit_warned:
      return 1;
    default:
      return 0;
  }
}

// The counts of the batch's outcomes, by status.
struct batch_counts {
  std::int64_t converted = 0;
  std::int64_t warned = 0;
  std::int64_t with_errors = 0;
  std::int64_t failed = 0;
};

// The line that reports file `name`'s run, which ended with `status` and
// said `console`; counts it into `counts`.
std::string outcome_line(const std::string& name, int status, const std::string& console,
                         batch_counts& counts) {
  std::string line = "  " + name + ": ";
  switch (status) {
    case exit_completed:
      ++counts.converted;
      return line + "converted\n";
    case exit_warned:
      ++counts.warned;
      return line + "converted with warnings: " + first_said(console, "Warning:  ") + "\n";
    case exit_output_failed:
      ++counts.with_errors;
      return line + "converted with errors: " + first_said(console, "Error:  ") + "\n";
    default:
      ++counts.failed;
      return line + "failed: " + first_said(console, "Error:  ") + "\n";
  }
}

}  // namespace

int run_several_files(const run_options& options) {
  say(" chansep: " + render_integer(static_cast<std::int64_t>(options.input_names.size())) +
      " files\n");
  batch_counts counts;
  int status = exit_completed;
  for (const std::string& name : options.input_names) {
    run_options one = options;
    one.input_name = name;
    one.input_names = {name};
    one.no_wait = true;
    std::string console;
    capture_console(&console);
    int file_status = run_conversion(one);
    capture_console(nullptr);
    std::string problem;
    const std::string log_name = prefix_for_input(name) + ".log";
    // No log beside a file that is not there.
    const bool input_there = host_name_identity(name).known;
    if (input_there && !write_log(log_name, name, console, problem)) {
      // The run's own failure comes first; a lost log is an output failure.
      const std::string said = "\n\n Error:  its log: " + problem + " \n";
      console += said;
      if (file_status == exit_completed || file_status == exit_warned) {
        file_status = exit_output_failed;
        console = said;
      }
    }
    say(outcome_line(name, file_status, console, counts));
    if (plot_file_written()) say("    picture: " + std::string(plot_file_name()) + "\n");
    if (weight_of(file_status) > weight_of(status)) status = file_status;
  }
  std::string count = " ";
  count.append(render_integer(static_cast<std::int64_t>(options.input_names.size())))
      .append(" files: ")
      .append(render_integer(counts.converted))
      .append(" converted, ")
      .append(render_integer(counts.warned))
      .append(" with warnings, ")
      .append(render_integer(counts.with_errors))
      .append(" with errors, ")
      .append(render_integer(counts.failed))
      .append(" failed\n");
  say(count);
  if (!options.no_wait) {
    say("\n Press any key to exit.");
    wait_for_key();
  }
  if (console_written()) return status;
  say_on_standard_error(console_loss_text());
  return status == exit_stopped ? status : exit_output_failed;
}
