// How a data line splits into fields: the scanning helpers, and the two
// syntaxes the layouts use, fields separated by runs of whitespace and
// fields separated by one delimiter each. A syntax finds where the next
// field starts; the numbers themselves are parsed by the reader. What a
// syntax sees that may not be what was meant (a field its number does not
// end, an empty field) it hands to its `observer`, a type with
//   template <class syntax>
//   static void odd_field(const char* start, const char* end, const data_line&);
//   static void empty_field(const data_line&);
// called with the syntax itself, so that this layer calls nothing above it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "number/number_parse.h"

// A data line being split: its bytes, line end included, and its number
// among the data lines. The out-of-line slow paths take its parts one by
// one, so that it never needs to be in memory.
struct data_line {
  const char* first;
  const char* last;
  std::int32_t index;
};

namespace field_scan {

inline const char* skip_space(const char* p, const char* last) {
  while (p != last && is_space(*p)) ++p;
  return p;
}

inline const char* skip_field(const char* p, const char* last) {
  while (p != last && !is_space(*p)) ++p;
  return p;
}

// The start of the field after the one `p` is in (or after the whitespace
// at `p`); `last` when the line has no more fields.
inline const char* field_after(const char* p, const char* last) {
  return skip_space(skip_field(p, last), last);
}

// A byte that may surround a field: whitespace other than the delimiter
// (with no delimiter, any whitespace).
constexpr bool is_blank(char c, char delimiter) {
  return is_space(c) && c != delimiter;
}

inline const char* skip_blanks(const char* p, const char* last, char delimiter) {
  while (p != last && is_blank(*p, delimiter)) ++p;
  return p;
}

// The first `delimiter` from `p` on, or null when the line has none.
inline const char* find_delimiter(const char* p, const char* last, char delimiter) {
  return static_cast<const char*>(std::memchr(p, delimiter, static_cast<std::size_t>(last - p)));
}

// skip_field for a line that ends in a line feed with 8 readable bytes
// after it: a word at a time up to the first byte below '!', which the line
// feed bounds.
inline const char* skip_field_in_room(const char* p, const char* last) {
  if constexpr (std::endian::native == std::endian::little) {
    using parse_detail::repeat_byte;
    for (;;) {
      const std::uint64_t word = parse_detail::load8(p);
      // The lowest byte marked is exactly the first below '!'; a borrow may
      // only mark bytes after it.
      const std::uint64_t below = (word - repeat_byte(0x21)) & ~word & repeat_byte(0x80);
      if (below != 0) {
        p += std::countr_zero(below) >> 3;
        break;
      }
      p += 8;
    }
  }
  return skip_field(p, last);  // at once at a space; on past other control bytes
}

// `field` without the double quotes around it and the blanks inside them,
// as CSV quotes fields; false, `field` unchanged, when it is not quoted so.
inline bool unquoted(std::string_view& field) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
  field = field.substr(1, field.size() - 2);
  while (!field.empty() && is_space(field.front())) field.remove_prefix(1);
  while (!field.empty() && is_space(field.back())) field.remove_suffix(1);
  return true;
}

}  // namespace field_scan

// Fields separated by runs of whitespace, numbers written with `point`.
template <char point, class observer>
struct blank_separated {
  static constexpr char delimiter = 0;
  static constexpr char mark = point;

  // Where the line's first field starts, or `last` for a blank line.
  static const char* line_start(const char* first, const char* last) {
    return field_scan::skip_space(first, last);
  }
  // Past the index field that starts at `c`.
  template <bool in_room>
  static const char* skip_index(const char* c, const char* last) {
    return in_room ? field_scan::skip_field_in_room(c, last) : field_scan::skip_field(c, last);
  }
  // The first field's start when the line has no index.
  static const char* first_field(const char* c, const data_line& /*line*/) { return c; }
  // The start of the field after the number that ends at `p`; see
  // next_in_room. p[1] must be readable when `in_room`.
  template <bool in_room>
  static const char* next(const char* p, const data_line& line) {
    if (in_room || line.last - p >= 2) return next_in_room(p, line);
    return next_the_long_way(p, line);
  }
  // What next returns when the line has no more fields.
  static const char* no_more_fields(const data_line& line) { return line.last; }
  // Whether `p` holds the usual separator, one blank or tab, and p[1] a
  // field's first byte. p[1] must be readable.
  static bool one_separator(const char* p) {
    const auto separator = static_cast<unsigned char>(p[0]);
    return (separator == ' ' || separator == '\t') && static_cast<unsigned char>(p[1]) > ' ';
  }
  // Whether a line's last number, ending at `number_end`, ends its field.
  static bool number_ends_field(const char* number_end, const char* last) {
    return number_end == last || is_space(*number_end);
  }
  // The fields after the one that `number_end` lies in.
  static std::size_t fields_after(const char* number_end, const char* last) {
    std::size_t fields = 0;
    for (const char* c = field_scan::field_after(number_end, last); c != last;
         c = field_scan::field_after(c, last)) {
      ++fields;
    }
    return fields;
  }
  // Hands the field that `number_end` lies in, which the number does not
  // end, to the observer.
  [[gnu::noinline]] static void report_odd_field(const char* number_end, const data_line& line) {
    const char* start = number_end;
    while (start != line.first && !is_space(start[-1])) --start;
    observer::template odd_field<blank_separated>(
        start, field_scan::skip_field(number_end, line.last), line);
  }
  // How many fields start before `start`, a field's start in the line that
  // begins at `first`.
  static int fields_before(const char* first, const char* start) {
    int count = 0;
    for (const char* c = field_scan::skip_space(first, start); c < start;
         c = field_scan::field_after(c, start)) {
      ++count;
    }
    return count;
  }
  // Field `ordinal` (from 0) of the line; empty, at the line's end, when the
  // line has fewer fields.
  static std::string_view field_at(const data_line& line, int ordinal) {
    const char* c = field_scan::skip_space(line.first, line.last);
    for (; ordinal > 0 && c != line.last; --ordinal) c = field_scan::field_after(c, line.last);
    return {c, static_cast<std::size_t>(field_scan::skip_field(c, line.last) - c)};
  }
  // Hands each field of the line from `first` to `last` to `take`, in
  // order, as the reader reads it; returns how many there are.
  template <class taker>
  static std::size_t for_each_field(const char* first, const char* last, taker&& take) {
    std::size_t count = 0;
    for (const char* c = field_scan::skip_space(first, last); c != last;
         c = field_scan::skip_space(c, last)) {
      const char* const end = field_scan::skip_field(c, last);
      take(std::string_view{c, static_cast<std::size_t>(end - c)});
      ++count;
      c = end;
    }
    return count;
  }

 private:
  // The start of the field after the number that ends at `p`, or after the
  // index; line.last when the line has no more fields. p[1] must be
  // readable. A number followed by other bytes than whitespace is reported.
  static const char* next_in_room(const char* p, const data_line& line) {
    // Fields are mostly separated by one blank or tab; every byte above the
    // blank starts a field.
    if (one_separator(p)) return p + 1;
    return next_the_long_way(p, line);
  }
  // next_in_room past the one separator of one blank or tab: several
  // blanks, a line end, or a number followed by other bytes. Out of line,
  // so that the fields' loop keeps its registers.
  [[gnu::noinline]] static const char* next_the_long_way(const char* p, const data_line& line) {
    if (p != line.last && !is_space(*p)) report_odd_field(p, line);
    return field_scan::field_after(p, line.last);
  }
};

// Fields separated by one `separator` byte each, blanks around a field
// ignored, numbers written with `point`.
template <char separator, char point, class observer>
struct delimiter_separated {
  static constexpr char delimiter = separator;
  static constexpr char mark = point;

  static const char* line_start(const char* first, const char* last) {
    return field_scan::skip_blanks(first, last, delimiter);
  }
  // The delimiter after the index, or null when the line has none.
  template <bool in_room>
  static const char* skip_index(const char* c, const char* last) {
    return field_scan::find_delimiter(c, last, delimiter);
  }
  static const char* first_field(const char* c, const data_line& line) {
    if (*c == delimiter) observer::empty_field(line);
    return c;
  }
  // The start of the field after the number that ends at `p`; null when the
  // line has no more fields. An empty field starts at the next delimiter or
  // at the line end. p[1] must be readable when `in_room`.
  template <bool in_room>
  static const char* next(const char* p, const data_line& line) {
    if (in_room || line.last - p >= 2) return next_in_room(p, line);
    return next_the_long_way(p, line);
  }
  static const char* no_more_fields(const data_line& /*line*/) { return nullptr; }
  // Whether `p` holds the delimiter and p[1] the first byte of a field that
  // is not empty. p[1] must be readable.
  static bool one_separator(const char* p) {
    const auto next = static_cast<unsigned char>(p[1]);
    return p[0] == delimiter && next > ' ' && next != static_cast<unsigned char>(delimiter);
  }
  static bool number_ends_field(const char* number_end, const char* last) {
    const char* const c = field_scan::skip_blanks(number_end, last, delimiter);
    return c == last || *c == delimiter;
  }
  // The fields after the one that `number_end` lies in; an empty last
  // field (a delimiter that ends the line, as some exporters write) is none.
  static std::size_t fields_after(const char* number_end, const char* last) {
    auto fields = static_cast<std::size_t>(std::count(number_end, last, delimiter));
    const char* end = last;
    while (end != number_end && field_scan::is_blank(end[-1], delimiter)) --end;
    if (fields > 0 && end != number_end && end[-1] == delimiter) --fields;
    return fields;
  }
  [[gnu::noinline]] static void report_odd_field(const char* number_end, const data_line& line) {
    const char* start = number_end;
    while (start != line.first && start[-1] != delimiter) --start;
    start = field_scan::skip_blanks(start, line.last, delimiter);
    const char* end = field_scan::find_delimiter(number_end, line.last, delimiter);
    if (end == nullptr) end = line.last;
    while (end != start && field_scan::is_blank(end[-1], delimiter)) --end;
    observer::template odd_field<delimiter_separated>(start, end, line);
  }
  static int fields_before(const char* first, const char* start) {
    return static_cast<int>(std::count(first, start, delimiter));
  }
  // Field `ordinal` (from 0) without the blanks around it; empty when the
  // line has fewer fields.
  static std::string_view field_at(const data_line& line, int ordinal) {
    const char* c = line.first;
    for (; ordinal > 0; --ordinal) {
      c = field_scan::find_delimiter(c, line.last, delimiter);
      if (c == nullptr) return {};
      ++c;
    }
    c = field_scan::skip_blanks(c, line.last, delimiter);
    const char* end = field_scan::find_delimiter(c, line.last, delimiter);
    if (end == nullptr) end = line.last;
    while (end != c && field_scan::is_blank(end[-1], delimiter)) --end;
    return {c, static_cast<std::size_t>(end - c)};
  }
  // Hands each field of the line from `first` to `last` to `take`, in
  // order, as the reader reads it: without the blanks around it and the
  // double quotes around a quoted one; a delimiter that ends the line
  // starts no field (fields_after's rule), a line of blanks holds none.
  // Returns how many there are.
  template <class taker>
  static std::size_t for_each_field(const char* first, const char* last, taker&& take) {
    if (field_scan::skip_blanks(first, last, delimiter) == last) return 0;
    std::size_t count = 0;
    for (const char* p = first;;) {
      const char* const start = field_scan::skip_blanks(p, last, delimiter);
      const char* const found = field_scan::find_delimiter(start, last, delimiter);
      const char* end = found == nullptr ? last : found;
      while (end != start && field_scan::is_blank(end[-1], delimiter)) --end;
      std::string_view field{start, static_cast<std::size_t>(end - start)};
      field_scan::unquoted(field);
      if (found == nullptr && field.empty() && count > 0) return count;
      take(field);
      ++count;
      if (found == nullptr) return count;
      p = found + 1;
    }
  }

 private:
  static const char* next_in_room(const char* p, const data_line& line) {
    if (one_separator(p)) return p + 1;
    return next_the_long_way(p, line);
  }
  // next_in_room past anything but one delimiter followed by a field's first
  // byte: blanks, an empty field, the line's end, or a number followed by
  // other bytes, which is reported.
  [[gnu::noinline]] static const char* next_the_long_way(const char* p, const data_line& line) {
    const char* sep = field_scan::skip_blanks(p, line.last, delimiter);
    if (sep == line.last) return nullptr;
    if (*sep != delimiter) {
      report_odd_field(p, line);
      sep = field_scan::find_delimiter(sep, line.last, delimiter);
      if (sep == nullptr) return nullptr;
    }
    const char* const field = field_scan::skip_blanks(sep + 1, line.last, delimiter);
    if (field != line.last && *field != delimiter) return field;
    observer::empty_field(line);
    // An empty last field starts at its line end, where no number is read
    // and from where no other field follows.
    return field == line.last ? sep + 1 : field;
  }
};

// Calls `use` with the syntax, observed by `observer`, that splits fields
// separated by `delimiter` (',', ';' or '\t'; any other byte: runs of
// whitespace) with numbers written with decimal commas when
// `decimal_comma` (not with ','), and returns what it returns: the one
// choice among the seven syntaxes, for the reader and the layout finder.
template <class observer, class user>
auto with_field_syntax(char delimiter, bool decimal_comma, user&& use) {
  if (delimiter == ',') return use(delimiter_separated<',', '.', observer>{});
  if (delimiter == ';') {
    return decimal_comma ? use(delimiter_separated<';', ',', observer>{})
                         : use(delimiter_separated<';', '.', observer>{});
  }
  if (delimiter == '\t') {
    return decimal_comma ? use(delimiter_separated<'\t', ',', observer>{})
                         : use(delimiter_separated<'\t', '.', observer>{});
  }
  return decimal_comma ? use(blank_separated<',', observer>{})
                       : use(blank_separated<'.', observer>{});
}

// An observer that takes no notes, for splitting lines alone.
struct no_field_notes {
  template <class syntax>
  static void odd_field(const char* /*start*/, const char* /*end*/, const data_line& /*line*/) {}
  static void empty_field(const data_line& /*line*/) {}
};

// The fields of `line` (its line end included or not) as the reader splits
// them under the syntax of `delimiter` and `decimal_comma` (see
// with_field_syntax), the first `max_fields` of them in `fields`. Returns
// how many there are in all.
template <class container>
std::size_t split_line_fields(std::string_view line, char delimiter, bool decimal_comma,
                              container& fields, std::size_t max_fields) {
  fields.clear();
  return with_field_syntax<no_field_notes>(delimiter, decimal_comma, [&](auto syntax) {
    return decltype(syntax)::for_each_field(line.data(), line.data() + line.size(),
                                            [&](std::string_view field) {
                                              if (fields.size() < max_fields)
                                                fields.push_back(field);
                                            });
  });
}
