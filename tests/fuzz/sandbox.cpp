/*
 * Restricts the calling process before it runs a case. Cloture lowers the resource limits, gives
 * up new privileges, then confines file changes to one directory with Landlock and refuses new
 * programs and non-Unix sockets with a seccomp filter. That order matters: without extra
 * privileges, the kernel accepts neither fence until no_new_privs is set. The fences cannot be
 * lifted afterwards and pass to child processes. Each one's success is reported separately, and a
 * failure does not stop the sequence.
 */
#include "tests/fuzz/sandbox.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fuzz {
namespace {

#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

bool Landlock(const std::string& dossier) {
#if defined(SYS_landlock_create_ruleset)
  // With no attributes and the version flag, this call creates nothing and returns the Landlock
  // ABI version, or -1 where the kernel lacks it.
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  // Every right that changes the file system; reading stays free.
  uint64_t ecritures = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                       LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                       LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                       LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                       LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
  // A kernel refuses a ruleset that names a right it does not know, so the newer rights are added
  // by version.
  if (abi >= 2) ecritures |= LANDLOCK_ACCESS_FS_REFER;
  if (abi >= 3) ecritures |= LANDLOCK_ACCESS_FS_TRUNCATE;
  struct landlock_ruleset_attr attr {};
  // A handled right is denied everywhere except where a rule below grants it.
  attr.handled_access_fs = ecritures;
  const int ensemble = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
  if (ensemble < 0) return false;
  bool ok = true;
  auto permet = [&](const char* chemin, uint64_t droits) {
    const int fd = ::open(chemin, O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    struct landlock_path_beneath_attr regle {};
    regle.allowed_access = droits;
    regle.parent_fd = fd;
    const bool r = ::syscall(SYS_landlock_add_rule, ensemble, LANDLOCK_RULE_PATH_BENEATH, &regle, 0) == 0;
    ::close(fd);
    return r;
  };
  ok = permet(dossier.c_str(), ecritures);
  // Only rights that apply to a file may be granted on /dev/null; a directory right there would
  // make the rule fail. The result is ignored, as the fence holds without it.
  uint64_t fichier = LANDLOCK_ACCESS_FS_WRITE_FILE;
  if (abi >= 3) fichier |= LANDLOCK_ACCESS_FS_TRUNCATE;
  permet("/dev/null", fichier);
  if (ok) ok = ::syscall(SYS_landlock_restrict_self, ensemble, 0) == 0;
  ::close(ensemble);
  return ok;
#else
  (void)dossier;
  return false;
#endif
}

bool Seccomp() {
#if defined(__x86_64__)
  constexpr uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
  constexpr uint32_t kArchitecture = 0;
#endif
  if (kArchitecture == 0) return false;
  // The low half of the first argument (little-endian machines only, above).
  constexpr uint32_t kArg0 = offsetof(struct seccomp_data, args);
  // Jump offsets count from the following instruction: at 4, a match skips 3 and lands on 8, the
  // refusal; at 6, a socket call skips 2 and lands on 9, which loads its address family. Inserting
  // a line means recounting them.
  struct sock_filter filtre[] = {
      /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
      /* 2 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      /* 3 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      /* 4 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execve, 3, 0),
      /* 5 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_execveat, 2, 0),
      /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 2, 0),
      /* 7 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      /* 8 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)),
      /* 9 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArg0),
      /* 10 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1),
      /* 11 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      /* 12 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAFNOSUPPORT & SECCOMP_RET_DATA)),
  };
  struct sock_fprog programme {};
  programme.len = static_cast<unsigned short>(sizeof filtre / sizeof filtre[0]);
  programme.filter = filtre;
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) == 0;
}

// Changes the soft limit only and holds it to the hard one, above which setrlimit would fail.
void Limite(int ressource, rlim_t valeur) {
  struct rlimit l {};
  if (::getrlimit(ressource, &l) != 0) return;
  l.rlim_cur = valeur;
  if (l.rlim_max != RLIM_INFINITY && l.rlim_max < valeur) l.rlim_cur = l.rlim_max;
  ::setrlimit(ressource, &l);
}

}  // namespace

Etat_Cloture Cloture(const std::string& dossier, size_t memoire) {
  Etat_Cloture e;
  Limite(RLIMIT_CORE, 0);
  // A trace file that grows without end fails its writes instead of killing the case.
  std::signal(SIGXFSZ, SIG_IGN);
  Limite(RLIMIT_FSIZE, rlim_t{128} << 20);
  // AddressSanitizer reserves terabytes of address space for its shadow memory, so this limit
  // would stop such a build at once.
  if (!kAvec_ASan && memoire > 0) Limite(RLIMIT_AS, memoire);
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  e.ecritures = Landlock(dossier);
  e.appels = Seccomp();
  return e;
}

}  // namespace fuzz
