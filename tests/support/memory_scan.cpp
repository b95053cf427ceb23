/*
 * Searches a process's readable memory for copies of given secrets, and looks up the kernel's
 * flags for one address of the calling process. ScanMemory lists the mappings through Mappings,
 * reads them chunk by chunk from /proc and appends each hit to found. The secrets stay masked:
 * MatchesAt masks the scanned bytes instead of unmasking the secret. MappingFlags works on its own
 * and needs no scan before it.
 */
#include "support/memory_scan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

struct Mapping {
  unsigned long start, end;
  std::string line;
};

bool Mappings(pid_t pid, std::vector<Mapping>& out) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  if (!maps) return false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    // A line such as "1000-3000 r--p ..." gives start 0x1000 and end 0x3000, the end being
    // exclusive. Mappings without read permission are left out.
    if (std::sscanf(line.c_str(), "%lx-%lx %7s", &start, &end, perms) != 3 || perms[0] != 'r') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
    out.push_back(Mapping{start, end, line});
  }
  return true;
}

// The caller must make sure that masked.size() bytes are readable at data.
bool MatchesAt(const unsigned char* data, const std::vector<unsigned char>& masked) {
  for (size_t i = 0; i < masked.size(); ++i)
    if ((data[i] ^ kSecretMask) != masked[i]) return false;
  return true;
}

}  // namespace

bool ScanMemory(pid_t pid, const std::vector<MaskedSecret>& secrets, std::vector<Found>& found, std::string& error) {
  std::vector<Mapping> mappings;
  if (!Mappings(pid, mappings)) {
    error = "cannot read the mappings of process " + std::to_string(pid);
    return false;
  }
  const int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  if (fd < 0) {
    error = "cannot open the memory of process " + std::to_string(pid);
    return false;
  }
  size_t longest = 0;
  for (const MaskedSecret& s : secrets) longest = std::max(longest, s.masked.size());
  // Chunks overlap by the longest secret, so a copy across a chunk's end is still seen once.
  constexpr size_t kChunk = 1 << 20;
  std::vector<unsigned char> buffer(kChunk + longest);
  for (const Mapping& m : mappings) {
    for (unsigned long at = m.start; at < m.end; at += kChunk) {
      const size_t want = std::min<unsigned long>(kChunk + longest, m.end - at);
      const ssize_t got = pread(fd, buffer.data(), want, static_cast<off_t>(at));
      if (got <= 0) break;  // a mapping the kernel will not show (a guard page)
      // Only copies that start in the first kChunk bytes count here; one starting in the overlap
      // is found by the next chunk, at its beginning.
      const size_t starts = std::min<size_t>(static_cast<size_t>(got), kChunk);
      for (const MaskedSecret& s : secrets) {
        const unsigned char first = s.masked[0] ^ kSecretMask;
        for (size_t i = 0; i < starts && i + s.masked.size() <= static_cast<size_t>(got); ++i) {
          const void* next = std::memchr(buffer.data() + i, first, starts - i);
          if (!next) break;
          i = static_cast<size_t>(static_cast<const unsigned char*>(next) - buffer.data());
          // memchr has moved i forward, so the room left for the whole secret is checked again
          // before comparing.
          if (i + s.masked.size() <= static_cast<size_t>(got) && MatchesAt(buffer.data() + i, s.masked))
            found.push_back(Found{s.form, at + i, m.line});
        }
      }
    }
  }
  close(fd);
  return true;
}

std::string MappingFlags(const void* address) {
  const auto target = reinterpret_cast<unsigned long>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long start = 0, end = 0;
    // Both numbers must parse: "AnonHugePages:" starts with a hex digit too, but yields just one.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2) {
      inside = start <= target && target < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8);
  }
  return std::string();
}

}  // namespace testing_support
