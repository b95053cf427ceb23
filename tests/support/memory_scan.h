// Looks for a secret in the memory of a process, as an attacker with a core file or a debugger
// would: every readable mapping through /proc/<pid>/mem. The secret is given masked (each byte
// XORed with a mask, worked out at compile time), so the scanner never holds it in the clear and
// finds only the copies of the code under test.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr unsigned char kSecretMask = 0xA5;

struct MaskedSecret {
  const char* form;  // "UTF-8", "GBK", "UTF-16", "UTF-32": what the copies are
  std::vector<unsigned char> masked;
};

// The bytes of a string literal (without its terminator), little-endian for wide characters,
// each XORed with kSecretMask; used in a constant expression, the literal itself is never stored.
template <typename Char, size_t N>
constexpr std::array<unsigned char, (N - 1) * sizeof(Char)> Masked(const Char (&text)[N]) {
  std::array<unsigned char, (N - 1) * sizeof(Char)> out{};
  for (size_t i = 0; i + 1 < N; ++i) {
    const auto unit = static_cast<unsigned long>(static_cast<std::make_unsigned_t<Char>>(text[i]));
    for (size_t b = 0; b < sizeof(Char); ++b)
      out[i * sizeof(Char) + b] = static_cast<unsigned char>(((unit >> (8 * b)) & 0xFF) ^ kSecretMask);
  }
  return out;
}

template <size_t N>
MaskedSecret Secret(const char* form, const std::array<unsigned char, N>& masked) {
  return MaskedSecret{form, std::vector<unsigned char>(masked.begin(), masked.end())};
}

struct Found {
  std::string form;
  unsigned long address;
  std::string mapping;  // the mapping's line in /proc/<pid>/maps
};

// Every copy of each secret in the readable memory of the process; false (with the reason) when
// the memory cannot be read.
bool ScanMemory(pid_t pid, const std::vector<MaskedSecret>& secrets, std::vector<Found>& found, std::string& error);

// The VmFlags of the mapping that holds the address in this process ("rd wr mr mw me lo dd"...);
// empty when none does.
std::string MappingFlags(const void* address);

}  // namespace testing_support
