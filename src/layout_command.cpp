// chansep --inspect FILE: the layout found, in words, on the console.
#include "layout_command.h"

#include <string>

#include "finder/layout_finder.h"
#include "finder/layout_report.h"
#include "host/console.h"
#include "run_status.h"

int report_file_layout(const run_options& options) {
  const file_layout found = find_file_layout(options.input_name);
  say(layout_report_text(options.input_name, found));
  if (!console_written()) {
    say_on_standard_error(console_loss_text());
    return exit_output_failed;
  }
  return found.readings.empty() ? exit_stopped : exit_completed;
}
