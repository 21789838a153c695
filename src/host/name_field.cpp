// A name field's one procedure.
#include "host/name_field.h"

#include <algorithm>
#include <string>

#include "host/platform.h"

bool name_field::assign(std::string_view s) {
  // The text array holds name_bytes + 1 bytes, so a string of exactly name_bytes still leaves room
  // for the terminator written below.
  if (s.size() > name_bytes) return false;
  std::copy(s.begin(), s.end(), text);
  text[s.size()] = '\0';
  size = s.size();
  return true;
}

std::string prefix_for_input(std::string_view name) {
  const std::size_t folder = host_folder_part(name).size();
  const std::size_t dot = name.rfind('.');
  // A dot at or before the end of the folder part gives no extension, so the whole name is kept.
  if (dot == std::string_view::npos || dot <= folder) return std::string(name);
  const std::string_view extension = name.substr(dot + 1);
  bool digits = !extension.empty();
  for (const char c : extension) {
    if (c < '0' || c > '9') digits = false;
  }
  // For example, "run.csv" gives "run", while "run.16", "run.par" and "run." are kept whole.
  if (digits || extension == "par" || extension.empty()) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::size_t characters_in(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Every byte but a UTF-8 continuation byte (10xxxxxx) starts a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}
