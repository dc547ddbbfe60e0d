#pragma once
// The fence around a case's process, besides the sanitised program text:
// writes only under its folder (Landlock, where the kernel has it), no other
// program started and no socket but local ones (seccomp), no core file, files
// of bounded size, and in builds without AddressSanitizer a bounded address
// space. Each part that the system refuses is skipped; Etat_Cloture tells
// which held.
#include <cstddef>
#include <string>

namespace fuzz {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAvec_ASan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAvec_ASan = true;
#else
inline constexpr bool kAvec_ASan = false;
#endif
#else
inline constexpr bool kAvec_ASan = false;
#endif

struct Etat_Cloture {
  bool ecritures = false;  // Landlock holds
  bool appels = false;     // the seccomp filter holds
};

// In the case's process, before Qt starts. memoire: the address-space limit
// in bytes (0: none; ignored under AddressSanitizer, whose shadow needs far
// more address space than it uses).
Etat_Cloture Cloture(const std::string& dossier, size_t memoire);

}  // namespace fuzz
