// The questions, their answers and the errors that name them.
#include "dialogue.h"

#include "answer_reader.h"
#include "host/console.h"
#include "host/name_field.h"
#include "host/platform.h"
#include "number/number_render.h"

namespace {

// The question a prompt asks, as an error names it: its first line of text.
std::string_view question_of(std::string_view prompt) {
  const std::size_t start = prompt.find_first_not_of("\n ");
  if (start == std::string_view::npos) return {};
  std::string_view question = prompt.substr(start);
  question = question.substr(0, question.find('\n'));
  return question.substr(0, question.find_last_not_of(' ') + 1);
}

// Whether the run goes on after the answer to `prompt`: it was read, or
// the answers have ended. Otherwise says why it cannot be read.
bool answer_taken(std::string_view prompt, answer_outcome outcome, const std::string& typed) {
  if (outcome == answer_outcome::read || outcome == answer_outcome::ended) return true;
  say_error("the answer \"" + quotable_text(typed) + "\" to \"" + std::string(question_of(prompt)) +
            "\" is not a " +
            (outcome == answer_outcome::not_a_whole_number ? "whole number" : "number"));
  return false;
}

// "the input filename \"run 1.txt\"": the name as an error quotes it.
std::string named(const char* what, const std::string& name) {
  return std::string("the ").append(what).append(" \"").append(quotable_text(name)).append("\"");
}

}  // namespace

void say_error(std::string_view text) {
  say("\n\n Error:  " + std::string(text) + " \n");
}

bool ask_int(std::string_view prompt, std::int32_t& value) {
  say(prompt);
  std::string typed;
  const answer_outcome outcome = read_integer(value, typed);
  return answer_taken(prompt, outcome, typed);
}

bool ask_real(std::string_view prompt, float& value) {
  say(prompt);
  std::string typed;
  const answer_outcome outcome = read_real(value, typed);
  return answer_taken(prompt, outcome, typed);
}

bool answer_int(std::string_view prompt, std::int32_t given, std::int32_t& value) {
  if (given < 0) return ask_int(prompt, value);
  value = given;
  return true;
}

bool name_is_usable(const char* what, std::size_t capacity, const std::string& name) {
  if (name.empty()) {
    say_error(std::string("the ") + what + " is empty");
    return false;
  }
  if (characters_in(name) > capacity) {
    say_error(std::string("the ") + what + " is longer than " +
              render_integer(static_cast<std::int64_t>(capacity)) + " characters");
    return false;
  }
  if (host_is_device_name(name)) {
    say_error(named(what, name) + " is the name of a device, not of a file");
    return false;
  }
  return true;
}

name_answer ask_name(const char* what, std::size_t capacity, std::string& name) {
  const name_outcome outcome = read_name(name);
  name = host_name_from_answer(name);
  switch (outcome) {
    case name_outcome::read:
      break;
    case name_outcome::ended:
      return name_answer::ended;
    case name_outcome::unclosed_quote:
      say_error(std::string("the ").append(what).append(" \"").append(quotable_text(name)) +
                " opens a double quote that its line does not close");
      return name_answer::refused;
    case name_outcome::text_after_quote:
      say_error(named(what, name) + " goes on after its closing quote");
      return name_answer::refused;
  }
  return name_is_usable(what, capacity, name) ? name_answer::taken : name_answer::refused;
}
