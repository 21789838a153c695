// Writing numbers: the text of each conversion the message templates use,
// laid out from the 17-digit decimal form. The channel files' inline
// "%14.7e" path is in render_exponent_14.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The placeholders of the message templates that take a real number, named
// after their formats.
enum class conversion {
  fixed,          // "%f": fixed point, 6 digits after the point
  exponent_14_7,  // "%14.7e": 7 digits after the point, width 14
  general_14_7,   // "%14.7g": 7 significant digits, width 14
  general_14_4,   // "%14.4g": 4 significant digits, width 14
  general_9_4,    // "%9.4g": 4 significant digits, width 9
};

// The room that any one rendering needs ("%f" of the largest double).
inline constexpr std::size_t max_render_size = 330;

// Writes the text of `value` in `c` at `out` (room for max_render_size bytes)
// and returns the end. Zeros render without a minus sign; non-finite values
// as "inf", "-inf" or "nan"; a result wider than the width is never cut.
char* render_to(char* out, conversion c, double value);

// render_to as a string.
std::string render(conversion c, double value);

// render without the blanks that pad it to its width, as a number is shown
// inside a sentence.
std::string render_unpadded(conversion c, double value);

// "%ld": the decimal digits of `value`, a leading "-" when it is negative.
std::string render_integer(std::int64_t value);

// render_exponent_14 (render_exponent_14.h) for every value, without its
// inline short path.
char* render_exponent_14_wide(char* out, double value);
