// The input file: opening it, and which file it is.
#include "input/input_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "test_support.h"

namespace {

TEST(open_input_file, fails_on_missing_file_and_directory) {
  temp_dir dir;
  input_file_record in;
  EXPECT_FALSE(open_input_file(in, dir.file("missing.txt")));
  // A failed open leaves the system's reason in `in.error`: ENOENT for a missing name, EISDIR for
  // a directory.
  EXPECT_EQ(in.error, ENOENT);
  EXPECT_FALSE(open_input_file(in, dir.path()));
  EXPECT_EQ(in.error, EISDIR);
  // A name with an embedded NUL, and one of 260 characters, are refused too.
  EXPECT_FALSE(open_input_file(in, std::string("in\0.txt", 7)));
  EXPECT_FALSE(open_input_file(in, std::string(260, 'n')));
}

TEST(is_input_file, by_identity_not_by_name) {
  temp_dir dir;
  input_file_record in;
  write_file(dir.file("in.txt"), "1 0 1\n");
  // other.txt holds the same bytes as in.txt, so a match by content would wrongly accept it.
  write_file(dir.file("other.txt"), "1 0 1\n");
  ASSERT_EQ(symlink("in.txt", dir.file("link").c_str()), 0);
  ASSERT_TRUE(open_input_file(in, dir.file("in.txt")));
  EXPECT_EQ(input_file_name(in), dir.file("in.txt"));
  struct identity_case {
    std::string name;
    bool same;
  };
  const identity_case cases[] = {
      {dir.file("in.txt"), true},   {dir.path() + "/./in.txt", true},
      {dir.file("link"), true},     {dir.file("other.txt"), false},
      {dir.file("missing"), false}, {std::string("in\0.txt", 7), false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(is_input_file(in, t.name), t.same);
  }
  // Closed after the reading, the file is still the one no output may
  // replace.
  close_input(in);
  // The identity outlives `close_input`, so the link still matches.
  EXPECT_TRUE(is_input_file(in, dir.file("link")));
  EXPECT_FALSE(is_input_file(in, dir.file("other.txt")));
}

}  // namespace
