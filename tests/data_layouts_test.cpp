// The layouts other recorders write, read through the options: each row's
// file, converted with its options, must give every channel file byte for
// byte as the same data written in the default layout (an index, the time,
// the channels, blanks between) converted without options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

// One layout to check: the options that name it, its file, and the same data in the default
// layout, each converted with the same answers; reading must match the console text, and status is
// what the layout run must end with.
struct layout_case {
  // Shown by SCOPED_TRACE, so a failure names its case.
  const char* what;
  // Passed as the program's arguments for the layout run only; the reference run gets none.
  std::vector<std::string> options;
  std::string layout_content;   // the file as the recorder wrote it
  std::string default_content;  // the same data in the default layout
  // How many channels the answers ask for, and so how many channel files, prefix.1 up to
  // prefix.channels, are compared.
  int channels;
  // Set between "Reading: " and a trailing blank in the console text the layout run must print.
  const char* reading;  // the console's line naming the layout
  int status = 0;       // 3 where the layout's file draws a warning (an empty field, a short line)
};

// Answers for `channels` channels: no scaling, means removed, no header.
std::string answers_for(const std::string& file, const std::string& prefix, int channels) {
  // The answers form one line read in order: the input file, the output prefix, the channel count,
  // then the three fixed answers, so answers_for("default.txt", "d", 2) gives "default.txt d 2 2 1
  // 0\n".
  return file + " " + prefix + " " + std::to_string(channels) + " 2 1 0\n";
}

// Both runs of a case share one directory: the reference run reads default.txt into the prefix d
// with no options, the run under test reads layout.txt into the prefix l with the case's options,
// and their channel and parameter files are then compared.
TEST(data_layouts, each_layout_converts_like_the_same_data_in_the_default_one) {
  const layout_case cases[] = {
      // --columns: the fields to read, every other one not read.
      {"an oscilloscope's settings beside its samples",
       {"--columns=4,5", "--delimiter=,"},
       "\"Record Length\",500,\"Points\",0.000001,0.5\n\"Interval\",1e-06,s,0.000002,0.6\n"
       ",,,0.000003,0.7\n",
       "1 0.000001 0.5\n2 0.000002 0.6\n3 0.000003 0.7\n",
       1,
       "fields 4,5 read; fields separated by commas"},
      {"a label between the time and the channels",
       {"--columns=1,3-5", "--delimiter=,"},
       "0.000,S1:,1,2,3,x\n0.010,S1:,4,5,6,y\n",
       "1 0.000 1 2 3\n2 0.010 4 5 6\n",
       3,
       "fields 1,3-5 read; fields separated by commas"},
      {"to the line's end, blanks between",
       {"--columns=3-"},
       "a 9 0.5 1.5 2.5\nb 9 1.0 1.6 2.6\n",
       "1 0.5 1.5 2.5\n2 1.0 1.6 2.6\n",
       2,
       "fields 3- read"},
      {"a line short of a picked field repeats the line before",
       {"--columns=1,3", "--delimiter=;"},
       "0;x;1\n0.5;y\n1;z;3\n",
       "1 0 1\n2 0.5 1\n3 1 3\n",
       1,
       "fields 1,3 read; fields separated by semicolons",
       3},
      {"commas",
       {"--delimiter=,"},
       "1,0,1.5,2\n2,0.5,2,-4e-3\n",
       "1 0 1.5 2\n2 0.5 2 -4e-3\n",
       2,
       "fields separated by commas"},
      {"semicolons with blanks and tabs around fields",
       {"--delimiter=;"},
       "1 ; 0;\t1 ;2\n 2;0.5 ;2;4\t\n",
       "1 0 1 2\n2 0.5 2 4\n",
       2,
       "fields separated by semicolons"},
      {"tabs, blanks around fields",
       {"--delimiter=tab"},
       "1\t0 \t 1\t2\n2\t0.5\t2\t4\n",
       "1 0 1 2\n2 0.5 2 4\n",
       2,
       "fields separated by tabs"},
      {"empty fields between delimiters and at the line's end read as 0",
       {"--delimiter=tab"},
       "1\t0\t\t2\n2\t0.5\t3\t\n3\t1\t\t\t9\n",
       "1 0 0 2\n2 0.5 3 0\n3 1 0 0 9\n",
       2,
       "fields separated by tabs",
       3},
      {"an empty last field on a last line without a line feed reads as 0",
       {"--delimiter=,"},
       "1,0,1,2\n2,0.5,3,",
       "1 0 1 2\n2 0.5 3 0\n",
       2,
       "fields separated by commas",
       3},
      {"CR LF line ends, the last field before them empty",
       {"--delimiter=,"},
       "1,0,1,2\r\n2,0.5,3,\r\n",
       "1 0 1 2\r\n2 0.5 3 0\r\n",
       2,
       "fields separated by commas",
       3},
      {"a line all delimiters: every field empty",
       {"--delimiter=;"},
       "1;0;1;2\n;;;\n",
       "1 0 1 2\n0 0 0 0\n",
       2,
       "fields separated by semicolons",
       3},
      {"a short line keeps the previous values, a longer one its first fields",
       {"--delimiter=,"},
       "1,0,1,2\n2,0.5\n3,1,5,6,7,8\n",
       "1 0 1 2\n2 0.5\n3 1 5 6 7 8\n",
       2,
       "fields separated by commas",
       3},
      {"a line with only its index keeps every previous value",
       {"--delimiter=,"},
       "1,0,1,2\n2\n",
       "1 0 1 2\n2\n",
       2,
       "fields separated by commas",
       3},
      {"decimal commas between blanks",
       {"--decimal-comma"},
       "1 0,0 1,5 -2,5E-03\n2 0,5 2,25 4D+01\n",
       "1 0.0 1.5 -2.5E-03\n2 0.5 2.25 4D+01\n",
       2,
       "decimal commas"},
      {"decimal commas with semicolons",
       {"--delimiter=;", "--decimal-comma"},
       "1;0;0,914018;-1,5E-03\n2;0,0002;1,2345678;,5\n",
       "1 0 0.914018 -1.5E-03\n2 0.0002 1.2345678 .5\n",
       2,
       "fields separated by semicolons; decimal commas"},
      {"decimal commas with tabs",
       {"--decimal-comma", "--delimiter=tab"},
       "1\t0\t0,914018\n2\t0,0002\t1,25\n",
       "1 0 0.914018\n2 0.0002 1.25\n",
       1,
       "fields separated by tabs; decimal commas"},
      {"the time first", {"--no-index"}, "0 1 2\n0.5 2 4\n", "1 0 1 2\n2 0.5 2 4\n", 2, "no index"},
      {"the time first, an empty first field",
       {"--no-index", "--delimiter=,"},
       "0,1,2\n,2,4\n",
       "1 0 1 2\n2 0 2 4\n",
       2,
       "no index; fields separated by commas",
       3},
      {"a rate and an index",
       {"--rate=2"},
       "1 1 2\n2 2 4\n3 3 6\n",
       "1 0 1 2\n2 0.5 2 4\n3 1 3 6\n",
       2,
       "no time field, line i at i/2 s"},
      {"a rate, no index: every field a channel, a short line keeps the previous values",
       {"--rate=1000", "--no-index"},
       "1 2\n2\n3 6\n",
       "1 0 1 2\n2 0.001 2 2\n3 0.002 3 6\n",
       2,
       "no index; no time field, line i at i/1000 s",
       3},
      {"a rate that is no power of two, blank lines not counted",
       {"--rate=3", "--delimiter=tab", "--no-index"},
       "7\n\n8\n9\n",
       "1 0 7\n2 0.3333333333333333 8\n3 0.6666666666666666 9\n",
       1,
       "no index; no time field, line i at i/3 s; fields separated by tabs"},
      {"everything at once",
       {"--no-index", "--delimiter=;", "--decimal-comma"},
       "0 ; 1,5;-2,5\r\n0,0005;;3\r\n",
       "1 0 1.5 -2.5\r\n2 0.0005 0 3\r\n",
       2,
       "no index; fields separated by semicolons; decimal commas",
       3},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    // A fresh directory per case keeps one case's outputs from standing in for another's.
    temp_dir dir;
    write_file(dir.file("layout.txt"), t.layout_content);
    write_file(dir.file("default.txt"), t.default_content);
    // The reference run comes first; its status is checked only after both runs.
    const run_result expected = run_chansep(dir, answers_for("default.txt", "d", t.channels));
    const run_result r = run_chansep(dir, answers_for("layout.txt", "l", t.channels), t.options);
    // Several default_content strings hold short lines of their own (such as "2 0.5\n"), so the
    // reference run may end with 3 as well as 0; any other status stops the case before its files
    // are compared.
    ASSERT_TRUE(expected.status == 0 || expected.status == 3) << expected.console;
    // The layout run's status must match the case exactly: 3 only where the case sets it, 0
    // otherwise.
    EXPECT_EQ(r.status, t.status) << r.console;
    // The layout's line sits between the reading banner and the line count; the expected text ends
    // in " \n\n n=", so one blank follows the words and nothing else is printed in between.
    EXPECT_TRUE(contains(r.console, "\n\n Reading input data......\n Reading: " +
                                        std::string(t.reading) + " \n\n n="))
        << r.console;
    // Channel files are named prefix.k, so l.1 is compared with d.1 and so on, byte for byte, up
    // to the case's channel count.
    for (int k = 1; k <= t.channels; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(read_file(dir.file("l." + std::to_string(k))),
                read_file(dir.file("d." + std::to_string(k))));
    }
    // The parameter file differs only in the input's name.
    std::string par = read_file(dir.file("l.par"));
    // 10 is the length of "layout.txt"; only its first occurrence is replaced, so the files
    // compare equal only when that name is the sole difference.
    par.replace(par.find("layout.txt"), 10, "default.txt");
    EXPECT_EQ(par, read_file(dir.file("d.par")));
  }
}

// Without options the console names no layout.
TEST(data_layouts, the_default_layout_is_not_named) {
  // The answers name in.txt, the prefix out and one channel, for two data lines.
  const run_on run("1 0 1\n2 0.5 2\n", answers_for("in.txt", "out", 1));
  const run_result& r = run.result;
  EXPECT_EQ(r.status, 0);
  // The banner is followed directly by a blank line and the count, with no "Reading:" line between
  // them; n=2 counts the two data lines.
  EXPECT_TRUE(contains(r.console, " Reading input data......\n\n n=2 lines read.")) << r.console;
}

// A recording saved as UTF-16 with a byte-order mark ("Unicode Text") is
// read as the same text in UTF-8: every output the same bytes, its header
// lines in the parameter file in UTF-8, in every layout, found or given.
TEST(data_layouts, utf16_with_a_mark_converts_as_the_same_text_in_utf8) {
  // One recording, written once as UTF-8 and once as UTF-16, each converted with the same answers
  // and arguments.
  struct utf16_case {
    const char* what;
    std::string text;  // UTF-8
    // The byte order utf16_text is given: true for little-endian, false for big-endian.
    bool little;
    // Empty in the batch cases, whose arguments name the input instead.
    std::string answers;
    std::vector<std::string> arguments;
    // How many channel files are compared, named prefix.1 onward.
    int channels;
  };
  // The literal is split after \xBC because a hex escape takes every hex digit that follows it,
  // and the next letter, f, is one.
  std::string wide_header =
      "Pr\xC3\xBC"
      "fstand ";
  // Each four-byte UTF-8 sequence here needs a surrogate pair in UTF-16, so 40,000 of them give
  // 160,000 bytes of pairs in the UTF-16 header line.
  for (int k = 0; k < 40000; ++k) wide_header += "\xF0\x9F\x98\x80";  // pairs across reads
  std::string long_text = wide_header + "\n";
  // Each data line is k+1, k.001, 0.5 and minus (k % 97).25: k = 0 gives "1 0.001 0.5 -0.25" and k
  // = 98 gives "99 98.001 0.5 -1.25", so the times rise and the second channel cycles through 97
  // values.
  for (int k = 0; k < 100000; ++k) {
    long_text += std::to_string(k + 1) + " " + std::to_string(k) + ".001 0.5 -" +
                 std::to_string(k % 97) + ".25\n";
  }
  // Two cases pipe answers, two run in batch with the layout found from the file, and the byte
  // order alternates from case to case.
  const utf16_case cases[] = {
      {"blanks, little-endian, answers piped",
       "Messung Pr\xC3\xBC"
       "fstand \xF0\x9F\x98\x80\n1 0.000 0.5 1.5\n2 0.001 0.6 1.6\n",
       true,
       "in.txt out 2 2 2 1\n",
       {},
       2},
      {"tabs and decimal commas, big-endian, CR LF",
       "t\tx\r\n1\t0,000\t0,5\r\n2\t0,001\t0,6\r\n3\t0,002\t0,7\r\n",
       false,
       "in.txt out 1 2 2 1\n",
       {"--decimal-comma"},
       1},
      {"commas, little-endian, CR LF, the layout found",
       "t,x,y\r\n0.000,1,2\r\n0.002,3,4\r\n0.004,5,6\r\n",
       true,
       "",
       {"--batch", "--no-wait", "in.txt"},
       2},
      {"semicolons, big-endian, the layout found",
       "Zeit;a;b\n0,000;1,5;2\n0,002;3;4,5\n0,004;5;6\n",
       false,
       "",
       {"--batch", "--no-wait", "in.txt"},
       2},
      {"100,000 lines under a header of 40,000 characters beyond 16 bits",
       long_text,
       true,
       "in.txt out 2 2 2 1\n",
       {},
       2},
  };
  for (const utf16_case& t : cases) {
    SCOPED_TRACE(t.what);
    // Two directories let both encodings use the same name, in.txt, so any output that names the
    // input can match byte for byte.
    temp_dir utf8;
    temp_dir utf16;
    write_file(utf8.file("in.txt"), t.text);
    // The same text, re-encoded by utf16_text in the case's byte order.
    write_file(utf16.file("in.txt"), utf16_text(t.text, t.little));
    const run_result a = run_chansep(utf8, t.answers, t.arguments);
    const run_result b = run_chansep(utf16, t.answers, t.arguments);
    // The UTF-8 run is the reference and must end with status 0; the UTF-16 run must too, and
    // print exactly the same console text.
    ASSERT_EQ(a.status, 0) << a.console;
    EXPECT_EQ(b.status, 0) << b.console;
    EXPECT_EQ(b.console, a.console);
    // Batch cases give no answers, and their outputs are looked for under the prefix in; the piped
    // answers all name out.
    const std::string prefix = t.answers.empty() ? "in" : "out";
    for (int k = 1; k <= t.channels; ++k) {
      const std::string name = prefix + "." + std::to_string(k);
      EXPECT_EQ(read_output(utf16.file(name)), read_output(utf8.file(name))) << name;
    }
    // One parameter file per run, under the same prefix as its channel files, compared the same
    // way.
    EXPECT_EQ(read_output(utf16.file(prefix + ".par")), read_output(utf8.file(prefix + ".par")));
  }
}

}  // namespace
