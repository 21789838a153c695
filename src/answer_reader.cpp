// The answers, read from standard input only as far as each one needs.
#include "answer_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/platform.h"
#include "input/utf16_text.h"
#include "number/number_parse.h"

namespace {

// Characters taken from standard input but not yet consumed by an answer:
// pending from pending_start on.
std::string pending;
std::size_t pending_start = 0;
bool start_seen = false;  // the answers' first bytes were looked at for a byte-order mark

// UTF-16 answers (Notepad's "Unicode"): their byte order, 'l' or 'b', or 0;
// and the bytes read of the character being taken.
char answers_order = 0;
unsigned char carried[4] = {};
std::size_t carried_count = 0;

// Appends the answers' next character to `pending`: its byte, or in UTF-16
// answers the UTF-8 of its code point. False at the end of the answers.
bool take_answer_character() {
  if (answers_order == 0) {
    const int c = host_answer_byte();
    if (c == EOF) return false;
    pending.push_back(static_cast<char>(c));
    return true;
  }
  bool more = true;
  for (;;) {
    std::uint32_t point = 0;
    const std::size_t took = take_utf16_point(carried, carried_count, answers_order, more, point);
    if (took > 0) {
      char utf8[4];
      pending.append(utf8, put_utf8(point, utf8));
      std::copy(carried + took, carried + carried_count, carried);
      carried_count -= took;
      return true;
    }
    if (!more) return false;
    const int c = host_answer_byte();
    if (c == EOF) {
      more = false;
    } else {
      carried[carried_count++] = static_cast<unsigned char>(c);
    }
  }
}

// Whether `c`, a character or EOF, is whitespace; EOF is not.
bool is_whitespace(int c) {
  return c != EOF && is_space(static_cast<char>(c));
}

// The character `offset` places past the first unconsumed one, reading from
// standard input only as far as needed; EOF past the end of input.
int peek(std::size_t offset) {
  while (pending.size() - pending_start <= offset) {
    if (!take_answer_character()) return EOF;
  }
  return static_cast<unsigned char>(pending[pending_start + offset]);
}

void consume(std::size_t count) {
  pending_start += count;
  if (pending_start == pending.size()) {
    pending.clear();
    pending_start = 0;
  }
}

void skip_whitespace() {
  if (!start_seen) {
    start_seen = true;
    if (peek(0) != EOF && peek(1) != EOF) {
      const unsigned char mark[2] = {static_cast<unsigned char>(peek(0)),
                                     static_cast<unsigned char>(peek(1))};
      answers_order = utf16_order_of(mark);
      if (answers_order != 0) consume(2);
    }
    if (peek(0) == 0xEF && peek(1) == 0xBB && peek(2) == 0xBF) consume(3);
  }
  while (is_whitespace(peek(0))) consume(1);
}

// The length of the answer that starts at the first unconsumed character:
// up to the next whitespace or the end of the answers, at most one byte more
// than max_answer_bytes. The line that ends it is read already (a typed
// line ends in a line feed), so an answer typed on a terminal never waits
// for a further line.
std::size_t answer_length() {
  std::size_t length = 0;
  while (length <= max_answer_bytes) {
    const int c = peek(length);
    if (c == EOF || is_whitespace(c)) break;
    ++length;
  }
  return length;
}

// Reads one number of `variant`: the whole answer must be one.
answer_outcome next_number(number_variant variant, parse_result& result, std::string& typed) {
  skip_whitespace();
  if (peek(0) == EOF) return answer_outcome::ended;
  const std::size_t length = answer_length();
  const char* const first = pending.data() + pending_start;
  const char* const end = first + length;
  result = parse_number(first, end, variant);
  if (result.found && result.ptr == end && length <= max_answer_bytes) {
    consume(length);
    return answer_outcome::read;
  }
  typed.assign(first, length);
  if (length > max_answer_bytes) return answer_outcome::not_a_number;  // longer than any number
  if (variant == number_variant::answer_integer) {
    const parse_result real = parse_number(first, end, number_variant::answer_real);
    if (real.found && real.ptr == end) return answer_outcome::not_a_whole_number;
  }
  return answer_outcome::not_a_number;
}

}  // namespace

name_outcome read_name(std::string& name) {
  skip_whitespace();
  if (peek(0) == EOF) return name_outcome::ended;
  if (peek(0) != '"') {
    const std::size_t length = std::min(answer_length(), max_answer_bytes);
    name.assign(pending, pending_start, length);
    consume(length);
    return name_outcome::read;
  }
  // In quotes: up to the closing one, on the same line. A longer name is
  // cut at max_answer_bytes like an unquoted one, and the rest is left.
  std::size_t length = 0;
  int c = peek(1);
  while (c != '"' && c != '\n' && c != '\r' && c != EOF && length < max_answer_bytes) {
    ++length;
    c = peek(length + 1);
  }
  name.assign(pending, pending_start + 1, length);
  if (c == '"') {
    const int after = peek(length + 2);
    if (after != EOF && !is_whitespace(after)) {
      std::size_t whole = length + 2;  // the quoted part, then up to the next whitespace
      while (whole < max_answer_bytes && peek(whole) != EOF && !is_whitespace(peek(whole))) {
        ++whole;
      }
      // The answer as typed, cut at max_answer_bytes like any other: a
      // quoted part of the longest leaves no room for its quotes.
      name.assign(pending, pending_start, std::min(whole, max_answer_bytes));
      consume(whole);
      return name_outcome::text_after_quote;
    }
    consume(length + 2);
    return name_outcome::read;
  }
  consume(length + 1);
  if (length == max_answer_bytes) return name_outcome::read;
  return name_outcome::unclosed_quote;
}

answer_outcome read_integer(std::int32_t& value, std::string& typed) {
  parse_result r;
  const answer_outcome outcome = next_number(number_variant::answer_integer, r, typed);
  if (outcome == answer_outcome::read) value = static_cast<std::int32_t>(r.value);
  return outcome;
}

answer_outcome read_real(float& value, std::string& typed) {
  parse_result r;
  const answer_outcome outcome = next_number(number_variant::answer_real, r, typed);
  if (outcome == answer_outcome::read) value = static_cast<float>(r.value);
  return outcome;
}

void forget_pending_answers() {
  pending.clear();
  pending_start = 0;
  start_seen = false;
  answers_order = 0;
  carried_count = 0;
}
