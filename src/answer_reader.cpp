// The answers, read from standard input only as far as each one needs.
#include "answer_reader.h"

#include <cstdio>
#include <string>

#include "number_parse.h"

namespace {

// Characters taken from standard input but not yet consumed by an answer:
// pending from pending_start on.
std::string pending;
std::size_t pending_start = 0;

// Whether `c`, a character or EOF, is whitespace; EOF is not.
bool is_whitespace(int c) {
  return c != EOF && is_space(static_cast<char>(c));
}

// The character `offset` places past the first unconsumed one, reading from
// standard input only as far as needed; EOF past the end of input.
int peek(std::size_t offset) {
  while (pending.size() - pending_start <= offset) {
    const int c = std::getc(stdin);
    if (c == EOF) return EOF;
    pending.push_back(static_cast<char>(c));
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
  while (is_whitespace(peek(0))) consume(1);
}

bool may_continue_number(int c, bool real) {
  if (c != EOF && is_digit(static_cast<char>(c))) return true;
  if (c == '+' || c == '-') return true;
  return real && (c == '.' || c == 'e' || c == 'E');
}

// Parses one number from the unconsumed input. Only the characters that
// could extend a number are read ahead, so an answer typed on a terminal
// never waits for a further line.
parse_result next_number(number_variant variant) {
  skip_whitespace();
  const bool real = variant == number_variant::answer_real;
  std::size_t length = 0;
  while (length < max_answer_bytes && may_continue_number(peek(length), real)) ++length;
  const char* const first = pending.data() + pending_start;
  const parse_result result = parse_number(first, first + length, variant);
  consume(static_cast<std::size_t>(result.ptr - first));
  return result;
}

}  // namespace

bool read_token(std::string& token) {
  skip_whitespace();
  if (peek(0) == EOF) return false;
  std::size_t length = 0;
  while (length < max_answer_bytes) {
    const int c = peek(length);
    if (c == EOF || is_whitespace(c)) break;
    ++length;
  }
  token.assign(pending, pending_start, length);
  consume(length);
  return true;
}

bool read_integer(std::int32_t& value) {
  const parse_result r = next_number(number_variant::answer_integer);
  if (!r.found) return false;
  value = static_cast<std::int32_t>(r.value);
  return true;
}

bool read_real(float& value) {
  const parse_result r = next_number(number_variant::answer_real);
  if (!r.found) return false;
  value = static_cast<float>(r.value);
  return true;
}

void forget_pending_answers() {
  pending.clear();
  pending_start = 0;
}
