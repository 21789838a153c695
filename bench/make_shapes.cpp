// Writes a deterministic recording in one of the number shapes real
// exporters write, for bench/shapes.sh: one header line, then data lines.
//
//   make_shapes SHAPE LINES > file
//
// SHAPE (with the options that read it, as bench/shapes.sh gives them):
//   phone     time and 4 channels in 9-digit E notation, commas
//             (5.250333700E-02)                          --no-index --delimiter=,
//   counts    a millis() clock and 6 channels of whole counts, commas
//             (-16384)                                   --no-index --delimiter=, --time-unit=ms
//   epoch     epoch milliseconds and 3 channels of 3 decimals, commas
//             (0.123)                                    --no-index --delimiter=, --time-unit=ms
//                                                        --relative-time
//   repr      index, time and 4 channels of up to 17 digits, as Python's
//             repr writes doubles (0.12345678901234568)  (none)
//   exponent  index, time and 4 channels in E notation of 1 to 3 exponent
//             digits, signed or not (1.5e-5, 2.25E0, 3.5e+101)   (none)
//   comma     time and 4 channels of short decimals with decimal commas,
//             semicolons (-0,125)                         --no-index --delimiter=; --decimal-comma
//   clock     clock stamps and 3 channels of 3 decimals, commas, as
//             loggers write them (10:58:00.008,0.123)     --no-index --delimiter=,
//   mixed     the canonical layout's 16 channels, one line in eight with
//             one field of another shape (-0.25, 2.5E-01, 2500, -0.250)
//                                                         (none)
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t state = 0x9e3779b97f4a7c15u;

std::uint64_t next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// A value from -2 to 2, as an accelerometer in g gives.
double value() {
  return static_cast<double>(next() % 4000001) / 1000000.0 - 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_shapes SHAPE LINES\n");
    return 2;
  }
  const std::string shape = argv[1];
  const long lines = std::atol(argv[2]);
  static char out_buffer[1 << 20];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  std::printf("a header line of the %s recording\n", shape.c_str());
  for (long i = 0; i < lines; ++i) {
    const double t = static_cast<double>(i) / 1000.0;
    if (shape == "phone") {
      std::printf("%.9E", t);
      for (int k = 0; k < 4; ++k) std::printf(",%.9E", value() / 20);
    } else if (shape == "counts") {
      std::printf("%ld", 1000 + i);
      for (int k = 0; k < 6; ++k) {
        std::printf(",%d", static_cast<int>(next() % 65536) - 32768);
      }
    } else if (shape == "epoch") {
      std::printf("%" PRId64, std::int64_t{1700000000000} + i * 10);
      for (int k = 0; k < 3; ++k) std::printf(",%.3f", value());
    } else if (shape == "repr") {
      std::printf("%ld %.17g", i + 1, t);
      for (int k = 0; k < 4; ++k) std::printf(" %.17g", value() / 3);
    } else if (shape == "exponent") {
      std::printf("%ld %.6f", i + 1, t);
      static const char* const forms[] = {"%.1e", "%.2E", "%.3e"};
      for (int k = 0; k < 4; ++k) {
        char text[64];
        std::snprintf(text, sizeof text, forms[k % 3], value());
        // 1.5e-05 as 1.5e-5, 2.25E+00 as 2.25E0: the exponent's sign and
        // leading zeros as exporters leave them out.
        std::string field = text;
        const std::size_t e = field.find_first_of("eE");
        std::string exponent = field.substr(e + 1);
        const bool negative = exponent[0] == '-';
        exponent = exponent.substr(1);
        while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
        field = field.substr(0, e + 1) + (negative ? "-" : (k % 2 != 0 ? "+" : "")) + exponent;
        // Three exponent digits, a value far below single precision's range.
        if (k == 3)
          field = field.substr(0, e + 1) + "-1" + exponent + (exponent.size() < 2 ? "0" : "");
        std::printf(" %s", field.c_str());
      }
    } else if (shape == "comma") {
      char text[32];
      std::snprintf(text, sizeof text, "%.3f", t);
      *std::strchr(text, '.') = ',';
      std::printf("%s", text);
      for (int k = 0; k < 4; ++k) {
        std::snprintf(text, sizeof text, "%.3f", value());
        *std::strchr(text, '.') = ',';
        std::printf(";%s", text);
      }
    } else if (shape == "clock") {
      // From 10:58:00.000 on, a stamp each 10 ms, past midnight at the end
      // of a long recording.
      const std::int64_t ms = (std::int64_t{10} * 3600 + 58 * 60) * 1000 + i * 10;
      const std::int64_t of_day = ms % (std::int64_t{86400} * 1000);
      std::printf("%02d:%02d:%02d.%03d", static_cast<int>(of_day / 3600000),
                  static_cast<int>(of_day / 60000 % 60), static_cast<int>(of_day / 1000 % 60),
                  static_cast<int>(of_day % 1000));
      for (int k = 0; k < 3; ++k) std::printf(",%.3f", value());
    } else if (shape == "mixed") {
      // As the canonical recording (make_input), 16 channels of "%.7e"
      // and "%.6f", but one line in eight holds one field in a shape of
      // another exporter, in turn "%.2f", "%.9E", a count and "%.3f".
      std::printf("%ld %.7e", i + 1, static_cast<double>(i) * 0.0002);
      for (int k = 0; k < 16; ++k) {
        const double v = value();
        if (i % 8 == 7 && k == 2) {
          const int other = static_cast<int>(i / 8 % 4);
          if (other == 2) {
            std::printf(" %d", static_cast<int>(v * 10000));
          } else {
            std::printf(other == 0 ? " %.2f" : other == 1 ? " %.9E" : " %.3f", v);
          }
        } else {
          std::printf(k % 2 == 0 ? " %.7e" : " %.6f", v);
        }
      }
    } else {
      std::fprintf(stderr, "unknown shape %s\n", shape.c_str());
      return 2;
    }
    std::printf("\n");
  }
  return 0;
}
