// The answer readers over answers as bytes and as UTF-16: what each answer
// reads as, and that a name never holds more than max_answer_bytes however
// the answer is quoted or encoded.
#include "answer_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Reads the first name of `answers` from standard input.
name_outcome first_name_of(const std::string& answers, std::string& name) {
  std::FILE* const in = std::tmpfile();
  std::fwrite(answers.data(), 1, answers.size(), in);
  std::rewind(in);
  std::FILE* const saved = stdin;
  stdin = in;
  forget_pending_answers();
  const name_outcome outcome = read_name(name);
  stdin = saved;
  std::fclose(in);
  return outcome;
}

// `text` (ASCII and U+4E00 written as '~') in UTF-16LE after its byte-order mark.
std::string utf16(const std::string& text) {
  std::string bytes = "\xff\xfe";
  for (const char c : text) {
    if (c == '~') {
      bytes += std::string("\x00\x4e", 2);
    } else {
      bytes += c;
      bytes += '\0';
    }
  }
  return bytes;
}

TEST(answer_reader, names_are_never_longer_than_the_longest_answer) {
  const std::string longest(max_answer_bytes, 'p');
  // 1365 characters of three UTF-8 bytes and one of one: the longest quoted part.
  const std::string wide = std::string(1365, '~') + "a";
  struct name_case {
    const char* what;
    std::string answers;
    name_outcome outcome;
    std::size_t length;  // of the name read
  };
  const name_case cases[] = {
      {"a quoted name of the longest", "\"" + longest + "\" x", name_outcome::read,
       max_answer_bytes},
      {"a quoted name of the longest with text after its quote", "\"" + longest + "\"x\n",
       name_outcome::text_after_quote, max_answer_bytes},
      {"an unquoted name longer than the longest", longest + "pp out", name_outcome::read,
       max_answer_bytes},
      {"UTF-16: a quoted name of the longest with text after its quote",
       utf16("\"" + wide + "\"x\n"), name_outcome::text_after_quote, max_answer_bytes},
      {"UTF-16: a short quoted name with text after its quote", utf16("\"~\"x y"),
       name_outcome::text_after_quote, 6},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    std::string name;
    EXPECT_EQ(first_name_of(t.answers, name), t.outcome);
    EXPECT_EQ(name.size(), t.length);
  }
}

}  // namespace
