// File names held in place: the input file's, the prefix and the channel
// files'. A name longer than its field is refused where it is answered.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Characters of a file name.
inline constexpr std::size_t name_capacity = 259;
// Characters of the output prefix: with ".16", a name.
inline constexpr std::size_t prefix_capacity = name_capacity - 4;
// Bytes of a name of name_capacity characters in UTF-8, 4 at most each.
inline constexpr std::size_t name_bytes = 4 * name_capacity;

// A file name of at most name_capacity characters held in place, as UTF-8
// (on POSIX as the bytes given).
struct name_field {
  char text[name_bytes + 1] = {};
  std::size_t size = 0;

  // Replaces the content; false (content unchanged) when `s` is longer than
  // name_bytes.
  bool assign(std::string_view s);
  std::string_view view() const { return {text, size}; }
};

// The output prefix that puts a file's outputs beside it: its name without
// the extension; the whole name when the extension is one of the outputs'
// own (a number or "par").
std::string prefix_for_input(std::string_view name);

// The characters of `text` as UTF-8 counts them: every byte but those of
// the form 10xxxxxx, which continue a character.
std::size_t characters_in(std::string_view text);
