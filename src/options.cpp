// The command line: the help text, the version and the layout options, each
// checked before any file is touched.
#include "options.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "host/console.h"
#include "host/platform.h"
#include "input/sample_table.h"
#include "number/number_parse.h"
#include "number/number_render.h"
#include "run_status.h"

namespace {

// The help is printed in two parts around an example command line, which answer_arguments builds
// between them; this first part ends at the words that introduce that example.
constexpr std::string_view help_text =
    "chansep 1.1: splits one ASCII recording of an accelerometer (an index, a\n"
    "time and up to 16 channel columns per line) into one time-history file\n"
    "per channel, optionally scaled to G and with each channel's mean removed,\n"
    "and writes a parameter file that records the run.\n"
    "\n"
    "It asks its questions on the console and reads the answers from standard\n"
    "input, typed or piped, in this order:\n"
    "  1. the input file's name\n"
    "  2. the output prefix: the files are PREFIX.1 to PREFIX.16 and PREFIX.par\n"
    "     (folders allowed, up to 255 characters)\n"
    "  3. the number of channel columns, 1 to 16\n"
    "  4. scale the data? 1 = yes, anything else no; if yes:\n"
    "     the input unit (1 = volts, 2 = millivolts), the factor format\n"
    "     (1 = G per volt, 2 = mV per G) and one factor per channel\n"
    "  5. remove each channel's mean? 1 = yes, anything else no\n"
    "  6. the number of header lines to skip\n"
    "Answers are separated by blanks or line ends. A name with spaces goes in\n"
    "double quotes, as a dragged file is: \"C:\\Lab Data\\run 1.txt\".\n"
    "A file named on the command line (chansep FILE, or a file dropped on the\n"
    "program) answers question 1; a relative prefix then names files from its\n"
    "folder, an absolute one where it says.\n"
    "An answer that is not a number where one is asked (yes, 10,2, or 1.5\n"
    "where a whole number is asked) stops the run, naming the question; when\n"
    "the answers end early, every later question keeps its initial value.\n"
    "After the line count, warnings name data that may not be what was meant\n"
    "(decimal commas, text in number fields, a time that does not increase,\n"
    "times in milliseconds or since a date, short lines, UTF-16 text without\n"
    "a byte-order mark), with\n"
    "the first line where it was seen.\n"
    "\n"
    "Example, three channels at 10, 10 and 100 G/volt, means removed, two\n"
    "header lines:\n";

// The help after the example above.
constexpr std::string_view help_text_after_example =
    "\n"
    "Options for files laid out otherwise (they combine; the dialogue and the\n"
    "outputs stay the same):\n"
    "  --no-index        the lines have no index: the time comes first\n"
    "                    (0.0001 0.914 -0.2)\n"
    "  --rate=HZ         the lines hold no time: line i (from 0) is at i/HZ\n"
    "                    seconds (--rate=10000 for 10 kHz)\n"
    "  --interval=S      the lines hold no time: line i (from 0) is at i x S\n"
    "                    seconds, as a header's interval gives it; not with --rate\n"
    "  --columns=LIST    the fields to read, numbered from 1: the time's first,\n"
    "                    then the channels' (with --rate, the channels' only);\n"
    "                    4,5 or 1,3-5 or 3- (to the line's end); every other\n"
    "                    field is not read; 2- is the default, 1- --no-index\n"
    "  --delimiter=C     one C between two fields, as in CSV: C is , ; or tab;\n"
    "                    an empty field reads as 0 (--delimiter=, for 1,0.5,0.7)\n"
    "  --decimal-comma   numbers write a decimal comma (0,914018); not with\n"
    "                    --delimiter=,\n"
    "  --time-unit=U     the time is in s, ms, us, ns or d (--time-unit=ms for\n"
    "                    milliseconds; d for days, as spreadsheet dates count\n"
    "                    them); not with --rate\n"
    "  --relative-time   each time less the first line's, in double precision:\n"
    "                    for stamps counted since a date (Unix-epoch seconds,\n"
    "                    or milliseconds with --time-unit=ms); not with --rate\n"
    "  --layout=auto     find the layout in the input file instead of the options\n"
    "                    above; a file named on the command line without them is\n"
    "                    read so, and the layout found is shown first\n"
    "  --inspect FILE    say how FILE is laid out and print the command that\n"
    "                    converts it; converts nothing (status 1: no layout found)\n"
    "Clock stamps in the time field (10:58:00.008, 2023-10-26T10:58:00Z) count\n"
    "in seconds from the first one; CSV fields in double quotes are read\n"
    "without them.\n"
    "Example, a semicolon file with decimal commas, the time first:\n"
    "  chansep --no-index \"--delimiter=;\" --decimal-comma\n"
    "\n"
    "Options that answer the questions (a question one answers is not asked;\n"
    "the outputs are those of the same answer typed):\n"
    "  --prefix=P        the output prefix\n"
    "  --channels=N      the number of channel columns, 1 to 16\n"
    "  --header-lines=N  the number of header lines to skip\n"
    "  --remove-means    remove each channel's mean\n"
    "  --g-per-volt=LIST scale with factors in G per volt, one, or one a\n"
    "                    channel separated by commas (--g-per-volt=10,10,100)\n"
    "  --mv-per-g=LIST   scale with factors in mV per G, as above\n"
    "  --volts           the input is in volts (the default with a factor list)\n"
    "  --millivolts      the input is in millivolts\n"
    "  --batch           ask nothing (needs a file): every question no option\n"
    "                    answers takes its default: the prefix is the file's\n"
    "                    name without its extension, beside it; the channels\n"
    "                    and header lines are the layout's found in the file\n"
    "                    (with layout options: none, and the channels the\n"
    "                    first data line holds); no scaling; the means kept\n"
    "Example: chansep --batch --g-per-volt=10,10,100 --remove-means shaker.txt\n"
    "Several files (chansep [OPTIONS] FILE FILE ...) imply --batch: each is\n"
    "converted in turn with the same options, its layout found unless layout\n"
    "options are given, its outputs and its console text (PREFIX.log) beside\n"
    "it; the console shows a line a file and a count; --prefix is refused.\n"
    "\n"
    "  --plot            draw every channel, as its file holds it, into\n"
    "                    PREFIX.svg beside the channel files (any browser\n"
    "                    opens it): a panel a channel over one time axis,\n"
    "                    the title with the lines, the rate and the warnings\n"
    "\n"
    "  -h, --help        this help;  --version  the version\n"
    "  --                every argument after it is a file (chansep -- -x.txt)\n"
    "\n"
    "  --max-lines=N     convert up to N data lines, 1 to 100000000 (1000000\n"
    "                    unless told); past the first million, each line takes\n"
    "                    4 bytes a channel and 20 more, 84 at 16 channels:\n"
    "                    --max-lines=6000000 for ten minutes at 10 kHz takes\n"
    "                    about 500 MB. Without the memory, the lines read are\n"
    "                    converted and the run ends with status 2.\n"
    "\n"
    "At the end, and after an error that stops the run, it waits for a key\n"
    "when its output is on the terminal or console, so that a double-clicked\n"
    "window stays open; with its output in a file or a pipe, or with\n"
    "  --no-wait         (for scripts and batch files)\n"
    "it does not wait.\n"
    "\n"
    "Exit status: 0 the run completed and every file was written; 1 the run\n"
    "stopped before converting anything; 2 a file, the input's reading or the\n"
    "console failed on the way (each failure is named); 3 every file was\n"
    "written but the data drew a warning. Of several files, the worst: 1 when\n"
    "a file was not converted, else 2 when an output failed, else 3 when a\n"
    "file drew a warning, else 0.\n"
    "\n"
    "The README (README.md beside the sources, share/doc/chansep once\n"
    "installed, README.txt in the Windows zip) describes the file formats.\n";

}  // namespace

namespace {

// Refuses the command line: `problem` in one line on standard error, then
// status 1.
bool refuse(const std::string& problem, int& status) {
  // Returns true so that callers can end with "return refuse(...)": for answer_arguments, true
  // means the run ends here with `status` already set.
  say_on_standard_error("chansep: " + problem + " (see chansep --help)\n");
  status = exit_stopped;
  return true;
}

// An option's value that is one number of `variant` and nothing else.
bool read_value(std::string_view text, number_variant variant, double& value) {
  // The parser reads the whole option value, not a line of input, so `last` is the value's end.
  const char* const last = text.data() + text.size();
  const parse_result r = parse_number(text.data(), last, variant);
  // The value is refused when it holds no number, when anything follows the number, or when it is
  // empty. It is also refused when it starts with whitespace, which parse_number would otherwise
  // skip and accept. So "--rate= 10" and "--rate=10Hz" both fail.
  if (!r.found || r.ptr != last || text.empty() || is_space(text.front())) return false;
  value = r.value;
  return true;
}

// The rate of --rate=HZ: a number from lowest_rate to highest_rate.
bool read_rate(std::string_view text, double& rate) {
  // Infinity, which parse_number gives for reals beyond the double range, fails the upper bound,
  // so an oversized rate is refused rather than stored.
  return read_value(text, number_variant::answer_real, rate) && rate >= lowest_rate &&
         rate <= highest_rate;
}

// The interval of --interval=S: a number of seconds from lowest_interval to
// highest_interval, which gives the rate as its inverse.
bool read_interval(std::string_view text, data_layout& layout) {
  double interval = 0;
  // Written as a negated "within range" test so that a value that compares false both ways is
  // refused as well.
  if (!read_value(text, number_variant::answer_real, interval) ||
      !(interval >= lowest_interval && interval <= highest_interval)) {
    return false;
  }
  // Both fields are set: a rate above 0 is what later checks use to tell that the lines hold no
  // time, and an interval above 0 tells them it came from --interval.
  layout.interval = interval;
  // For example, --interval=0.001 stores an interval of 0.001 and a rate of 1000 Hz.
  layout.rate = 1 / interval;
  return true;
}

// The count of --max-lines=N: a whole number from 1 to max_line_limit.
bool read_max_lines(std::string_view text, std::int32_t& lines) {
  double count = 0;
  // The integer syntax is sign and digits only, so "1e6" or "2.5" leave characters behind and are
  // refused.
  if (!read_value(text, number_variant::answer_integer, count)) return false;
  if (!(count >= 1 && count <= max_line_limit)) return false;
  // The range check above keeps the value within int32, so the cast cannot overflow.
  lines = static_cast<std::int32_t>(count);
  return true;
}

// A whole number of an answer's option, from `least` to `most`.
bool read_count(std::string_view text, std::int32_t least, std::int32_t most, std::int32_t& count) {
  double value = 0;
  // Shared by --channels (1 to max_channels) and --header-lines (0 to INT32_MAX); each bound is
  // inclusive.
  if (!read_value(text, number_variant::answer_integer, value)) return false;
  if (!(value >= least && value <= most)) return false;
  count = static_cast<std::int32_t>(value);
  return true;
}

// The factors of --g-per-volt=LIST or --mv-per-g=LIST: one, or one a
// channel, separated by commas, each a number as the dialogue reads one (mV
// per G not 0: it divides).
bool read_factors(std::string_view text, std::int32_t format, given_answers& answers) {
  // The format and the count are reset on entry, so the list given replaces any earlier state;
  // each option can appear only once anyway.
  answers.scale_format = format;
  answers.factor_count = 0;
  for (;;) {
    // With no comma, find gives npos and substr(0, npos) takes the rest of the text, so the last
    // factor is read through the same path.
    const std::size_t comma = text.find(',');
    double factor = 0;
    // A further factor once max_channels are stored is refused. An empty piece, as in "10,,5" or a
    // trailing comma, fails read_value. A number that overflows float becomes infinite after the
    // cast and is refused. A zero is refused only for the mV-per-G format.
    if (answers.factor_count == max_channels ||
        !read_value(text.substr(0, comma), number_variant::answer_real, factor) ||
        !std::isfinite(static_cast<float>(factor)) || (format == 2 && factor == 0)) {
      return false;
    }
    answers.factors[answers.factor_count++] = static_cast<float>(factor);
    // For example, "10,10,100" passes three times and stores 10, 10 and 100 with factor_count 3,
    // returning at the last piece.
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// What the command line asks: the run's options, or the help or the version.
struct arguments_record {
  // Filled by the option takers one argument at a time; answer_arguments copies it out only when
  // every argument has been taken.
  run_options options;
  bool help = false;
  bool version = false;
};

// Takes an option's value (empty for an option without one) into
// `arguments`. False when the value is refused.
using option_taker = bool (*)(std::string_view value, arguments_record& arguments);

// An option: its name, an example of it with a value and what a value must
// be (both null for an option that takes none), what taking it does, and
// whether it says how the data lines are laid out.
struct option_entry {
  // Matched against the text before the first '=' of an argument.
  std::string_view name;
  // A null example marks an option that takes no value; take_argument compares that against
  // whether the argument held an '='.
  const char* value_example;
  // Appended to the problem message when `take` returns false for the given value.
  const char* value_rule;
  option_taker take;
  // Set on the options that describe the data lines: answer_arguments refuses those together with
  // --layout=auto or --inspect.
  bool lays_out = false;
};

// Ties the --max-lines help and refusal text, which spell out 100000000, to the constant that
// read_max_lines checks against.
static_assert(max_line_limit == 100000000, "the rule of --max-lines names the limit");

// Each taker is a capture-less lambda, converted to a plain function pointer so the table can be
// constexpr. Takers that return an assignment such as `a.help = true` return true. The order of
// the entries sets which layout option answer_arguments names first.
constexpr option_entry option_table[] = {
    {"--help", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.help = true; }},
    {"--version", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.version = true; }},
    {"--no-index", nullptr, nullptr,
     [](std::string_view, arguments_record& a) {
       a.options.layout.index = false;
       return true;
     },
     true},
    {"--rate", "--rate=1000", "the rate must be a number of hertz from 0.001 to 1000000000",
     [](std::string_view value, arguments_record& a) {
       return read_rate(value, a.options.layout.rate);
     },
     true},
    {"--interval", "--interval=0.001",
     "the interval must be a number of seconds from 0.000000001 to 1000",
     [](std::string_view value, arguments_record& a) {
       return read_interval(value, a.options.layout);
     },
     true},
    {"--columns", "--columns=4,5",
     "the columns must be field numbers from 1 to 1000, rising, as in 4,5 or 1,3-5 or 3-",
     [](std::string_view value, arguments_record& a) {
       return read_columns(value, a.options.layout);
     },
     true},
    {"--delimiter", "--delimiter=,", "the delimiter must be , ; or tab",
     [](std::string_view value, arguments_record& a) {
       return read_delimiter(value, a.options.layout.delimiter);
     },
     true},
    {"--decimal-comma", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.layout.decimal_comma = true; },
     true},
    {"--time-unit", "--time-unit=ms", "the unit must be s, ms, us, ns or d",
     [](std::string_view value, arguments_record& a) {
       return read_time_unit(value, a.options.layout.unit);
     },
     true},
    {"--relative-time", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.layout.relative_time = true; },
     true},
    {"--layout", "--layout=auto", "the layout must be auto",
     [](std::string_view value, arguments_record& a) {
       // Because of the short-circuit, layout_auto is set only when the value is exactly "auto".
       return value == "auto" && (a.options.layout_auto = true);
     }},
    {"--inspect", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.report_layout = true; }},
    {"--batch", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.answers.batch = true; }},
    {"--prefix", "--prefix=run7", "the prefix must not be empty",
     [](std::string_view value, arguments_record& a) {
       // The prefix is stored even when empty, but the false result then refuses the whole command
       // line.
       a.options.answers.prefix = value;
       return !value.empty();
     }},
    {"--channels", "--channels=3", "the channel count must be a whole number from 1 to 16",
     [](std::string_view value, arguments_record& a) {
       return read_count(value, 1, max_channels, a.options.answers.channels);
     }},
    {"--header-lines", "--header-lines=2",
     "the header line count must be a whole number from 0 to 2147483647",
     [](std::string_view value, arguments_record& a) {
       return read_count(value, 0, INT32_MAX, a.options.answers.header_lines);
     }},
    {"--remove-means", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.answers.remove_means = true; }},
    {"--volts", nullptr, nullptr,
     [](std::string_view, arguments_record& a) {
       a.options.answers.input_unit = 1;
       return true;
     }},
    {"--millivolts", nullptr, nullptr,
     [](std::string_view, arguments_record& a) {
       a.options.answers.input_unit = 2;
       return true;
     }},
    {"--g-per-volt", "--g-per-volt=10,10,100",
     "the factors must be numbers, one or one a channel, separated by commas",
     [](std::string_view value, arguments_record& a) {
       return read_factors(value, 1, a.options.answers);
     }},
    {"--mv-per-g", "--mv-per-g=100,100,10",
     "the factors must be numbers other than 0, one or one a channel, separated by commas",
     [](std::string_view value, arguments_record& a) {
       return read_factors(value, 2, a.options.answers);
     }},
    {"--no-wait", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.no_wait = true; }},
    {"--plot", nullptr, nullptr,
     [](std::string_view, arguments_record& a) { return a.options.plot = true; }},
    {"--max-lines", "--max-lines=5000000",
     "the line count must be a whole number from 1 to 100000000",
     [](std::string_view value, arguments_record& a) {
       return read_max_lines(value, a.options.max_lines);
     }},
};

// Sizes the `seen` flags, one per table entry, indexed like option_table.
constexpr std::size_t option_count = std::size(option_table);

// Takes one argument into `arguments`; `seen` marks the options of the table
// given so far; after "--" (`options_ended`) it is a file whatever it looks
// like. False, with the problem in `problem`, when it cannot be taken.
bool take_argument(std::string_view argument, bool (&seen)[option_count],
                   arguments_record& arguments, std::string& problem, bool options_ended) {
  // "-h" counts as "--help" only before "--"; after it, "-h" is a file name.
  if (!options_ended && argument == "-h") argument = "--help";
  // Any argument without a leading "--" is a file, single-dash ones other than "-h" included. The
  // first file becomes input_name, and every file, the first as well, goes into input_names.
  if (options_ended || !argument.starts_with("--")) {
    run_options& options = arguments.options;
    if (!options.input_given) options.input_name = argument;
    options.input_given = true;
    options.input_names.emplace_back(argument);
    return true;
  }
  // Only the first '=' splits the argument, so "--prefix=a=b" gives the value "a=b".
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  const bool has_value = equals != std::string_view::npos;
  const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view{};
  std::size_t k = 0;
  while (k < option_count && option_table[k].name != name) ++k;
  if (k == option_count) {
    problem = "unknown option " + std::string(name);
    return false;
  }
  const option_entry& option = option_table[k];
  // A repeated option is refused even when both values agree; the flag is set before the value is
  // checked.
  if (seen[k]) {
    problem = std::string(name).append(" is given twice");
    return false;
  }
  seen[k] = true;
  const bool takes_value = option.value_example != nullptr;
  // "--rate" with no '=' needs a value and gets the example in its message. "--batch=1" takes no
  // value. "--prefix=" does have a value: it is empty, and the taker then refuses it.
  if (has_value != takes_value) {
    problem = std::string(name).append(takes_value ? " needs a value, as in " : " takes no value");
    if (takes_value) problem += option.value_example;
    return false;
  }
  if (option.take(value, arguments)) return true;
  // For example, "--channels=20" gives "--channels=20: the channel count must be a whole number
  // from 1 to 16".
  problem = std::string(name) + "=" + std::string(value) + ": " + option.value_rule;
  return false;
}

// Whether option `name` of the table is among those `seen`.
bool given_option(const bool (&seen)[option_count], std::string_view name) {
  // Looks the name up in the table and returns its flag; a name that is not in the table counts as
  // not given.
  for (std::size_t k = 0; k < option_count; ++k) {
    if (option_table[k].name == name) return seen[k];
  }
  return false;
}

// Whether the answers given as options agree with each other and with the
// rest of the command line; refuses the command line otherwise.
bool answers_agree(const bool (&seen)[option_count], const run_options& options, int& status) {
  const given_answers& answers = options.answers;
  if (given_option(seen, "--g-per-volt") && given_option(seen, "--mv-per-g")) {
    refuse("--g-per-volt cannot be combined with --mv-per-g: the factors have one format", status);
    return false;
  }
  if (given_option(seen, "--volts") && given_option(seen, "--millivolts")) {
    refuse("--volts cannot be combined with --millivolts: the input has one unit", status);
    return false;
  }
  // An input unit is only meaningful with factors; a factor list given on its own leaves
  // input_unit 0 here.
  if (answers.input_unit != 0 && answers.scale_format == 0) {
    refuse(std::string(answers.input_unit == 1 ? "--volts" : "--millivolts") +
               " needs the factors: --g-per-volt=LIST or --mv-per-g=LIST",
           status);
    return false;
  }
  // One factor serves every channel. Otherwise, with the count given, the lengths must match:
  // --channels=3 --g-per-volt=10,10 is refused as "2 scale factors for 3 channels".
  if (answers.channels > 0 && answers.factor_count > 1 &&
      answers.factor_count != answers.channels) {
    refuse(render_integer(answers.factor_count) + " scale factors for " +
               render_integer(answers.channels) + " channels: give one, or one a channel",
           status);
    return false;
  }
  // Any option that answers a question counts, --batch included, so --inspect --batch is refused
  // below.
  const bool answered = answers.batch || !answers.prefix.empty() || answers.channels > 0 ||
                        answers.header_lines >= 0 || answers.remove_means ||
                        answers.scale_format != 0;
  // Checked before the general answers test, so --inspect --plot is refused with the message about
  // the picture.
  if (options.plot && options.report_layout) {
    refuse("--inspect converts nothing: it draws no picture", status);
    return false;
  }
  if (answered && options.report_layout) {
    refuse("--inspect converts nothing: it takes no answers", status);
    return false;
  }
  if (options.input_names.size() > 1 && !answers.prefix.empty()) {
    refuse("--prefix cannot be combined with several files: each file's outputs go beside it",
           status);
    return false;
  }
  if (options.input_names.size() > 1 && options.report_layout) {
    refuse("--inspect takes one file", status);
    return false;
  }
  // Several files set input_given, so this refuses only an explicit --batch with no file at all.
  if (answers.batch && !options.input_given) {
    refuse("--batch needs a file: chansep --batch FILE", status);
    return false;
  }
  return true;
}

}  // namespace

// Returns true when the run ends here, with `status` set (refused, help or version), and false
// when the run goes on with `options` filled.
bool answer_arguments(const std::vector<std::string>& words, run_options& options, int& status) {
  arguments_record arguments;
  bool seen[option_count] = {};
  bool options_ended = false;  // after "--", every argument is a file
  for (const std::string& word : words) {
    // Only the first "--" ends the options; a later "--" is taken as a file name.
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    std::string problem;
    if (!take_argument(word, seen, arguments, problem, options_ended)) {
      return refuse(problem, status);
    }
  }
  // The caller's options are replaced only after every argument was taken, so a refused command
  // line leaves them as they were.
  options = arguments.options;
  std::string_view layout_option;  // the first layout option given
  // Finds the first layout option in table order, not in command-line order; it is used only to
  // name one option in the message.
  for (std::size_t k = 0; k < option_count; ++k) {
    if (seen[k] && option_table[k].lays_out && layout_option.empty()) {
      layout_option = option_table[k].name;
    }
  }
  const std::pair<const char*, bool> finders[] = {{"--layout=auto", options.layout_auto},
                                                  {"--inspect", options.report_layout}};
  // For example, --layout=auto --no-index is refused as "--layout=auto cannot be combined with
  // --no-index: it finds the layout in the file".
  for (const auto& [finder, given] : finders) {
    if (given && !layout_option.empty()) {
      return refuse(std::string(finder) + " cannot be combined with " + std::string(layout_option) +
                        ": it finds the layout in the file",
                    status);
    }
  }
  if (options.report_layout && options.layout_auto) {
    return refuse("--inspect cannot be combined with --layout=auto: it finds the layout itself",
                  status);
  }
  // --help and --version exempt --inspect from needing a file, so that "--inspect --help" still
  // shows the help.
  if (options.report_layout && !options.input_given && !arguments.help && !arguments.version) {
    return refuse("--inspect needs a file: chansep --inspect FILE", status);
  }
  // A named file with no layout option has its layout found in the file. --inspect finds the
  // layout itself, so layout_auto stays off with it.
  if (options.input_given && layout_option.empty()) options.layout_auto = !options.report_layout;
  const data_layout& layout = options.layout;
  if (given_option(seen, "--columns") && given_option(seen, "--no-index")) {
    return refuse("--columns cannot be combined with --no-index: --columns=1- reads every field",
                  status);
  }
  // The interval is above 0 only when --interval was taken, so the two options are refused
  // together in either order.
  if (layout.interval > 0 && given_option(seen, "--rate")) {
    return refuse("--interval cannot be combined with --rate: the interval gives the rate", status);
  }
  if (layout.decimal_comma && layout.delimiter == ',') {
    return refuse(
        "--decimal-comma cannot be combined with --delimiter=,: a comma cannot both "
        "separate fields and mark decimals",
        status);
  }
  // The same rule for both time options, each with its own "given" test: a set time unit or
  // relative_time.
  for (const char* option : {"--time-unit", "--relative-time"}) {
    const bool given = std::string_view(option) == "--time-unit" ? layout.unit != time_unit::unnamed
                                                                 : layout.relative_time;
    // The rate is above 0 after either --rate or --interval, and the message names whichever of
    // the two was given.
    if (layout.rate > 0 && given) {
      return refuse(
          std::string(option) + " cannot be combined with " +
              (layout.interval > 0 ? "--interval=S: with an interval" : "--rate=HZ: with a rate") +
              " the lines hold no time",
          status);
    }
  }
  // answers_agree has already written the problem and set status 1, so true ends the run.
  if (!answers_agree(seen, options, status)) return true;
  // Several files imply --batch only after the checks, so answers_agree judged the command line as
  // written.
  if (options.input_names.size() > 1) options.answers.batch = true;
  // Set before help and version, so that both end with status 0.
  status = exit_completed;
  if (arguments.help) {
    say(help_text);
    // The example answers the dialogue in its order: file shaker.txt, prefix shaker, 3 channels,
    // scale yes, volts, G per volt, factors 10 10 100, means removed, 2 header lines.
    say("  " + host_piped_command("shaker.txt shaker 3 1 1 1 10 10 100 1 2") + "\n");
    say(help_text_after_example);
    return true;
  }
  if (arguments.version) {
    say("chansep 1.1\n");
    return true;
  }
  // No help or version was asked for: the run continues with the options taken.
  return false;
}
