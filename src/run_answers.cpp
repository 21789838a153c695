// The questions from the prefix to the header lines, each answered by the
// dialogue or by the command line's options.
#include "run_answers.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "dialogue.h"
#include "host/console.h"
#include "host/name_field.h"
#include "host/platform.h"
#include "input/input_file.h"
#include "input/input_reader.h"
#include "number/number_render.h"
#include "output/channel_files.h"
#include "output/parameter_file.h"
#include "output/plot_file.h"

namespace {

// Creates the parameter file with its input-file record; says why not.
bool create_parameter_file(const run_settings_record& run_settings) {
  if (open_parameter_file(run_settings.prefix.view(), input_file_name(input_file),
                          input_file_identity(input_file)))
    return true;
  say_error(parameter_file_failure_text());
  return false;
}

}  // namespace

// With --batch, each question no option answers takes its default: the
// layout's channel count (0 when none was found) and header lines, no
// scaling, the means kept.
bool take_batch_defaults(run_settings_record& run_settings) {
  given_answers& given = run_settings.given;
  if (!given.batch) return true;
  if (given.channels == 0) given.channels = run_settings.found_channels;
  if (given.header_lines < 0) {
    given.header_lines = run_settings.layout_found ? run_settings.found_header_lines : 0;
  }
  // Without a layout found, the count the first data line holds.
  if (given.channels == 0) {
    given.channels =
        channels_on_first_data_line(input_file, given.header_lines, run_settings.layout);
  }
  if (given.channels == 0) {
    say_error("no channel count was found in " + std::string(input_file_name(input_file)) +
              ": give it with --channels=N");
    return false;
  }
  // The input's name without its extension; beside it, as every prefix of
  // a run with a file argument.
  const std::string_view input = input_file_name(input_file);
  if (given.prefix.empty()) {
    given.prefix = prefix_for_input(input).substr(host_folder_part(input).size());
  }
  return true;
}

// Stage 4: the prefix, the output names and the parameter file. When a
// channel file would be the input file, the parameter file waits for the
// column count, which says whether that channel is written.
bool ask_prefix(const run_options& options, run_settings_record& run_settings) {
  constexpr const char* what = "output filename prefix";
  std::string prefix = run_settings.given.prefix;
  if (!prefix.empty()) {
    if (!name_is_usable(what, prefix_capacity, prefix)) return false;
  } else {
    say("\n\n Enter output filename prefix: (example:  testdata )\n");
    switch (ask_name(what, prefix_capacity, prefix)) {
      case name_answer::taken:
        break;
      case name_answer::ended:
        say_error("the answers ended before the output filename prefix");
        return false;
      case name_answer::refused:
        return false;
    }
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
  form_plot_name(prefix);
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
  const given_answers& given = run_settings.given;
  if (given.channels == 0) say(columns_assumption_text(run_settings.layout));
  if (!answer_int("\n\n How many columns of accelerometer data does the file have? \n",
                  given.channels > 0 ? given.channels : -1, run_settings.accelerometer_columns)) {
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
  if (given.factor_count > 1 && given.factor_count != total - 1) {
    say_error(render_integer(given.factor_count) + " scale factors for " +
              render_integer(total - 1) + " channels: give one, or one a channel");
    return false;
  }
  return true;
}

// Stage 6: whether to scale, the unit, the format and a factor per channel.
// False when an answer cannot be read.
bool ask_scale_factors(run_settings_record& run_settings) {
  for (float& factor : run_settings.scale_factors) factor = 1.0f;
  const given_answers& given = run_settings.given;
  const bool factors_given = given.scale_format != 0;
  if (!answer_int("\n\n Apply a scale factor to the data? \n 1=yes 2=no\n",
                  factors_given ? 1
                  : given.batch ? 2
                                : -1,
                  run_settings.apply_scale))
    return false;
  if (run_settings.apply_scale != 1) return true;
  if (!answer_int("\n\n Select input unit \n1=volts   2=mV \n",
                  factors_given ? std::max(given.input_unit, 1) : -1, run_settings.input_unit) ||
      !answer_int("\n\n Select scale factor format \n1=G/volt   2=mV/G \n",
                  factors_given ? given.scale_format : -1, run_settings.scale_format)) {
    return false;
  }
  // Channel k's factor as typed: from the command line's list, else asked.
  const auto typed_factor = [&given, factors_given](const std::string& prompt, int k,
                                                    float& value) {
    if (!factors_given) return ask_real(prompt, value);
    value = given.factors[given.factor_count == 1 ? 0 : k - 1];
    return true;
  };
  for (int k = 1; k < run_settings.total_columns; ++k) {
    float& factor = run_settings.scale_factors[k];
    if (run_settings.scale_format == 1) {
      if (!typed_factor(
              "\n\n Enter the scale factor for channel " + render_integer(k) + " (G/volt):   \n", k,
              factor)) {
        return false;
      }
      write_scale_factor(k, factor, run_settings.scale_format);
    } else {
      float millivolts_per_g = 1.0f;
      if (!typed_factor(
              "\n\n Enter the scale factor for channel " + render_integer(k) + " (mV/G):   \n", k,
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
  if (!answer_int("\n\n Enter the number of header lines to skip. \n",
                  run_settings.given.header_lines, run_settings.header_count))
    return false;
  write_header_count(run_settings.header_count);
  write_opening_rule();
  read_header_lines(input_file, run_settings.header_count, write_header_line);
  write_closing_rule();
  return true;
}

bool ask_remove_mean(run_settings_record& run_settings) {
  const given_answers& given = run_settings.given;
  return answer_int("\n\n Remove mean from each channel? \n 1=yes 2=no\n",
                    given.remove_means ? 1
                    : given.batch      ? 2
                                       : -1,
                    run_settings.remove_mean);
}
