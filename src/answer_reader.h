// The dialogue's answers, read from standard input. Each answer starts where
// the previous one stopped: whitespace, line ends included, is skipped, and
// an answer runs to the next whitespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most bytes one answer takes, so that no answer stream, however long
// its lines, is held in memory whole: a longer name is cut there (the rest
// is what the next question reads), and a longer number is unreadable.
inline constexpr std::size_t max_answer_bytes = 4096;

// How reading a number went.
enum class answer_outcome {
  read,                // the answer is a number of the question's syntax, and nothing else
  ended,               // the answers ended before this one: nothing to read
  not_a_number,        // the answer is no number, or more than one
  not_a_whole_number,  // a real number where a whole one is asked for
};

// Reads a whitespace-free token of up to max_answer_bytes. False at the end
// of input.
bool read_token(std::string& token);

// Reads a decimal integer, saturated to the 32-bit range. Unless the outcome
// is `read`, `value` is unchanged; when the answer cannot be read, `typed`
// holds it as typed (up to the next whitespace) and it stays unread.
answer_outcome read_integer(std::int32_t& value, std::string& typed);

// Forgets what was taken from standard input but not yet answered, for a
// standard input that starts anew (a further run in the same process).
void forget_pending_answers();

// Reads a decimal real rounded to single precision, as read_integer reads
// an integer.
answer_outcome read_real(float& value, std::string& typed);
