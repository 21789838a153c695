// File names in any language, as input and as prefix: piped in UTF-8 with
// and without a byte-order mark, in the ANSI code page (Windows), given on
// the command line, in quotes with blanks. Each run opens the right file,
// writes files of the right names and records the input's name in UTF-8.
// Under Wine this runs the Windows build, whose names go through the wide
// file API.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct name_case {
  const char* what;
  std::string input;  // the input's name on disk (UTF-8)
  std::string answers;
  std::vector<std::string> arguments;
  std::string prefix;    // the outputs' prefix on disk (UTF-8)
  std::string recorded;  // the input's name as the parameter file records it
  bool windows_only = false;
};

TEST(names, in_any_language_open_and_name_the_right_files) {
  const std::string bom = "\xEF\xBB\xBF";
  std::vector<name_case> cases = {
      {"UTF-8, piped",
       "café_č_ł.txt",
       "café_č_ł.txt Prüfung_ä_漢 1 2 2 0\n",
       {},
       "Prüfung_ä_漢",
       "café_č_ł.txt"},
      {"UTF-8 after a byte-order mark, piped",
       "Zkouška_č.txt",
       bom + "Zkouška_č.txt Próba_ł 1 2 2 0\n",
       {},
       "Próba_ł",
       "Zkouška_č.txt"},
      {"on the command line",
       "Próba_ł.txt",
       "wynik_ż 1 2 2 0\n",
       {"Próba_ł.txt"},
       "wynik_ż",
       "Próba_ł.txt"},
      {"in quotes with blanks, in a folder",
       "lab é/run ü.txt",
       "\"lab é/run ü.txt\" \"lab é/out ł\" 1 2 2 0\n",
       {},
       "lab é/out ł",
       "lab é/run ü.txt"},
      // Windows programs of the ANSI code page (1252) pipe é as E9, ü as FC.
      {"in the ANSI code page, piped",
       "café.txt",
       "caf\xE9.txt ansi_\xFC 1 2 2 0\n",
       {},
       "ansi_ü",
       "café.txt",
       true},
      // An answers file saved as Notepad's "Unicode", and as big-endian.
      {"UTF-16 with a byte-order mark, piped",
       "Zkouška_č.txt",
       utf16_text("Zkouška_č.txt \"Próba ł 😀\" 1 2 2 0\r\n", true),
       {},
       "Próba ł 😀",
       "Zkouška_č.txt"},
      {"UTF-16 big-endian, piped",
       "Zkouška_č.txt",
       utf16_text("Zkouška_č.txt Próba_ł 1 2 2 0\n", false),
       {},
       "Próba_ł",
       "Zkouška_č.txt"},
      // cmd's echo pipes in the console's code page (437 or 850: ü as 81,
      // ä as 84), which names the input where ANSI does not; the prefix
      // then takes it too.
      {"in the console's code page, piped by cmd's echo",
       "Prüfung_ä.txt",
       "Pr\x81"
       "fung_\x84.txt Ergebnis_\x81 1 2 2 0\n",
       {},
       "Ergebnis_ü",
       "Prüfung_ä.txt",
       true},
  };
  for (const auto& t : cases) {
    if (t.windows_only && !under_runner()) continue;
    SCOPED_TRACE(t.what);
    temp_dir dir;
    std::filesystem::create_directory(dir.file("lab é"));
    write_file(dir.file(t.input), "1 0 1\n2 0.5 3\n");
    const run_result r = run_chansep(dir, t.answers, t.arguments);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(contains(r.console, " File: " + t.recorded + " opened. \n"));
    EXPECT_EQ(read_output(dir.file(t.prefix + ".1")),
              "0.0000000e+000 1.0000000e+000\n5.0000000e-001 3.0000000e+000\n");
    EXPECT_TRUE(contains(read_output(dir.file(t.prefix + ".par")),
                         "\n Input file = " + t.recorded + " \n"));
    EXPECT_TRUE(contains(r.console, "\n  " + t.prefix + ".1 \n"));
  }
}

// A piped name that is not UTF-8 and names no file in either code page:
// the message gives both readings.
TEST(names, a_name_no_reading_finds_names_both_readings) {
  if (!under_runner()) GTEST_SKIP() << "POSIX names are bytes: there is one reading";
  temp_dir dir;
  const run_result r = run_chansep(dir,
                                   "Pr\x81"
                                   "fung_\xE9.txt out 1 2 2 0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.console, "; the name is not UTF-8 and was read in code page "))
      << r.console;
  EXPECT_TRUE(contains(r.console,
                       "Pr\xC3\xBC"
                       "fung_"));  // ü in code page 437 or 850
  EXPECT_TRUE(contains(r.console, "\", in ANSI (code page 1252) \""));
}

// The limits on names count characters, not the bytes of their UTF-8.
TEST(names, limits_count_characters) {
  std::string e100;
  for (int k = 0; k < 100; ++k) e100 += "é";
  const std::string within = e100 + "/" + e100 + "/" + e100.substr(0, 2 * 53);  // 255 characters
  temp_dir dir;
  std::filesystem::create_directories(dir.file(e100 + "/" + e100));
  write_file(dir.file("in.txt"), "1 0 1\n");
  const run_result r = run_chansep(dir, "in.txt \"" + within + "\" 1 2 2 0\n");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(file_exists(dir.file(within + ".1")));
  const run_result longer = run_chansep(dir, "in.txt \"" + within + "é\" 1 2 2 0\n");
  EXPECT_EQ(longer.status, 1);
  EXPECT_TRUE(
      contains(longer.console, "Error:  the output filename prefix is longer than 255 characters"));
}

}  // namespace
