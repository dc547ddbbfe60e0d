// Shared libraries: loading by program names, entry points, guarded calls.
#include "platform/librairies.h"

#include <dlfcn.h>
#include <ffi.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <cstdlib>

#include "common/cp1252.h"
#include "platform/paths.h"

namespace {

// stat follows symbolic links, so a link to a library counts as a regular file, while a folder or
// a device does not.
bool Fichier_Regulier(const std::string& chemin) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The names tried for one file name, in order.
std::vector<std::string> Candidats(const std::string& base) {
  // The strict comparison keeps the root from being empty: ".dll" alone falls through and is tried
  // as ".dll", ".dll.so" and "lib.dll.so".
  if (base.size() > 4) {
    const std::string fin = Majuscules(std::string_view(base).substr(base.size() - 4));
    if (fin == ".DLL") {
      const std::string racine = base.substr(0, base.size() - 4);
      return {racine + ".so", "lib" + racine + ".so", base};
    }
  }
  return {base, base + ".so", "lib" + base + ".so"};
}

// dlopen of an existing file found through the path layer.
void* Ouvre_Dans(const std::string& dossier, const std::string& candidat) {
  std::string chemin;
  // dossier must already end in its separator (or be empty), since the two texts are simply joined
  // before the path layer maps them.
  if (!Chemin_Linux(dossier + candidat, chemin) || !Fichier_Regulier(chemin)) return nullptr;
  if (chemin.find('/') == std::string::npos) chemin = "./" + chemin;  // never the system search
  // RTLD_NOW makes an unresolved symbol fail here, where the next candidate can still be tried,
  // rather than in the middle of a later call.
  return dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// ---------------------------------------------------------------- the guard
// A fault signal raised while a guarded call runs returns to the guard by
// siglongjmp, on an alternate stack so that a call that overflowed its stack
// can be left too.
thread_local sigjmp_buf* g_retour = nullptr;
// Sous_Garde saves and restores the previous actions by index in this array, so both of its loops
// must run over the same list.
const int kSignaux[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kNombre_Signaux = sizeof(kSignaux) / sizeof(kSignaux[0]);

// The signal number becomes the return value of sigsetjmp in Sous_Garde; being nonzero, it selects
// the branch that reports failure.
void Sur_Signal(int signal) {
  sigjmp_buf* retour = g_retour;
  if (retour != nullptr) siglongjmp(*retour, signal);
  // Not inside a guarded call: the default action, as without the guard.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Gives the thread an alternate signal stack unless it has one already
// (the sanitizers' runtimes install their own).
void Assure_Pile_Alternative() {
  thread_local bool faite = false;
  if (faite) return;
  faite = true;
  stack_t actuelle{};
  // SS_DISABLE clear means that a stack is already registered; replacing it would take it away
  // from whoever installed it.
  if (sigaltstack(nullptr, &actuelle) == 0 && (actuelle.ss_flags & SS_DISABLE) == 0) return;
  // The kernel keeps the address after this function returns, so the memory must be static, and
  // thread_local because each thread registers its own. With SIGSTKSZ at 8192 it holds 98304
  // bytes.
  static thread_local std::vector<char> zone(static_cast<size_t>(SIGSTKSZ) * 4 + 65536);
  stack_t pile{};
  pile.ss_sp = zone.data();
  pile.ss_size = zone.size();
  sigaltstack(&pile, nullptr);
}

// Runs corps(donnees) with the fault signals caught; false when one stopped it.
bool Sous_Garde(void (*corps)(void*), void* donnees) {
  // Has to precede the handlers: SA_ONSTACK has no effect on a thread without an alternate stack,
  // and a stack overflow would leave the handler no room to run.
  Assure_Pile_Alternative();
  struct sigaction nouvelle {};
  nouvelle.sa_handler = Sur_Signal;
  sigemptyset(&nouvelle.sa_mask);
  // SA_NODEFER leaves the signal unblocked during the handler, which is left by a jump and never
  // returns normally.
  nouvelle.sa_flags = SA_ONSTACK | SA_NODEFER;
  struct sigaction anciennes[kNombre_Signaux];
  for (int i = 0; i < kNombre_Signaux; ++i) sigaction(kSignaux[i], &nouvelle, &anciennes[i]);
  sigjmp_buf retour;
  // Keeping the outer guard's buffer lets guarded calls nest: a fault in the inner call comes back
  // here, and a later one goes to the outer guard again.
  sigjmp_buf* const precedent = g_retour;
  volatile bool reussi = true;
  // Returns 0 when first reached, then the signal number after a jump, such as 11 for SIGSEGV on
  // Linux x86. The argument 1 also saves the signal mask, which siglongjmp puts back.
  if (sigsetjmp(retour, 1) == 0) {
    // Set only once sigsetjmp has filled the buffer, since the handler jumps through any non-null
    // g_retour.
    g_retour = &retour;
    // A jump out of corps runs no destructors, so a body should keep only plain locals, as the two
    // below do.
    corps(donnees);
  } else {
    reussi = false;
  }
  g_retour = precedent;
  for (int i = 0; i < kNombre_Signaux; ++i) sigaction(kSignaux[i], &anciennes[i], nullptr);
  return reussi;
}

// Carries the call through the single void* that Sous_Garde hands on; A is borrowed and must hold
// at least K values.
struct Appel_Entiers {
  void* Adresse;
  const int32_t* A;
  int K;
  int32_t Resultat;
};

void Corps_Entiers(void* donnees) {
  auto& c = *static_cast<Appel_Entiers*>(donnees);
  using I = int32_t;
  const I* v = c.A;
  void* f = c.Adresse;
  switch (c.K) {
    case 0: c.Resultat = reinterpret_cast<I (*)()>(f)(); break;
    case 1: c.Resultat = reinterpret_cast<I (*)(I)>(f)(v[0]); break;
    case 2: c.Resultat = reinterpret_cast<I (*)(I, I)>(f)(v[0], v[1]); break;
    case 3: c.Resultat = reinterpret_cast<I (*)(I, I, I)>(f)(v[0], v[1], v[2]); break;
    case 4: c.Resultat = reinterpret_cast<I (*)(I, I, I, I)>(f)(v[0], v[1], v[2], v[3]); break;
    case 5: c.Resultat = reinterpret_cast<I (*)(I, I, I, I, I)>(f)(v[0], v[1], v[2], v[3], v[4]); break;
    // Stands for K == 6, as Appelle_Entiers refuses larger and negative counts.
    default:
      c.Resultat = reinterpret_cast<I (*)(I, I, I, I, I, I)>(f)(v[0], v[1], v[2], v[3], v[4], v[5]);
      break;
  }
}

struct Appel_Ffi {
  ffi_cif* Cif;
  void* Adresse;
  void** Valeurs;
};

void Corps_Ffi(void* donnees) {
  auto& c = *static_cast<Appel_Ffi*>(donnees);
  // libffi widens small integer results to a full ffi_arg, so an int32_t here would be too small
  // for what it writes.
  ffi_arg retour = 0;
  ffi_call(c.Cif, FFI_FN(c.Adresse), &retour, c.Valeurs);
}

}  // namespace

void* Charge_Librairie(const std::string& nom, const std::vector<std::string>& dossiers) {
  if (nom.empty() || nom.find('\0') != std::string::npos) return nullptr;
  // The folder part: up to the last separator, or a drive "X:" alone.
  size_t fin_dossier = nom.find_last_of("/\\");
  // "C:ext.dll" gives the folder "C:" and the base "ext.dll"; without this the colon would be
  // taken as part of a bare name.
  if (fin_dossier == std::string::npos && nom.size() > 2 && nom[1] == ':') fin_dossier = 1;
  if (fin_dossier != std::string::npos) {
    const std::string dossier = nom.substr(0, fin_dossier + 1), base = nom.substr(fin_dossier + 1);
    if (base.empty()) return nullptr;
    // A file that exists but that dlopen refuses does not end the search; the next candidate is
    // tried.
    for (const std::string& c : Candidats(base))
      if (void* m = Ouvre_Dans(dossier, c)) return m;
    return nullptr;
  }
  const std::vector<std::string> candidats = Candidats(nom);
  // Folders form the outer loop, so the last candidate in the first folder wins over the first
  // candidate in the second.
  for (const std::string& d : dossiers)
    for (const std::string& c : candidats)
      if (void* m = Ouvre_Dans(d, c)) return m;
  // These names hold no slash, which is what makes dlopen use its own search. They skip
  // Chemin_Linux, so they are converted from Windows-1252 here.
  for (const std::string& c : candidats) {
    const QByteArray systeme = QFile::encodeName(Depuis_1252(c));
    if (void* m = dlopen(systeme.constData(), RTLD_NOW | RTLD_LOCAL)) return m;
  }
  return nullptr;
}

// dlclose counts references: a library loaded twice needs two closes. Addresses from Point_Entree
// must not be used once it is unloaded.
void Ferme_Librairie(void* module) {
  if (module != nullptr) dlclose(module);
}

void* Point_Entree(void* module, const std::string& nom) {
  // On glibc a null handle is RTLD_DEFAULT, so dlsym would search the whole program instead of
  // failing.
  if (module == nullptr || nom.empty() || nom.find('\0') != std::string::npos) return nullptr;
  return dlsym(module, nom.c_str());
}

bool Appelle_Entiers(void* adresse, const int32_t* arguments, int k, int32_t& resultat) {
  if (adresse == nullptr || k < 0 || k > 6) return false;
  Appel_Entiers c{adresse, arguments, k, 0};
  // On failure resultat keeps the caller's value.
  if (!Sous_Garde(Corps_Entiers, &c)) return false;
  resultat = c.Resultat;
  return true;
}

bool Appelle_Types(void* adresse, const std::vector<Argument_Librairie>& arguments) {
  const size_t k = arguments.size();
  if (adresse == nullptr || k > 6) return false;
  ffi_type* types[6];
  void* valeurs[6];
  // libffi takes the address of each argument's value. For a text that value is itself a pointer,
  // so it needs a slot here that lives until the call is over.
  const char* textes[6];
  for (size_t i = 0; i < k; ++i) {
    const Argument_Librairie& a = arguments[i];
    switch (a.Type) {
      case 'R':
        types[i] = &ffi_type_double;
        valeurs[i] = const_cast<double*>(&a.Reel);
        break;
      case 'S':
        textes[i] = a.Texte.c_str();
        types[i] = &ffi_type_pointer;
        valeurs[i] = &textes[i];
        break;
      // Any type letter other than 'R' and 'S' is passed as an int32.
      default:
        types[i] = &ffi_type_sint32;
        valeurs[i] = const_cast<int32_t*>(&a.Entier);
        break;
    }
  }
  ffi_cif cif;
  // The cif keeps a pointer to types rather than a copy, so both must stay in this frame until
  // Sous_Garde returns.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(k), &ffi_type_sint32, types) != FFI_OK)
    return false;
  Appel_Ffi c{&cif, adresse, valeurs};
  return Sous_Garde(Corps_Ffi, &c);
}
