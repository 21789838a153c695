// A name field's one procedure.
#include "host/name_field.h"

#include <algorithm>

bool name_field::assign(std::string_view s) {
  if (s.size() > name_bytes) return false;
  std::copy(s.begin(), s.end(), text);
  text[s.size()] = '\0';
  size = s.size();
  return true;
}
