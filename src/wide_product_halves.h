// The 64 x 64 -> 128-bit product from four 32 x 32 -> 64-bit products, for
// compilers without a 128-bit integer (32-bit targets). Included by
// number_bits.h only, which has the include guard (the number tests include
// the portable body once more, in a namespace of their own).

constexpr wide_product_halves wide_product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  // The middle column: never above 3 * (2^32 - 1), so it cannot overflow.
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return {a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

constexpr std::uint64_t wide_product_high_plus(std::uint64_t a, std::uint64_t b,
                                               std::uint64_t addend) {
  const wide_product_halves p = wide_product(a, b);
  return p.high + static_cast<std::uint64_t>(p.low + addend < p.low);
}
