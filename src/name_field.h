// File names held in place: the input file's, the prefix and the channel
// files'. A name longer than its field is refused where it is answered.
#pragma once

#include <cstddef>
#include <string_view>

// Characters of a file name.
inline constexpr std::size_t name_capacity = 259;
// Characters of the output prefix: with ".16", a name.
inline constexpr std::size_t prefix_capacity = name_capacity - 4;

// A file name of at most name_capacity characters held in place.
struct name_field {
  char text[name_capacity + 1] = {};
  std::size_t size = 0;

  // Replaces the content; false (content unchanged) when `s` is too long.
  bool assign(std::string_view s);
  std::string_view view() const { return {text, size}; }
};
