#include "input/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/input_file.h"
#include "input/sample_table.h"
#include "test_support.h"

namespace {

std::vector<std::string> echoed;

void collect(std::int32_t index, std::string_view line) {
  EXPECT_EQ(index, static_cast<std::int32_t>(echoed.size()));
  echoed.emplace_back(line);
}

// Reads `content` as an input file: `headers` header lines, then data lines
// of `columns` columns. Returns the data result; the echoes are in `echoed`.
data_read_result read_content(const std::string& content, std::int32_t headers, int columns) {
  temp_dir dir;
  write_file(dir.file("in.txt"), content);
  clear_table(run_samples);
  echoed.clear();
  EXPECT_TRUE(open_input_file(input_file, dir.file("in.txt")));
  read_header_lines(input_file, headers, collect);
  const data_read_result r = read_data_lines(input_file, run_samples, columns);
  close_input(input_file);
  return r;
}

struct reader_case {
  const char* what;
  std::string content;
  int columns;
  std::vector<std::vector<float>> rows;  // expected rows 0..columns-1
};

TEST(read_data_lines, every_line_shape_fills_the_table_as_documented) {
  const std::string padded = "1 0.5 2" + std::string(393, ' ') + "\n";     // 401 bytes
  const std::string exact_299 = "1 0.5 2" + std::string(292, ' ') + "\n";  // 299 + LF
  const std::string long_field = "1 0.25 " + std::string(300, '0') + "3\n";
  const reader_case cases[] = {
      {"LF lines", "1 0 1.5\n2 0.5 2.5\n", 2, {{0, 0.5f}, {1.5f, 2.5f}}},
      {"CR LF lines", "1 0 1.5\r\n2 0.5 2.5\r\n", 2, {{0, 0.5f}, {1.5f, 2.5f}}},
      {"last line without line feed", "1 0 1\n2 1 2", 2, {{0, 1}, {1, 2}}},
      {"blank lines of every kind are skipped",
       "\n1 0 1\n\r\n \t \n2 1 2\n\n\n",
       2,
       {{0, 1}, {1, 2}}},
      {"a short line repeats the missing trailing fields",
       "1 0 1 2\n2 0.5\n3 1 5\n",
       3,
       {{0, 0.5f, 1}, {1, 1, 5}, {2, 2, 2}}},
      {"fields never supplied read as 0", "1 0.5\n2 1 3\n", 3, {{0.5f, 1}, {0, 3}, {0, 0}}},
      {"an index alone repeats every value", "1 2 3\n9\n", 2, {{2, 2}, {3, 3}}},
      {"extra fields are ignored", "1 0 1 2 3 4\n", 2, {{0}, {1}}},
      {"data-field syntax", "1 7 0.001 1.5D-3 -2.5E+01\n", 4, {{7}, {0.001f}, {0.0015f}, {-25}}},
      {"junk reads as 0, a NUL ends a number",
       std::string("1 abc 2\0x3 nan\n", 15),
       3,
       {{0}, {2}, {0}}},
      {"a 400-byte line is one sample", padded, 2, {{0.5f}, {2}}},
      {"a 299-byte line is one sample", exact_299, 2, {{0.5f}, {2}}},
      {"a 301-digit field is kept whole", long_field, 2, {{0.25f}, {3}}},
      {"the usual recorder layouts, and a plus sign",
       "1 2.0000000e-04 -1.4391765e+00 0.549735 +1.5000000e+00 -2.5000000D-01\n",
       5,
       {{2.0e-4f}, {-1.4391765f}, {0.549735f}, {1.5f}, {-0.25f}}},
      {"tabs and form feeds separate fields", "1\t0.5\f2\v\n", 2, {{0.5f}, {2}}},
      {"an index of 8 bytes, then of 13",
       "12345678\t0.5 2\n1234567890123 1 3\n",
       2,
       {{0.5f, 1}, {2, 3}}},
      {"control bytes and bytes above 127 belong to the index",
       "1\x01\xC3\xA9\x7F\x1F\x80x 0.5 2\n\x01\x02 1 3\n",
       2,
       {{0.5f, 1}, {2, 3}}},
      {"an index alone up to the line feed", "12345678901\n1 1 3\n", 2, {{0, 1}, {0, 3}}},
  };
  // Each case as it is, where its lines end near the end of what was read,
  // and followed by blank lines, so that every line has room after it: the
  // reader takes a different field loop for each, with the same results.
  for (const auto& t : cases) {
    for (const std::string& tail : {std::string(), std::string(32, '\n')}) {
      SCOPED_TRACE(std::string(t.what) + (tail.empty() ? "" : ", then blank lines"));
      const data_read_result r = read_content(t.content + tail, 0, t.columns);
      const auto n = static_cast<std::int32_t>(t.rows[0].size());
      ASSERT_EQ(r.line_count, n);
      EXPECT_FALSE(r.more_than_limit);
      for (std::size_t row = 0; row < t.rows.size(); ++row) {
        for (std::int32_t p = 0; p < n; ++p) {
          EXPECT_EQ(sample_table[row][p], t.rows[row][static_cast<std::size_t>(p)])
              << "row " << row << " line " << p;
        }
        EXPECT_EQ(sample_table[row][n], 0.0f) << "row " << row << " past the last line";
      }
    }
  }
}

TEST(read_data_lines, empty_and_blank_files_give_no_lines) {
  EXPECT_EQ(read_content("", 0, 2).line_count, 0);
  EXPECT_EQ(read_content("\n\r\n  \n", 0, 2).line_count, 0);
}

// The longest line is max_line_bytes with its line feed; one byte more ends
// the reading, and the lines before it stay read.
TEST(read_data_lines, lines_up_to_the_longest_and_one_beyond) {
  struct length_case {
    std::size_t length;  // of the second line, its line feed included
    std::int32_t lines;
    bool failed;
  };
  const length_case cases[] = {
      {max_line_bytes, 3, false},
      {max_line_bytes + 1, 1, true},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.length);
    std::string content = "1 0 1\n2 0.5 ";
    content.append(t.length - 7, '9');
    content += "\n3 1 3\n";
    const data_read_result r = read_content(content, 0, 2);
    EXPECT_EQ(r.line_count, t.lines);
    EXPECT_EQ(input_read_failed(input_file), t.failed);
    if (t.failed) {
      EXPECT_EQ(input_read_failure_text(input_file, input_lines_read(input_file)).substr(0, 10),
                "line 2 of ");
    }
  }
}

TEST(read_header_lines, echoes_only_lines_that_exist) {
  struct header_case {
    const char* what;
    std::string content;
    std::int32_t count;
    std::vector<std::string> echoes;
    std::int32_t data_lines;
  };
  const std::string long_header(1000, 'h');
  const header_case cases[] = {
      {"two headers", "title\ncols\n1 0 1\n", 2, {"title\n", "cols\n"}, 1},
      {"CR LF header keeps its carriage return", "title\r\n1 0 1\r\n", 1, {"title\r\n"}, 1},
      {"a long header is one line", long_header + "\n1 0 1\n", 1, {long_header + "\n"}, 1},
      {"blank header lines count as headers", "\n\n1 0 1\n", 2, {"\n", "\n"}, 1},
      {"count beyond the file", "a\nb", 1000000000, {"a\n", "b"}, 0},
      {"count of zero", "1 0 1\n", 0, {}, 1},
      {"negative count", "1 0 1\n", -5, {}, 1},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    const data_read_result r = read_content(t.content, t.count, 2);
    EXPECT_EQ(echoed, t.echoes);
    EXPECT_EQ(r.line_count, t.data_lines);
  }
}

// Header lines of the given lengths, line feeds included, each of its own
// letter, and one data line after them: each comes back whole.
void expect_lines_whole(const std::vector<std::size_t>& lengths) {
  std::string content;
  std::vector<std::string> lines;
  for (const std::size_t length : lengths) {
    std::string line(length, static_cast<char>('a' + lines.size() % 26));
    line.back() = '\n';
    content += line;
    lines.push_back(line);
  }
  content += "1 0 1\n";
  const data_read_result r = read_content(content, static_cast<std::int32_t>(lines.size()), 2);
  ASSERT_EQ(echoed.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(echoed[i] == lines[i]) << "line " << i << " of " << lines[i].size() << " bytes";
  }
  EXPECT_EQ(r.line_count, 1);
}

// The file comes in reads of the buffer's 1 MiB; the unread start of a line
// moves to the front, and a line longer than the buffer grows it. Lines cut
// at the buffer's end by one byte either side, a line feed as its last byte,
// lines longer than it, and lines of every length around it over many
// refills come back whole.
TEST(read_header_lines, lines_cut_between_reads_come_back_whole) {
  const std::size_t buffer = 1 << 20;
  struct lines_case {
    const char* what;
    std::vector<std::size_t> lengths;
  };
  const lines_case cases[] = {
      {"a line feed as the buffer's last byte", {buffer, 10, 20}},
      {"a line feed one byte before it", {buffer - 1, 10, 20}},
      {"a line feed one byte after it", {buffer + 1, 10, 20}},
      {"a line cut after its first byte", {buffer - 1, 100 << 10, 10}},
      {"a line of twice the buffer, then short ones", {2 * buffer + 3, 7, 8}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    expect_lines_whole(t.lengths);
  }
  SCOPED_TRACE("every length around the buffer, over many refills");
  std::vector<std::size_t> mixed;
  for (std::size_t round = 0; round < 3; ++round) {
    for (const std::size_t length :
         {std::size_t{1}, buffer - 1, buffer, buffer + 1, std::size_t{100}, std::size_t{3} << 20,
          std::size_t{7}, std::size_t{200} << 10, buffer - 2, std::size_t{31}}) {
      mixed.push_back(length + round);
    }
  }
  expect_lines_whole(mixed);
}

// A field for a random data line of `syntax`: mostly the usual shapes, now
// and then one the whole-line path leaves to the general one.
std::string random_field(std::mt19937_64& rng, char delimiter, char mark, bool other = false) {
  const auto digit = [&rng] { return static_cast<char>('0' + rng() % 10); };
  std::string field = rng() % 2 == 0 ? "-" : "";
  field += digit();
  field += mark;
  // Few enough others that the whole-line path goes on being tried.
  const int shape = other ? 399 : static_cast<int>(rng() % 400);
  if (shape < 198) {  // "%.6f"
    for (int k = 0; k < 6; ++k) field += digit();
  } else if (shape < 396) {  // "%.7e"
    for (int k = 0; k < 7; ++k) field += digit();
    field += "eEdD"[rng() % 4];
    field += rng() % 2 == 0 ? '+' : '-';
    field += static_cast<char>('0' + rng() % 3);
    field += digit();
  } else {
    const char* const others[] = {"1.5",
                                  "+1.0",
                                  "12.345678",
                                  "1.2345678e+123",
                                  "nan",
                                  "",
                                  "\"0.5\"",
                                  "-",
                                  "1.234567e",
                                  "abc",
                                  "7",
                                  "1.2345678",
                                  "5.250333700E-02",
                                  "0.034917666666666701",
                                  "-16384",
                                  "1.7e-100",
                                  "123.456789",
                                  "2.5x",
                                  ".5",
                                  "7.",
                                  ".",
                                  "+.5",
                                  "-.e5"};
    field = others[rng() % std::size(others)];
    if (mark == ',') std::replace(field.begin(), field.end(), '.', ',');
    if (delimiter == 0 && field.empty()) field = "x";
  }
  return field;
}

// A field as other exporters write numbers: short decimals, counts, long
// mantissas, E notation.
std::string exporter_field(std::mt19937_64& rng, char mark) {
  const auto digits = [&rng](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>('0' + rng() % 10);
    return text;
  };
  std::string field = rng() % 2 == 0 ? "-" : "";
  switch (rng() % 5) {
    case 0:  // "-1.691"
      field += digits(1) + mark + digits(1 + static_cast<int>(rng() % 4));
      break;
    case 1:  // counts and milliseconds
      field += digits(1 + static_cast<int>(rng() % 15));
      break;
    case 2:  // Python's repr
      field += "0" + std::string(1, mark) + digits(15 + static_cast<int>(rng() % 4));
      break;
    case 3:  // "5.250333700E-02"
      field += digits(1) + mark + digits(9) + "E" + (rng() % 2 == 0 ? "+" : "-") + digits(2);
      break;
    default:  // "1.7e-100", "9.85E-1", "12.5e3"
      field += digits(1 + static_cast<int>(rng() % 2)) + mark +
               digits(1 + static_cast<int>(rng() % 3)) + "eE"[rng() % 2] +
               (rng() % 2 == 0 ? "-" : "") + digits(1 + static_cast<int>(rng() % 3));
      break;
  }
  return field;
}

// Field `k` of a line as one format a column writes it ("%.9E", "%.3f",
// counts of 5 digits, "%.6f", "%.1e" with exponents of one digit and no
// sign, "%.12f"): the columns' shapes read such lines. Now and then a
// value of another width, as where a count has a digit fewer.
std::string steady_field(std::mt19937_64& rng, char mark, int k) {
  const auto digits = [&rng](int count) {
    std::string text;
    for (int n = 0; n < count; ++n) text += static_cast<char>('0' + rng() % 10);
    return text;
  };
  std::string field = rng() % 2 == 0 ? "-" : "";
  const int wider = rng() % 50 == 0 ? 1 : 0;
  switch (k % 6) {
    case 0:
      field +=
          digits(1) + mark + digits(9 + wider) + "E" + (rng() % 2 == 0 ? "+" : "-") + digits(2);
      break;
    case 1:
      field += digits(1 + wider) + mark + digits(3);
      break;
    case 2:
      field += digits(5 - wider);
      break;
    case 3:
      field += digits(1) + mark + digits(6 + wider);
      break;
    case 4:
      field += digits(1) + mark + digits(1) + "e" + digits(1 + wider);
      break;
    default:
      field += "0" + std::string(1, mark) + digits(12 + wider);
      break;
  }
  return field;
}

// A time field of `width` digits (milliseconds as counts, epoch stamps),
// now and then one fewer, with a sign, with a fraction, or -0.
std::string whole_time_field(std::mt19937_64& rng, char mark, int width) {
  std::string field;
  const int odd = static_cast<int>(rng() % 40);
  if (odd == 0) field += '-';
  if (odd == 1) field += '+';
  const int count = width - (odd == 2 ? 1 : 0);
  for (int n = 0; n < count; ++n) field += odd == 4 ? '0' : static_cast<char>('0' + rng() % 10);
  if (odd == 4) field = "-" + field;  // -0, whose sign a time keeps
  if (odd == 3) field += std::string(1, mark) + "5";
  return field;
}

// The clock stamp of data line `p` as loggers write it, 10 ms after the
// line before's from 23:59:58 on (so past midnight), now and then another
// way: dated, with a blank before the clock (delimited), a colon before
// the fraction, a comma, in quotes, no stamp, a number, a blank after it.
std::string clock_stamp_field(std::mt19937_64& rng, char delimiter, int p) {
  const int ms = (86398 * 1000 + p * 10) % (86400 * 1000);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60);
  const std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
  switch (rng() % 40) {
    case 0:
      return "2023-10-26T" + std::string(clock) + "." + fraction + "Z";
    case 1:
      return (delimiter != 0 ? "2023-10-26 " : "2023-10-26T") + std::string(clock);
    case 2:
      return std::string(clock) + ":" + fraction + "0";
    case 3:
      return delimiter == ',' ? std::string(clock) : std::string(clock) + "," + fraction;
    case 4:
      return delimiter != 0 ? "\"" + std::string(clock) + "\"" : std::string(clock);
    case 5:
      return "25:61:00";
    case 6:
      return std::to_string(p);
    case 7:
      return delimiter != 0 ? std::string(clock) + " " : std::string(clock);
    default:
      return std::string(clock) + "." + fraction;
  }
}

// A random data file of `syntax` with lines of `fields` fields after an
// index: mostly usual, some short, long, blank, with other, doubled or
// wrong separators or other line ends. With `exporter_runs`, every other
// run of 30 lines holds fields as other exporters write them; with
// `steady`, every line, each column in a shape of its own, the first (the
// time) of `whole_time` digits where that is above 0 (now and then one
// fewer, a sign, or a fraction), and a clock stamp where it is -1.
std::string random_lines(std::mt19937_64& rng, char delimiter, char mark, int fields, int lines,
                         bool exporter_runs = false, bool steady = false, int whole_time = 0) {
  const std::string separator = delimiter == 0 ? " " : std::string(1, delimiter);
  std::string text;
  for (int p = 0; p < lines; ++p) {
    const int kind = static_cast<int>(rng() % 100);
    if (kind == 0) {
      text += "\n";
      continue;
    }
    std::string line = std::to_string(p + 1);
    const int count = fields + (kind == 1 ? -1 : kind == 2 ? 2 : 0);
    for (int k = 0; k < count; ++k) {
      if (kind == 3 && k == 1) {
        line += delimiter == 0 ? "\t" : separator + " ";
      } else if (kind == 7 && k == 1) {
        line += separator + separator;  // two blanks, or an empty field
      } else if (kind == 8 && k == 1) {
        line += delimiter == 0 ? ";" : delimiter == '\t' ? " " : "|";  // no separator of the syntax
      } else {
        line += separator;
      }
      // One line in ten starts in another shape: the whole-line path reads
      // its fields the general tier's way.
      if (steady) {
        if (k == 0 && whole_time > 0) {
          line += whole_time_field(rng, mark, whole_time);
        } else if (k == 0 && whole_time < 0) {
          line += clock_stamp_field(rng, delimiter, p);
        } else {
          line += steady_field(rng, mark, k);
        }
      } else {
        line += exporter_runs && p / 30 % 2 == 1
                    ? exporter_field(rng, mark)
                    : random_field(rng, delimiter, mark, kind >= 10 && kind < 20 && k == 0);
      }
    }
    if (kind == 4) line = " " + line;
    if (kind == 5) line += separator;
    text += line + (kind == 6 ? "\r\n" : "\n");
  }
  return text;
}

// Reads `content` laid out as `layout` into `columns` rows, by the
// whole-line path where it may or never; returns the result and the rows.
// With `as_bytes`, from a copy of exactly its size (as the layout finder
// reads a file's start), so that the sanitizer build reports a read past it.
data_read_result read_with(const std::string& content, int columns, const data_layout& layout,
                           bool whole_lines, std::vector<std::vector<float>>& rows,
                           bool as_bytes = false) {
  temp_dir dir;
  write_file(dir.file("in.txt"), content);
  clear_table(run_samples);
  if (as_bytes) {
    EXPECT_TRUE(open_input_bytes(input_file, "in.txt", content));
  } else {
    EXPECT_TRUE(open_input_file(input_file, dir.file("in.txt")));
  }
  const data_read_result r =
      read_data_lines(input_file, run_samples, columns, layout, {default_line_limit, whole_lines});
  close_input(input_file);
  rows.assign(static_cast<std::size_t>(columns), {});
  for (int row = 0; row < columns; ++row) {
    for (std::int32_t q = 0; q < r.line_count; ++q) {
      rows[static_cast<std::size_t>(row)].push_back(sample_at(run_samples, row, q));
    }
  }
  return r;
}

// A file that one format writes line after line has each column (the time
// and each channel, not the index) read in a shape learnt from its fields; a
// column whose numbers change width in most lines has none. Rows are as
// the general path reads them.
TEST(read_data_lines, each_column_of_one_format_is_read_in_its_shape) {
  struct shape_case {
    const char* what;
    bool index;
    char delimiter;
    const char* line;  // %d: the line's number, %t: its time, else a value in a format
    int columns;       // the time and the channels
    int shaped;
  };
  const shape_case cases[] = {
      {"phone app, no index", false, ',', "%t,%e,%e,%e,%e\n", 5, 5},
      {"index, time and three formats", true, 0, "%d %t %f %e %c\n", 4, 4},
      {"semicolons as separators", false, ';', "%t;%f;%f\n", 3, 3},
      {"a column of varying width", true, 0, "%d %t %f %w\n", 3, 2},
  };
  std::mt19937_64 rng(5);
  for (const shape_case& t : cases) {
    SCOPED_TRACE(t.what);
    std::string content;
    for (int p = 0; p < 700; ++p) {
      for (const char* c = t.line; *c != 0; ++c) {
        if (*c != '%') {
          content += *c;
          continue;
        }
        char text[64];
        const double v = static_cast<double>(rng() % 4000) / 1000.0 - 2.0;
        switch (*++c) {
          case 'd':
            std::snprintf(text, sizeof text, "%d", p + 1);
            break;
          case 't':
            std::snprintf(text, sizeof text, "%.9E", p / 1000.0);
            break;
          case 'e':
            std::snprintf(text, sizeof text, "%.9E", v);
            break;
          case 'f':
            std::snprintf(text, sizeof text, "%.3f", v);
            break;
          case 'c':
            std::snprintf(text, sizeof text, "%d", static_cast<int>(v * 10000));
            break;
          default:
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(rng() % 6), v);
            break;
        }
        content += text;
      }
    }
    data_layout layout;
    layout.delimiter = t.delimiter;
    layout.index = t.index;
    std::vector<std::vector<float>> shaped;
    std::vector<std::vector<float>> general;
    const data_read_result a = read_with(content, t.columns, layout, true, shaped);
    read_with(content, t.columns, layout, false, general);
    EXPECT_EQ(shaped, general);
    EXPECT_EQ(a.line_count, 700);
    EXPECT_EQ(a.shaped_columns, t.shaped);
  }
}

// The whole-line path (whole_lines.h) reads every line it takes as the
// general path does, and leaves every other one to it: random files in
// each syntax, with and without an index or a time, the tables bit for bit
// and the notes the same.
TEST(read_data_lines, the_whole_line_path_reads_as_the_general_one) {
  struct syntax_case {
    char delimiter;
    bool decimal_comma;
  };
  const syntax_case syntaxes[] = {{0, false}, {',', false}, {';', false}, {'\t', false},
                                  {0, true},  {';', true},  {'\t', true}};
  std::mt19937_64 rng(17);
  for (const syntax_case& syntax : syntaxes) {
    // Variants 3 to 7: runs of lines as other exporters write them, which
    // the whole-line path reads once more, field by field; 6 and 7 with
    // times to convert, which it reads from the field it found; 8 and 9
    // with each column in a shape of its own, learnt and read at fixed
    // places, over 700 lines (the shapes are learnt again every 256); 10
    // to 13 so, with times to convert that are whole numbers of 4 and 13
    // digits, which it reads in the time column's shape; 14 and 15 with
    // clock stamps, which it reads in place once the general path has read
    // one (15 with a unit as well, which stamps do not take).
    for (int variant = 0; variant < 16; ++variant) {
      data_layout layout;
      layout.delimiter = syntax.delimiter;
      layout.decimal_comma = syntax.decimal_comma;
      layout.index = variant % 3 != 1;
      if (variant % 3 == 2 && variant < 10) layout.rate = 1000;
      if (variant >= 6 && variant != 14) {
        layout.unit = variant % 2 == 0 ? time_unit::ms : time_unit::ns;
        layout.relative_time = variant % 2 == 0;
      }
      const int columns = 2 + static_cast<int>(rng() % 15);
      const int fields = layout.fields_asked(columns) - (layout.index ? 0 : 1);
      const bool steady = variant >= 8;
      const int whole_time = variant < 10 ? 0 : variant < 12 ? 4 : variant < 14 ? 13 : -1;
      const std::string content =
          random_lines(rng, syntax.delimiter, syntax.decimal_comma ? ',' : '.', fields,
                       steady ? 700 : 400, variant >= 3, steady, whole_time);
      SCOPED_TRACE(std::to_string(int{syntax.delimiter}) + (syntax.decimal_comma ? " comma" : "") +
                   " variant " + std::to_string(variant) + "\n" + content.substr(0, 300));
      std::vector<std::vector<float>> whole;
      std::vector<std::vector<float>> general;
      const data_read_result a = read_with(content, columns, layout, true, whole);
      const data_read_result b = read_with(content, columns, layout, false, general);
      ASSERT_EQ(a.line_count, b.line_count);
      for (std::size_t row = 0; row < whole.size(); ++row) {
        for (std::size_t q = 0; q < whole[row].size(); ++q) {
          ASSERT_EQ(std::bit_cast<std::uint32_t>(whole[row][q]),
                    std::bit_cast<std::uint32_t>(general[row][q]))
              << "row " << row << " line " << q;
        }
      }
      EXPECT_EQ(a.fullest_line_fields, b.fullest_line_fields);
      EXPECT_EQ(a.beyond_float, b.beyond_float);
      EXPECT_EQ(a.first_beyond_float, b.first_beyond_float);
      EXPECT_EQ(a.first_data_line, b.first_data_line);
      EXPECT_EQ(a.last_data_line, b.last_data_line);
      const data_notes& x = a.notes;
      const data_notes& y = b.notes;
      for (const auto& [p, q] : {std::pair{&x.text_after_number, &y.text_after_number},
                                 std::pair{&x.no_number, &y.no_number}}) {
        EXPECT_EQ(p->count, q->count);
        EXPECT_EQ(p->first_line, q->first_line);
        EXPECT_EQ(p->first_text, q->first_text);
      }
      EXPECT_EQ(x.clock_stamps.count, y.clock_stamps.count);
      EXPECT_EQ(x.clock_stamps.first_line, y.clock_stamps.first_line);
      EXPECT_EQ(x.clock_stamps.first_text, y.clock_stamps.first_text);
      EXPECT_EQ(x.time_not_increasing.found, y.time_not_increasing.found);
      EXPECT_EQ(x.time_not_increasing.line, y.time_not_increasing.line);
      EXPECT_EQ(x.time_not_increasing.increases_as_read, y.time_not_increasing.increases_as_read);
      EXPECT_EQ(x.short_lines.count, y.short_lines.count);
      EXPECT_EQ(x.short_lines.first_line, y.short_lines.first_line);
      EXPECT_EQ(x.every_line_has_more_fields, y.every_line_has_more_fields);
      EXPECT_EQ(x.fewest_fields, y.fewest_fields);
    }
  }
}

// A time field beyond single precision, in a file whose lines the
// whole-line path reads as times at once (days and "%.3f"), is counted as
// beyond it, as the general path counts it, with its line; without such a
// field none is.
TEST(read_data_lines, a_time_beyond_single_precision_is_counted_on_either_path) {
  struct time_case {
    const char* time;  // of data line 150
    int beyond;
  };
  const time_case cases[] = {{"4e39", 1}, {"-5e38", 1}, {"150", 0}};
  for (const time_case& t : cases) {
    SCOPED_TRACE(t.time);
    std::string content;
    for (int p = 0; p < 300; ++p) {
      content += (p == 150 ? std::string(t.time) : std::to_string(p)) + ",0.125,-1.500\n";
    }
    data_layout layout;
    layout.delimiter = ',';
    layout.index = false;
    layout.unit = time_unit::d;
    std::vector<std::vector<float>> whole;
    std::vector<std::vector<float>> general;
    const data_read_result a = read_with(content, 3, layout, true, whole);
    const data_read_result b = read_with(content, 3, layout, false, general);
    EXPECT_EQ(a.beyond_float, t.beyond);
    EXPECT_EQ(b.beyond_float, t.beyond);
    EXPECT_EQ(a.first_beyond_float, b.first_beyond_float);
    EXPECT_EQ(whole, general);
  }
}

// Lines that end the bytes read right after a field's separator, or in a
// number without a line feed: the whole-line paths read no byte past them
// and leave such a line to the general path, which reads it as before (the
// sanitizer build reports a read past the copy).
TEST(read_data_lines, a_line_cut_after_a_separator_ends_the_bytes_read) {
  // Enough lines before for the whole-line paths to take them: in other
  // shapes (the read-again path then takes the next line at once), and in
  // the usual ones.
  std::string other;
  std::string usual;
  for (int p = 1; p <= 20; ++p) {
    other += std::to_string(p) + ",0.125,5\n";
    usual += std::to_string(p) + ",0.125000,5.000000\n";
  }
  const std::string contents[] = {other + "21,",          other + "21,0.5,",
                                  other + "21,0.5,7",     usual + "21,",
                                  usual + "21,0.500000,", usual + "21,0.500000,7.000000"};
  data_layout layout;
  layout.delimiter = ',';
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.substr(content.size() - 12));
    std::vector<std::vector<float>> whole;
    std::vector<std::vector<float>> general;
    const data_read_result a = read_with(content, 2, layout, true, whole, true);
    const data_read_result b = read_with(content, 2, layout, false, general, true);
    EXPECT_EQ(a.line_count, b.line_count);
    EXPECT_EQ(whole, general);
  }
}

}  // namespace
