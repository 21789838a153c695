// The fault-injecting host: forwards to the POSIX host compiled under the
// names of real_host_names.h, and fails where the plan says.
#include "fault_host.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "host/platform.h"

// The POSIX host's functions under other names; decltype gives each one exactly the type of the
// host function it stands behind, so a changed signature fails to compile here.
decltype(host_stdout_is_terminal) real_host_stdout_is_terminal;
decltype(host_open_read) real_host_open_read;
decltype(host_read) real_host_read;
decltype(host_open_write) real_host_open_write;
decltype(host_write_text) real_host_write_text;
decltype(host_close) real_host_close;
decltype(host_cut_file) real_host_cut_file;
decltype(host_file_identity) real_host_file_identity;
decltype(host_name_identity) real_host_name_identity;
decltype(host_error_text) real_host_error_text;
decltype(host_out_of_memory_error) real_host_out_of_memory_error;
decltype(host_arguments) real_host_arguments;
decltype(host_console_is_own) real_host_console_is_own;
decltype(host_folder_part) real_host_folder_part;
decltype(host_is_device_name) real_host_is_device_name;
decltype(host_readme_name) real_host_readme_name;
decltype(host_piped_command) real_host_piped_command;
decltype(host_command_argument) real_host_command_argument;
decltype(host_program_command) real_host_program_command;
decltype(host_is_absolute) real_host_is_absolute;
decltype(host_write_error_console) real_host_write_error_console;
decltype(host_name_readings) real_host_name_readings;
decltype(host_command_file) real_host_command_file;
decltype(host_answer_byte) real_host_answer_byte;
decltype(host_name_from_answer) real_host_name_from_answer;
decltype(host_write_terminal) real_host_write_terminal;

namespace {

// One plan and its counters, shared by all the wrappers below and reset only by set_fault_plan.
struct fault_state {
  fault_plan plan;
  // Reset by each host_open_read, so the read limit counts from the start of the file last opened.
  long long input_read = 0;      // bytes of the open input handed out
  // Counts attempts, failed creations included, since it is raised before the real open.
  int outputs_created = 0;       // output files created since the plan was set
  // -1 until the failing output is open, and again after it is closed.
  std::intptr_t failing = -1;    // the failing output's descriptor, once created
  // Under write, only the bytes that reached the file; under lost_write, every write's full size,
  // the lost one included.
  long long output_written = 0;  // by direct writes to the failing output
  // Makes the lost write happen only once.
  bool struck = false;           // the lost write happened
  std::string input_name;        // the input file's name, as opened
};

fault_state state;

// Both the descriptor and the planned step must match, so other files and other steps pass through
// untouched.
bool is_failing_output(host_file file, output_step step) {
  return state.failing == file.value && state.plan.failing_step == step;
}

// True when [from, from + size) holds the plan's byte.
bool holds_planned_byte(long long from, std::size_t size) {
  // Example: byte 10 lies in a 4096-byte write from 0, but not in one from 4096.
  const long long k = state.plan.output_bytes_before_failure;
  return from <= k && k < from + static_cast<long long>(size);
}

}  // namespace

// Clearing all of state restarts the output count and forgets the failing descriptor, so a plan
// left over from one run cannot reach the next.
void set_fault_plan(const fault_plan& plan) {
  state = {};
  state.plan = plan;
}

bool host_stdout_is_terminal() {
  return false;
}

void host_wait_for_key() {}

void host_keep_running_on_write_failures() {}

// The name is kept so that linked_to_input can point a link at this file.
bool host_open_read(std::string_view name, host_file& file, int& error) {
  state.input_read = 0;
  state.input_name = name;
  return real_host_open_read(name, file, error);
}

// Example: with a limit of 13, a first read of 65536 bytes is cut to 13; the next read finds
// nothing left and fails with read_error. A negative limit never fails.
long long host_read(host_file file, char* data, std::size_t size, int& error) {
  const long long limit = state.plan.input_bytes_before_failure;
  if (limit >= 0) {
    const long long left = limit - state.input_read;
    if (left <= 0) {
      error = state.plan.read_error;
      return -1;
    }
    size = std::min(size, static_cast<std::size_t>(left));
  }
  const long long got = real_host_read(file, data, size, error);
  if (got > 0) state.input_read += got;
  return got;
}

bool host_open_write(std::string_view name, host_file& file, int& error) {
  // The count is raised before the real open, so a creation that fails still takes its number.
  const bool failing = ++state.outputs_created == state.plan.failing_output;
  if (failing && state.plan.failing_step == output_step::create) {
    error = state.plan.output_error;
    return false;
  }
  if (failing && state.plan.failing_step == output_step::linked_to_input) {
    // The name is removed first because create_symlink fails when it exists. An absolute target
    // keeps a relative input name from resolving against the link's folder.
    const std::string link(name);
    std::filesystem::remove(link);
    std::filesystem::create_symlink(std::filesystem::absolute(state.input_name), link);
  }
  if (!real_host_open_write(name, file, error)) return false;
  // Remembers the descriptor, since later writes and the close see only the file.
  if (failing) state.failing = file.value;
  return true;
}

bool host_write_text(host_file file, const char* data, std::size_t size, int& error) {
  if (is_failing_output(file, output_step::lost_write)) {
    // A lost write is still counted, so that later writes move past the planned byte and go
    // through.
    const bool lost = !state.struck && holds_planned_byte(state.output_written, size);
    state.output_written += static_cast<long long>(size);
    if (!lost) return real_host_write_text(file, data, size, error);
    state.struck = true;
    error = state.plan.output_error;
    return false;
  }
  if (!is_failing_output(file, output_step::write)) {
    return real_host_write_text(file, data, size, error);
  }
  // The bytes up to the limit reach the file, as on a disk that fills up.
  const long long left = state.plan.output_bytes_before_failure - state.output_written;
  const auto taken =
      static_cast<std::size_t>(std::clamp<long long>(left, 0, static_cast<long long>(size)));
  // A real failure keeps its own error and is not counted.
  if (taken > 0 && !real_host_write_text(file, data, taken, error)) return false;
  state.output_written += static_cast<long long>(taken);
  if (taken == size) return true;
  error = state.plan.output_error;
  return false;
}

bool host_cut_file(host_file file, std::uint64_t size, int& error) {
  return real_host_cut_file(file, size, error);
}

bool host_close(host_file file, int& error) {
  const bool fails = is_failing_output(file, output_step::close);
  // Cleared before the real close, after which the number may go to a new file; `fails` was taken
  // first.
  if (file.value == state.failing) state.failing = -1;  // its number may be reused
  // The real close always runs, so the file is closed and its bytes stay even when the plan
  // reports failure.
  if (!real_host_close(file, error)) return false;
  if (!fails) return true;
  error = state.plan.output_error;
  return false;
}

host_file_id host_file_identity(host_file file) {
  return real_host_file_identity(file);
}

host_file_id host_name_identity(std::string_view name) {
  return real_host_name_identity(name);
}

// Passes through, so the messages carry the platform's text for the planned error numbers.
std::string host_error_text(int error) {
  return real_host_error_text(error);
}

int host_out_of_memory_error() {
  return real_host_out_of_memory_error();
}

// The rest as the POSIX host does it.
std::vector<std::string> host_arguments(int argc, const char* const* argv) {
  return real_host_arguments(argc, argv);
}

bool host_console_is_own() {
  return real_host_console_is_own();
}

std::string_view host_folder_part(std::string_view name) {
  return real_host_folder_part(name);
}

bool host_is_device_name(std::string_view name) {
  return real_host_is_device_name(name);
}

const char* host_readme_name() {
  return real_host_readme_name();
}

std::string host_piped_command(std::string_view answers) {
  return real_host_piped_command(answers);
}

std::string host_command_argument(std::string_view argument) {
  return real_host_command_argument(argument);
}

std::string host_program_command() {
  return real_host_program_command();
}

bool host_is_absolute(std::string_view name) {
  return real_host_is_absolute(name);
}

bool host_write_error_console(std::string_view text) {
  return real_host_write_error_console(text);
}

std::string host_name_readings() {
  return real_host_name_readings();
}

std::string host_command_file(std::string_view name) {
  return real_host_command_file(name);
}

int host_answer_byte() {
  return real_host_answer_byte();
}

std::string host_name_from_answer(std::string name) {
  return real_host_name_from_answer(std::move(name));
}

bool host_write_terminal(std::string_view text) {
  return real_host_write_terminal(text);
}
