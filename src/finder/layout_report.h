// A found layout in words: the report of chansep --inspect, the lines a run
// with --layout=auto shows, and the command that converts a file as found.
#pragma once

#include <string>
#include <string_view>

#include "finder/layout_finder.h"

// The time field of a reading with one: "time in milliseconds".
std::string time_field_words(const layout_reading& reading);

// The reading in words: "an index, the time in seconds and 3 channels".
std::string reading_summary(const layout_reading& reading);

// The answer of a reading for the console and the command: "3 channels".
std::string channel_count_text(int channels);

// The report of chansep --inspect on file `name`: the lines looked at, the
// header, the fields, the columns, the rate and what the file cannot say,
// then the command that converts it unscaled (two when the file reads two
// ways), each command on a line of its own, the last line a command.
// Without a layout, why not.
std::string layout_report_text(std::string_view name, const file_layout& found);

// Why a run cannot take file `name` as the command gives it (on Windows
// its full path): its name, or the prefix beside it that names the
// outputs, is longer than a run takes; empty when it can.
std::string name_beyond_limits(std::string_view name);

// The command that converts file `name` unscaled and with the means kept,
// as `reading` of `finding` says, in this host's form: chansep with
// --batch, the layout options, the answers' options and the file; in its
// place, why there is none, for a name beyond a run's limits.
std::string conversion_command(std::string_view name, const layout_finding& finding,
                               const layout_reading& reading);

// The layout options of `reading`: "--no-index --delimiter=,"; empty for
// the default layout. A rate the file does not give is written --rate=HZ.
std::string layout_options_text(const layout_reading& reading);

// The warning of a run with --layout=auto whose answered channel or header
// line count is not the layout found's; empty when both agree.
std::string answers_against_layout_text(int channels, int found_channels, int header_lines,
                                        int found_header_lines);

// What a run with --layout=auto says when it has found the layout of
// `name`: the layout and the answers it suggests, or why none was found
// and how the lines are read instead.
std::string auto_layout_text(std::string_view name, const file_layout& found);
