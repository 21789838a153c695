// Windows hosts: Win32 handles, the console input buffer for the key wait.
// Output files are text files: each line feed is written as CR LF.
#include <windows.h>

// After windows.h, whose types it takes.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform.h"

namespace {

// `text` as UTF-16 from code page `code_page`; empty when it is not text
// of that code page (CP_UTF8 refuses invalid sequences).
std::wstring wide_of(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  const DWORD flags = code_page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
  const auto size = static_cast<int>(text.size());
  const int wide_size = MultiByteToWideChar(code_page, flags, text.data(), size, nullptr, 0);
  if (wide_size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), size, wide.data(), wide_size);
  return wide;
}

// A name held as UTF-8 (or, not being UTF-8, in the ANSI code page) as the
// wide file API takes it. False, with `error` set, for a name with a NUL.
bool to_wide_name(std::string_view name, std::wstring& out, int& error) {
  std::string checked;
  if (!to_host_name(name, checked, error, ERROR_INVALID_NAME)) return false;
  out = wide_of(checked, CP_UTF8);
  if (out.empty() && !checked.empty()) out = wide_of(checked, CP_ACP);
  return true;
}

// `wide` (UTF-16) as UTF-8.
std::string utf8_of(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.pop_back();  // the terminating NUL
  return text;
}

HANDLE handle_of(host_file file) {
  return reinterpret_cast<HANDLE>(file.value);
}

int last_error() {
  return static_cast<int>(GetLastError());
}

bool is_modifier_key(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

bool write_all(HANDLE file, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(file, data, chunk, &put, nullptr)) {
      error = last_error();
      return false;
    }
    data += put;
    size -= put;
  }
  return true;
}

// The console input of the key wait and its mode before the wait, for the
// control handler below.
HANDLE waiting_input = INVALID_HANDLE_VALUE;
DWORD waiting_input_mode = 0;

// Ctrl+Break, or the console closing, during the key wait: the console mode
// is put back, and the next handler (the default one) ends the process.
BOOL WINAPI restore_console_and_end(DWORD) {
  SetConsoleMode(waiting_input, waiting_input_mode);
  return FALSE;
}

}  // namespace

bool host_stdout_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void host_wait_for_key() {
  if (!host_stdout_is_terminal()) return;  // a file or a pipe: nobody sees the prompt
  const HANDLE in =
      CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return;
  DWORD saved = 0;
  if (!GetConsoleMode(in, &saved)) {
    CloseHandle(in);
    return;
  }
  waiting_input = in;
  waiting_input_mode = saved;
  SetConsoleCtrlHandler(restore_console_and_end, TRUE);
  // Raw: no line editing, no echo, and Ctrl+C arrives as a key.
  SetConsoleMode(in, saved & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                 ENABLE_PROCESSED_INPUT));
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!ReadConsoleInputA(in, &record, 1, &got) || got == 0) break;
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    if (is_modifier_key(record.Event.KeyEvent.wVirtualKeyCode)) continue;
    break;  // a character or an extended key
  }
  SetConsoleMode(in, saved);
  SetConsoleCtrlHandler(restore_console_and_end, FALSE);
  CloseHandle(in);
}

void host_keep_running_on_write_failures() {}

bool host_open_read(std::string_view name, host_file& file, int& error) {
  std::wstring wide_name;
  if (!to_wide_name(name, wide_name, error)) return false;
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open.
  const HANDLE h = CreateFileW(wide_name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = last_error();
    return false;
  }
  file.value = reinterpret_cast<std::intptr_t>(h);
  return true;
}

long long host_read(host_file file, char* data, std::size_t size, int& error) {
  const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(handle_of(file), data, chunk, &got, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    error = last_error();
    return -1;
  }
  return got;
}

bool host_open_write(std::string_view name, host_file& file, int& error) {
  std::wstring wide_name;
  if (!to_wide_name(name, wide_name, error)) return false;
  // OPEN_ALWAYS: an existing file keeps its bytes until it is cut.
  const HANDLE h = CreateFileW(wide_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = last_error();
    return false;
  }
  file.value = reinterpret_cast<std::intptr_t>(h);
  return true;
}

bool host_write_text(host_file file, const char* data, std::size_t size, int& error) {
  // Text mode: every line feed goes out as CR LF, every other byte as it is.
  static char translated[1 << 17];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (used + 2 > sizeof translated) {
      if (!write_all(handle_of(file), translated, used, error)) return false;
      used = 0;
    }
    if (data[i] == '\n') translated[used++] = '\r';
    translated[used++] = data[i];
  }
  return write_all(handle_of(file), translated, used, error);
}

bool host_cut_file(host_file file, std::uint64_t size, int& error) {
  // Only disk files have a length to cut; one of that length already (a new
  // one) is left as it is.
  LARGE_INTEGER length{};
  if (GetFileType(handle_of(file)) != FILE_TYPE_DISK ||
      (GetFileSizeEx(handle_of(file), &length) &&
       static_cast<std::uint64_t>(length.QuadPart) == size)) {
    return true;
  }
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFilePointerEx(handle_of(file), end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handle_of(file))) {
    error = last_error();
    return false;
  }
  return true;
}

bool host_close(host_file file, int& error) {
  if (!CloseHandle(handle_of(file))) {
    error = last_error();
    return false;
  }
  return true;
}

host_file_id host_file_identity(host_file file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle_of(file), &info)) return {};
  return {info.dwVolumeSerialNumber,
          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, true};
}

host_file_id host_name_identity(std::string_view name) {
  std::wstring wide_name;
  int error = 0;
  if (!to_wide_name(name, wide_name, error)) return {};
  // FILE_FLAG_BACKUP_SEMANTICS opens folders too; no access asked for.
  const HANDLE named =
      CreateFileW(wide_name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return {};
  const host_file_id id = host_file_identity(host_file{reinterpret_cast<std::intptr_t>(named)});
  CloseHandle(named);
  return id;
}

std::string host_error_text(int error) {
  char text[512] = {};
  const DWORD size =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
  std::string s(text, size);
  while (!s.empty() &&
         (s.back() == '\n' || s.back() == '\r' || s.back() == '.' || s.back() == ' ')) {
    s.pop_back();
  }
  if (s.empty()) s = "error " + std::to_string(error);
  return s;
}

int host_out_of_memory_error() {
  return ERROR_NOT_ENOUGH_MEMORY;
}

namespace {

// `word` as the UTF-8 bytes it was before a code page's reading turned them
// into these characters (cmd reads a batch file's lines in the console's
// code page, whatever it is saved in): encoded back in `code_page` and
// read as UTF-8. Empty when the bytes are not UTF-8 or nothing changes.
std::wstring read_as_utf8(const std::wstring& word, UINT code_page) {
  BOOL lost = FALSE;
  const auto size = static_cast<int>(word.size());
  const int bytes_size = WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, word.data(), size,
                                             nullptr, 0, nullptr, &lost);
  if (bytes_size <= 0 || lost) return {};
  std::string bytes(static_cast<std::size_t>(bytes_size), '\0');
  WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, word.data(), size, bytes.data(), bytes_size,
                      nullptr, &lost);
  std::wstring wide = wide_of(bytes, CP_UTF8);
  return wide == word ? std::wstring{} : wide;
}

// Whether `name` (a pattern with * or ?, or a name) finds a file.
bool finds_a_file(const std::wstring& name) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// File argument `word` as the name of the file it means: as given when it
// finds one, else the first reading of it as UTF-8 bytes once read in the
// console's, the OEM or the ANSI code page that does; as given when none
// does, for the run to name.
std::wstring file_meant(const std::wstring& word) {
  if (finds_a_file(word)) return word;
  for (const UINT code_page : {GetConsoleCP(), GetOEMCP(), GetACP()}) {
    if (code_page == 0) continue;
    const std::wstring meant = read_as_utf8(word, code_page);
    if (!meant.empty() && finds_a_file(meant)) return meant;
  }
  return word;
}

// The files that `pattern` (a name with * or ?) matches, in its folder and
// in name order, onto `arguments`; the pattern itself when none does, so
// that the run names it.
void add_matches(const wchar_t* pattern, std::vector<std::string>& arguments) {
  const std::string text = utf8_of(pattern);
  const std::string folder(host_folder_part(text));
  std::vector<std::string> matches;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        matches.push_back(folder + utf8_of(found.cFileName));
      }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  if (matches.empty()) matches.push_back(text);
  std::sort(matches.begin(), matches.end());
  arguments.insert(arguments.end(), matches.begin(), matches.end());
}

}  // namespace

std::vector<std::string> host_arguments(int /*argc*/, const char* const* /*argv*/) {
  // The wide command line: names in any language, whatever the code page.
  int count = 0;
  wchar_t** const words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words == nullptr) return arguments;
  // cmd leaves * and ? in file names to the program, which expands them.
  bool options_ended = false;
  for (int k = 1; k < count; ++k) {
    const std::wstring_view word = words[k];
    const bool file = options_ended || word.empty() || word.front() != L'-';
    if (word == L"--") options_ended = true;
    if (!file || word == L"--") {
      arguments.push_back(utf8_of(words[k]));
      continue;
    }
    const std::wstring meant = file_meant(std::wstring(word));
    if (meant.find_first_of(L"*?") != std::wstring::npos) {
      add_matches(meant.c_str(), arguments);
    } else {
      arguments.push_back(utf8_of(meant.c_str()));
    }
  }
  LocalFree(words);
  return arguments;
}

bool host_console_is_own() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

std::string_view host_folder_part(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\:");
  return separator == std::string_view::npos ? std::string_view{} : name.substr(0, separator + 1);
}

bool host_is_absolute(std::string_view name) {
  if (name.starts_with('\\') || name.starts_with('/')) return true;
  const bool letter =
      !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter && name.size() >= 2 && name[1] == ':';
}

bool host_is_device_name(std::string_view name) {
  std::string_view base = name.substr(host_folder_part(name).size());
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string lower(base);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
         lower[3] >= '1' && lower[3] <= '9';
}

const char* host_readme_name() {
  return "README.txt";
}

std::string host_piped_command(std::string_view answers) {
  return "echo " + std::string(answers) + "| chansep.exe";
}

std::string host_command_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t&|<>^;") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted(argument);
  quoted.insert(quoted.begin(), '"');
  quoted.push_back('"');
  return quoted;
}

std::string host_program_command() {
  wchar_t path[32768];
  const DWORD size = GetModuleFileNameW(nullptr, path, 32768);
  if (size == 0 || size >= 32768) return "chansep.exe";
  std::string quoted = "\"";
  quoted.append(utf8_of(path)).push_back('"');
  return quoted;
}

std::string host_command_file(std::string_view name) {
  std::wstring wide_name;
  int error = 0;
  if (!to_wide_name(name, wide_name, error)) return host_command_argument(name);
  wchar_t full[32768];
  const DWORD size = GetFullPathNameW(wide_name.c_str(), 32768, full, nullptr);
  if (size == 0 || size >= 32768) return host_command_argument(name);
  return host_command_argument(utf8_of(full));
}

namespace {

// Typed answers, read from the console a line at a time as UTF-16 and held
// as UTF-8 until taken.
std::string typed_answers;
std::size_t typed_taken = 0;

bool stdin_is_console() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace

int host_answer_byte() {
  if (!stdin_is_console()) return std::getc(stdin);
  while (typed_taken == typed_answers.size()) {
    wchar_t line[1024];
    DWORD got = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), line, 1023, &got, nullptr) || got == 0) {
      return EOF;
    }
    line[got] = L'\0';
    typed_answers = utf8_of(line);
    typed_taken = 0;
  }
  return static_cast<unsigned char>(typed_answers[typed_taken++]);
}

namespace {

// The code page the answers' names came in, once a name that is not UTF-8
// told it by naming a file in it; 0 before.
UINT answers_code_page = 0;

// The readings of that first name, when neither named a file.
std::string untold_readings;

}  // namespace

std::string host_name_readings() {
  return untold_readings;
}

std::string host_name_from_answer(std::string name) {
  if (name.empty() || !wide_of(name, CP_UTF8).empty()) return name;
  // Not UTF-8: piped in the console's code page (cmd's echo) or in the ANSI
  // one (programs of that code page). The first such name, the input's,
  // says which by naming a file in one of them only; later names take it.
  if (answers_code_page == 0) {
    const UINT console = GetConsoleCP() != 0 ? GetConsoleCP() : GetOEMCP();
    const std::wstring in_console = wide_of(name, console);
    const std::wstring in_ansi = wide_of(name, CP_ACP);
    const bool console_finds = !in_console.empty() && finds_a_file(in_console);
    const bool ansi_finds = !in_ansi.empty() && finds_a_file(in_ansi);
    if (console_finds != ansi_finds) answers_code_page = console_finds ? console : CP_ACP;
    if (!console_finds && !ansi_finds && untold_readings.empty()) {
      untold_readings = "in code page " + std::to_string(console) + " \"" +
                        utf8_of(in_console.c_str()) + "\", in ANSI (code page " +
                        std::to_string(GetACP()) + ") \"" + utf8_of(in_ansi.c_str()) + "\"";
    }
  }
  const std::wstring wide = wide_of(name, answers_code_page != 0 ? answers_code_page : CP_ACP);
  return wide.empty() ? name : utf8_of(wide.c_str());
}

namespace {

// Writes `text` (UTF-8) to console `out` as UTF-16, each line feed after a
// carriage return as the C library writes text. False when it cannot.
bool write_console(HANDLE out, std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + 16);
  for (const char c : text) {
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  std::wstring wide = wide_of(lines, CP_UTF8);
  if (wide.empty() && !lines.empty()) wide = wide_of(lines, CP_ACP);
  const wchar_t* data = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD put = 0;
    const DWORD chunk = left > 8192 ? 8192 : static_cast<DWORD>(left);
    if (!WriteConsoleW(out, data, chunk, &put, nullptr) || put == 0) return false;
    data += put;
    left -= put;
  }
  return true;
}

}  // namespace

bool host_write_terminal(std::string_view text) {
  return write_console(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

bool host_write_error_console(std::string_view text) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(error, &mode) == 0) return false;
  write_console(error, text);
  return true;
}
