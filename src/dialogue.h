// The dialogue's questions: each prompt said, its answer read, and an answer
// that cannot be taken named on the console. The driver decides what a
// refused answer means for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Says "Error:  `text`" on its own line, as every error of a run is said.
void say_error(std::string_view text);

// Asks `prompt` and reads a whole number into `value`. True when the run
// goes on: the answer was read, or the answers have ended (`value` keeps
// its value). False, after saying why, when the answer cannot be read.
bool ask_int(std::string_view prompt, std::int32_t& value);

// ask_int for a real number.
bool ask_real(std::string_view prompt, float& value);

// The answer to `prompt`: `given` when the command line gives it (0 or
// more), without asking or saying anything; else asked as ask_int asks.
bool answer_int(std::string_view prompt, std::int32_t given, std::int32_t& value);

// How reading a file name went.
enum class name_answer {
  taken,    // `name` holds it
  ended,    // the answers ended before it
  refused,  // an error said why: an unclosed quote, text after the closing one, an
            // empty name, a device's name, or one longer than its limit
};

// Reads the name answered for `what` ("input filename", "output filename
// prefix"), of at most `capacity` characters, and checks it names a file.
name_answer ask_name(const char* what, std::size_t capacity, std::string& name);

// Checks a name from the command line as ask_name checks an answer.
bool name_is_usable(const char* what, std::size_t capacity, const std::string& name);
