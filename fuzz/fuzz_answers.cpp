// The answer readers over any byte stream on standard input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "answer_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the order of the readers; the rest is the input.
  const unsigned order = data[0];
  std::FILE* const in = std::tmpfile();
  if (in == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, in);
  std::rewind(in);
  std::FILE* const saved = stdin;
  stdin = in;
  forget_pending_answers();
  for (int i = 0; i < 64; ++i) {
    switch ((order >> (2 * (i % 4))) & 3) {
      case 0: {
        std::string token;
        if (read_name(token) == name_outcome::ended) i = 64;
        // A name in quotes may hold blanks, but never a line end.
        if (token.find_first_of("\n\r") != std::string::npos) std::abort();
        if (token.size() > max_answer_bytes) std::abort();
        break;
      }
      case 1:
      case 3: {
        std::int32_t value = 7;
        std::string typed;
        if (read_integer(value, typed) != answer_outcome::read && value != 7) std::abort();
        break;
      }
      default: {
        float value = 7;
        std::string typed;
        if (read_real(value, typed) != answer_outcome::read && value != 7) std::abort();
        break;
      }
    }
  }
  stdin = saved;
  std::fclose(in);
  return 0;
}
