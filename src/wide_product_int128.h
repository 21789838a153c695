// The 64 x 64 -> 128-bit product through the compiler's 128-bit integer.
// Included by number_bits.h only, which has the include guard (the number tests include
// the portable body once more, in a namespace of their own).

constexpr wide_product_halves wide_product(std::uint64_t a, std::uint64_t b) {
  const auto p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

// One add with carry, where taking both halves apart first would cost the
// channel files' loop a trip through memory (GCC 12).
constexpr std::uint64_t wide_product_high_plus(std::uint64_t a, std::uint64_t b,
                                               std::uint64_t addend) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(a) * b + addend) >> 64);
}
