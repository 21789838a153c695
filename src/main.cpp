// The entry point: the console prepared, then one run.
#include "chansep.h"
#include "console.h"

int main() {
  setup_console_output();
  return run_conversion();
}
