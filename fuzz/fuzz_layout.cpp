// Layout finding on fuzzed files: the finder on the bytes alone, then
// chansep --inspect on them written as a file. Any crash, hang or undefined
// behaviour is a finding, and so is a reading the finder cannot stand by:
// no channel, more than 16, roles for more columns than described, a
// header past the lines looked at, or an
// --inspect status other than 0 or 1.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "finder/text_layout.h"
#include "host/console.h"
#include "input/sample_table.h"
#include "layout_command.h"

namespace {

std::filesystem::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::freopen("/dev/null", "w", stdout);
  char pattern[] = "/tmp/chansep-fuzz-layout-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  folder = pattern;
  std::filesystem::current_path(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const layout_finding finding = find_layout(content, size % 2 == 0);
  for (const layout_reading& reading : finding.readings) {
    if (reading.channels < 1 || reading.channels > max_channels) std::abort();
    if (reading.roles.size() > static_cast<std::size_t>(max_described_columns)) std::abort();
  }
  if (finding.found && (finding.readings.empty() || finding.header_lines < 0 ||
                        finding.header_lines >= finding.lines_looked_at)) {
    std::abort();
  }
  {
    std::ofstream input(folder / "in.txt", std::ios::binary);
    input << content;
  }
  forget_console_failure();
  run_options options;
  options.report_layout = true;
  options.input_given = true;
  options.input_name = "in.txt";
  const int status = report_file_layout(options);
  std::fflush(stdout);
  if (status != 0 && status != 1) std::abort();
  return 0;
}
