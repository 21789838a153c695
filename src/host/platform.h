// The host seam: console set-up, the key wait and raw file operations. One
// implementation file per host; nothing else in the program is host-specific.
//
// Each function here has three bodies, which change together:
// platform_posix.cpp, platform_win32.cpp, and tests/fault_host.cpp, the
// test host that forwards to the POSIX one (renamed by
// tests/real_host_names.h) and fails where a test's plan says. Below each
// declaration, "Tests:" names the test files that must follow a change to
// it; the end-to-end ones also run on the Windows build under Wine
// (tests/wine_e2e.sh).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An open file of the host; `value` is the host's descriptor or handle.
struct host_file {
  std::intptr_t value = -1;
};

// True when standard output is a terminal (a console), not a file or pipe.
bool host_stdout_is_terminal();
// Tests: platform_posix_test (the terminal rows), failure_paths_test.

// A file name as the terminated string the host wants. False, with
// `invalid_name` (the host's error code for it) in `error`, for a name with a
// NUL byte inside: cut there, it would silently name another file.
inline bool to_host_name(std::string_view name, std::string& out, int& error, int invalid_name) {
  if (name.find('\0') != std::string_view::npos) {
    error = invalid_name;
    return false;
  }
  out.assign(name);
  return true;
}

// Waits for one key press read from the terminal itself, raw and without
// echo, and restores the terminal: after a key, at the end of the terminal's
// input, and before a terminating signal (or on Windows Ctrl+Break or the
// console's closing) ends the process. Returns at once when there is no
// terminal, or when standard output is not that terminal (a file or a pipe),
// so that nobody waits for a prompt they cannot see. Standard output must
// have been flushed.
void host_wait_for_key();
// Tests: platform_posix_test (a key, a signal, a stop, the background, and
// the Windows key wait under Wine).

// Makes a write to a closed pipe, or past the file-size limit, fail with an
// error instead of ending the process.
void host_keep_running_on_write_failures();
// Tests: hostile_input_test (a lost console, a file-size limit).

// Opens `name` for reading as it is on disk (no line-end translation).
// A directory does not open. On failure returns false and sets `error`.
bool host_open_read(std::string_view name, host_file& file, int& error);
// Tests: input_file_test, chansep_test (missing input, a directory),
// failure_paths_test.

// Reads up to `size` bytes; returns the count, 0 at the end of the file, or
// -1 with `error` set.
long long host_read(host_file file, char* data, std::size_t size, int& error);
// Tests: input_file_test, platform_posix_test (interrupted calls, a pipe),
// failure_paths_test.

// Opens `name` for writing text, creating it when it is missing. An existing
// file keeps its bytes until host_cut_file empties it, so that the caller
// may first check which file it is. On failure returns false and sets
// `error`.
bool host_open_write(std::string_view name, host_file& file, int& error);
// Tests: channel_files_test, parameter_file_test, failure_paths_test.

// Writes all `size` bytes of text, translating line feeds into the host's
// line end. On failure returns false and sets `error`; the bytes before the
// one that failed are in the file.
bool host_write_text(host_file file, const char* data, std::size_t size, int& error);
// Tests: channel_files_test, parameter_file_test, failure_paths_test,
// hostile_input_test (a file-size limit, a killed run), platform_posix_test.

// Cuts `file` to its first `size` bytes; a file without a length (a pipe, a
// device) is left as it is. On failure returns false and sets `error`.
bool host_cut_file(host_file file, std::uint64_t size, int& error);
// Tests: channel_files_test (a file that is not new), failure_paths_test.

// Closes a file. On failure (the data may not have reached the disk) returns
// false and sets `error`.
bool host_close(host_file file, int& error);
// Tests: failure_paths_test.

// What makes a file the file it is, whatever its names: the device and the
// inode number, or on Windows the volume and the file index. Two records
// that are both `known` and equal are one file.
struct host_file_id {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool known = false;
};

inline bool is_same_file(const host_file_id& a, const host_file_id& b) {
  return a.known && b.known && a.device == b.device && a.index == b.index;
}

// The identity of the open `file`; not `known` when the host cannot tell.
host_file_id host_file_identity(host_file file);
// Tests: parameter_file_test and channel_files_test (never replacing the
// input), input_file_test.

// The identity of the file that `name` leads to, through links; not `known`
// when there is none or the host cannot tell.
host_file_id host_name_identity(std::string_view name);
// Tests: parameter_file_test, channel_files_test, input_file_test.

// The host's text for an error code, e.g. "No space left on device".
std::string host_error_text(int error);
// Tests: chansep_test, channel_files_test, parameter_file_test (each reason
// by host), failure_paths_test.

// The host's error code for memory that could not be had.
int host_out_of_memory_error();
// Tests: long_recordings_test (a run the memory stops).

// The command line's arguments after the program's name, as UTF-8 on
// Windows (read wide, whatever the code page), as given on POSIX. On
// Windows a file argument with * or ? (not an option, or any after "--")
// becomes the files it matches, in name order, as a POSIX shell expands it;
// left as it is when none does.
std::vector<std::string> host_arguments(int argc, const char* const* argv);
// Tests: chansep_test (a file on the command line), names_test.

// True when the console that shows chansep's output is its own: a window
// opened for it by a double-click or a drop, which closes when it ends.
// Always false on POSIX.
bool host_console_is_own();
// Tests: platform_posix_test (a refused command line in a console of its
// own, under Wine).

// The folder part of a file name, up to and with its last separator ("/",
// and on Windows also "\" and a drive's ":"); empty when it has none.
std::string_view host_folder_part(std::string_view name);

// Whether `name` names its file wherever the current folder is: from the
// root ("/"; on Windows "\", "/" or a drive's letter and ":").
bool host_is_absolute(std::string_view name);
// Tests: chansep_test (a file on the command line).

// True when `name`, whatever its folder and extension, names a device
// rather than a file: con, prn, aux, nul, com1 to com9, lpt1 to lpt9 on
// Windows; never on POSIX.
bool host_is_device_name(std::string_view name);
// Tests: chansep_test (refused names).

// How the help and the banner speak to this host's users: the README's
// name, the command that pipes `answers` into chansep (the answers written
// so that this host's shell passes them as they are), and `argument`
// written so that the shell passes it as one argument.
const char* host_readme_name();
std::string host_piped_command(std::string_view answers);
std::string host_command_argument(std::string_view argument);

// The program as a command that runs from any folder (on Windows its full
// path, quoted), and file `name` as an argument of it there (on Windows the
// full path).
std::string host_program_command();
std::string host_command_file(std::string_view name);
// Tests: chansep_test (the help), found_layouts_test (the commands run).
// Tests: long_recordings_test (a run the memory stops).

// The next byte of the answers on standard input, or EOF at their end: on a
// Windows console the typed text as UTF-8 (read wide, whatever the
// console's code page), elsewhere the bytes as they come.
int host_answer_byte();
// Tests: every test that pipes answers; names_test, and under Wine
// platform_posix_test (names typed on the console).

// A file name as answered, as UTF-8: on Windows a name that is not UTF-8
// was piped in the ANSI code page and is converted from it; on POSIX the
// bytes as given.
std::string host_name_from_answer(std::string name);

// When the first name answered that was not UTF-8 named no file in either
// reading host_name_from_answer tried (Windows: the console's code page and
// ANSI), both readings, for the message that it did not open, as in
// `in code page 850 "x.txt", in ANSI (code page 1252) "y.txt"`; empty
// otherwise, and always on POSIX.
std::string host_name_readings();
// Tests: names_test (the ANSI code page, under Wine).

// Writes `text` (UTF-8) to standard output on a terminal or console: on
// Windows as UTF-16 with CR LF line ends, whatever the code page. False
// when it cannot be written.
bool host_write_terminal(std::string_view text);

// Writes `text` (UTF-8) to standard error when it is a Windows console,
// as host_write_terminal writes standard output there; false, writing
// nothing, when it is not (and always on POSIX, where the bytes go as
// they are).
bool host_write_error_console(std::string_view text);
// Tests: platform_posix_test (the terminal rows, the Windows key wait).
