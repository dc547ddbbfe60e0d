#pragma once
// The fuzzer's random source: SplitMix64 to spread a seed, xoshiro256** for
// the stream. Only this file draws numbers, so that a case depends on its
// seed alone (not on the standard library's distributions).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

inline uint64_t Melange(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// FNV-1a of bytes, then mixed: the seed of everything a program's own run
// draws (dialog answers, simulated input), so that a saved program replays
// with the same answers.
inline uint64_t Empreinte(std::string_view octets) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : octets) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return Melange(h);
}

class Aleatoire {
 public:
  explicit Aleatoire(uint64_t graine) {
    uint64_t x = graine;
    for (uint64_t& s : s_) {
      x = Melange(x);
      s = x;
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

  uint64_t Suivant() {
    const uint64_t r = Rotation(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotation(s_[3], 45);
    return r;
  }

  // 0 .. n - 1 (0 when n is 0).
  uint64_t Sous(uint64_t n) { return n == 0 ? 0 : Suivant() % n; }
  // lo .. hi inclusive.
  int64_t Entre(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int64_t>(Sous(static_cast<uint64_t>(hi - lo) + 1));
  }
  // True with probability num / den.
  bool Chance(uint64_t num, uint64_t den) { return Sous(den) < num; }
  // A size that is mostly small, sometimes large: at most max.
  uint64_t Taille(uint64_t max) {
    switch (Sous(8)) {
      case 0: return Sous(max + 1);
      case 1:
      case 2: return Sous(max / 16 + 2);
      default: return Sous(max / 256 + 4);
    }
  }
  template <class T>
  const T& Parmi(const std::vector<T>& v) {
    return v[static_cast<size_t>(Sous(v.size()))];
  }
  template <class T, size_t N>
  const T& Parmi(const T (&v)[N]) {
    return v[static_cast<size_t>(Sous(N))];
  }

 private:
  static uint64_t Rotation(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4];
};

}  // namespace fuzz
