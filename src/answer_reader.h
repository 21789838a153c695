// The dialogue's answers, read from standard input. Each answer starts where
// the previous one stopped: whitespace, line ends included, is skipped, and
// what an answer leaves unread is what the next prompt reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most bytes one answer takes, so that no answer stream, however long
// its lines, is held in memory whole: a longer token or number is cut there,
// and the rest of it is what the next question reads.
inline constexpr std::size_t max_answer_bytes = 4096;

// Reads a whitespace-free token of up to max_answer_bytes. False at the end
// of input.
bool read_token(std::string& token);

// Reads a decimal integer, saturated to the 32-bit range. False, with `value`
// unchanged, when no integer begins here.
bool read_integer(std::int32_t& value);

// Forgets what was taken from standard input but not yet answered, for a
// standard input that starts anew (a further run in the same process).
void forget_pending_answers();

// Reads a decimal real rounded to single precision. False, with `value`
// unchanged, when no real begins here.
bool read_real(float& value);
