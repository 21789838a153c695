// The layout found, in words, on the console: for chansep --inspect FILE
// and for a run with --layout=auto.
#include "layout_command.h"

#include <string>
#include <string_view>

#include "dialogue.h"
#include "finder/layout_finder.h"
#include "finder/layout_report.h"
#include "host/console.h"
#include "host/platform.h"
#include "run_status.h"

int report_file_layout(const run_options& options) {
  const file_layout found = find_file_layout(options.input_name);
  say(layout_report_text(options.input_name, found));
  if (!console_written()) {
    say_on_standard_error(console_loss_text());
    return exit_output_failed;
  }
  const bool offered = !found.readings.empty() && name_beyond_limits(options.input_name).empty();
  return offered ? exit_completed : exit_stopped;
}

namespace {

// The names the finding's columns give the channels of `reading` into
// `taken`; none when the reading splits its fields otherwise than the
// finding (its roles then describe other columns).
void take_channel_names(const layout_finding& finding, const layout_reading& reading,
                        layout_for_run& taken) {
  if (reading.layout.delimiter != finding.delimiter ||
      reading.layout.decimal_comma != finding.decimal_comma) {
    return;
  }
  int channel = 0;
  for (std::size_t k = 0; k < reading.roles.size() && k < finding.columns.size(); ++k) {
    if (reading.roles[k] != column_role::channel) continue;
    if (++channel >= max_total_columns) return;
    taken.channel_names[channel] = finding.columns[k].name;
  }
}

}  // namespace

layout_for_run find_layout_for_run(input_file_record& in, std::string_view name) {
  layout_for_run taken;
  if (host_is_device_name(name) || !open_input_file(in, name)) return taken;
  const file_layout found = find_input_layout(in);
  say(auto_layout_text(name, found));
  // Converted in the plain layout, such a file would give zeros alone.
  if (found.no_text) {
    say_error(std::string(name) + " is no text chansep reads: " + found.problem);
    taken.stop = true;
    return taken;
  }
  const layout_reading* reading = reading_to_use(found);
  if (reading == nullptr) return taken;
  if (reading->rate_unknown) {
    say_error(std::string(name) +
              " holds no times and does not give its rate: give the rate with --rate=HZ and the "
              "layout options that chansep --inspect prints");
    taken.stop = true;
    return taken;
  }
  taken.found = true;
  taken.layout = reading->layout;
  taken.channels = reading->channels;
  taken.header_lines = found.finding.header_lines;
  taken.ambiguous = found.readings.size() > 1;
  take_channel_names(found.finding, *reading, taken);
  return taken;
}
