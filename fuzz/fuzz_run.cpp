// A whole run over a fuzzed input file and a fuzzed answer stream, in a
// temporary folder. The input is the bytes after the first NUL; the answers
// are those before it, with "/" made "_" so that no file lands outside the
// folder. Any crash, hang or undefined behaviour is a finding, and so is a
// run that changes its input file or ends with an unknown status. The
// input's length picks how its data lines are read (the default layout, one
// of the options' or the layout found in the file) and how many of them at
// most.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "answer_reader.h"
#include "chansep.h"
#include "host/console.h"
#include "input/sample_table.h"

namespace {

std::filesystem::path folder;

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // No terminal: the key wait at the end of a run must return at once.
  const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
  if (tty >= 0) {
    ioctl(tty, TIOCNOTTY);
    close(tty);
  }
  std::freopen("/dev/null", "w", stdout);
  char pattern[] = "/tmp/chansep-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  folder = pattern;
  std::filesystem::current_path(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(all.find('\0'), all.size());
  std::string answers = all.substr(0, split);
  std::replace(answers.begin(), answers.end(), '/', '_');
  const std::string content = split < all.size() ? all.substr(split + 1) : std::string();

  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(entry.path());
  }
  {
    std::ofstream input(folder / "in.txt", std::ios::binary);
    input << content;
  }
  std::FILE* const in = std::tmpfile();
  if (in == nullptr) return 0;
  std::fwrite(answers.data(), 1, answers.size(), in);
  std::rewind(in);
  std::FILE* const saved = stdin;
  stdin = in;
  forget_pending_answers();  // a new answer stream, a console that starts anew
  forget_console_failure();
  run_options options;
  data_layout& layout = options.layout;
  switch (size % 8) {
    case 1:
      layout.index = false;
      break;
    case 2:
      layout.delimiter = ',';
      break;
    case 3:
      layout.delimiter = ';';
      layout.decimal_comma = true;
      break;
    case 4:
      layout.delimiter = '\t';
      layout.index = false;
      break;
    case 5:
      layout.decimal_comma = true;
      break;
    case 6:
      layout.rate = 1000;
      // Or a header's interval, kept as it is written.
      if ((size / 8) % 2 == 1) {
        layout.interval = 0.000977;
        layout.rate = 1 / layout.interval;
      }
      break;
    case 7:
      layout.rate = 3;
      layout.index = false;
      layout.delimiter = ',';
      break;
    default:
      break;
  }
  // Where a time field is read, some runs take it in another unit or count
  // it from the first line's.
  if (layout.rate <= 0) {
    constexpr time_unit units[] = {time_unit::unnamed, time_unit::ms, time_unit::ns, time_unit::d};
    layout.unit = units[(size / 8) % 4];
    layout.relative_time = (size / 24) % 2 == 1;
  }
  // Some runs find the layout in the file instead.
  if ((size / 48) % 4 == 3) {
    options.layout = {};
    options.layout_auto = true;
  }
  // Some runs stop at a small line limit, and some may hold more lines than
  // the default, from a few lines on.
  if (size % 3 == 1) options.max_lines = 1 + static_cast<std::int32_t>(size % 5);
  if (size % 3 == 2) options.max_lines = max_line_limit;
  const int status = run_conversion(options);
  stdin = saved;
  std::fclose(in);
  std::fflush(stdout);
  if (status < 0 || status > 3) std::abort();
  if (read_all(folder / "in.txt") != content) std::abort();  // the input is never touched
  return 0;
}
