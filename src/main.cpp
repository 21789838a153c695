// The entry point: the console prepared, the arguments answered, then one run.
#include "batch_run.h"
#include "chansep.h"
#include "host/console.h"
#include "host/platform.h"
#include "layout_command.h"
#include "options.h"

int main(int argc, char** argv) {
  setup_console_output();
  int status = 0;
  run_options options;
  if (answer_arguments(host_arguments(argc, argv), options, status)) {
    return end_without_a_run(status);
  }
  if (options.report_layout) return report_file_layout(options);
  if (options.input_names.size() > 1) return run_several_files(options);
  return run_conversion(options);
}
