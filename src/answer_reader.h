// The dialogue's answers, read from standard input. Each answer starts where
// the previous one stopped: whitespace, line ends included, is skipped, and
// an answer runs to the next whitespace (a name in double quotes to its
// closing quote).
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

// How reading a name went.
enum class name_outcome {
  read,              // a name was read
  ended,             // the answers ended before this one
  unclosed_quote,    // the name opens a double quote that its line does not close
  text_after_quote,  // the closing quote is followed by more than whitespace
};

// Reads a name of up to max_answer_bytes: the answer up to the next
// whitespace or, when it starts with a double quote, the text up to the
// closing quote, blanks included ("C:\Lab Data\run 1.txt" gives the name
// without its quotes). A quote not closed before the end of its line is
// `unclosed_quote`, with the text after it in `name`; the line is read. A
// closing quote followed by more than whitespace is `text_after_quote`,
// with the whole answer, quotes and all, in `name`. A UTF-8 byte-order mark
// that starts the answers (as Notepad saves them) is no part of them.
name_outcome read_name(std::string& name);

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
