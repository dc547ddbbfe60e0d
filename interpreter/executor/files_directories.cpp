// Files and directories: making, changing and removing folders; copying,
// moving, renaming and deleting files; their attributes; the end of a search.
// Keywords: DIR_MAKE, DIR_CHANGE, DIR_REMOVE, RMDIR, FILE_COPY, FILE_MOVE, FILE_RENAME,
// FILE_DELETE, FILE_FIND_CLOSE, FILE_HIDE, FILE_HIDE_OFF, FILE_SYSTEM, FILE_SYSTEM_OFF,
// FILE_ARCHIVE, FILE_ARCHIVE_OFF, FILE_READ_ONLY, FILE_READ_ONLY_OFF.
//
// Every name goes through the path layer (paths.h); a name it cannot map
// names nothing. A file is never a folder. Moves and renames never replace
// an existing entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>

#include "common/erreur_externe.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "interpreter/executor/executor.h"
#include "platform/attributes.h"
#include "platform/paths.h"

namespace {

const std::string& P1() { return Form1->Parametre1; }
const std::string& P2() { return Form1->Parametre2; }

// The Linux path of a name; "" when the name names nothing.
std::string Chemin(const std::string& nom) {
  std::string c;
  return Chemin_Linux(nom, c) ? c : std::string();
}

bool Est_Fichier(const std::string& chemin) {
  struct stat s {};
  return !chemin.empty() && ::stat(chemin.c_str(), &s) == 0 && !S_ISDIR(s.st_mode);
}

bool Est_Dossier(const std::string& chemin) {
  struct stat s {};
  return !chemin.empty() && ::stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// Writes all of n bytes; false on a fault.
bool Ecrit_Tout(int fd, const char* octets, ssize_t n) {
  while (n > 0) {
    const ssize_t e = ::write(fd, octets, static_cast<size_t>(n));
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) return false;
    octets += e;
    n -= e;
  }
  return true;
}

// Copies the file source to cible, which must not exist (created
// exclusively): contents, mode and times, and the attributes kept in the
// extended attribute when the target's file system takes them. False on any
// failure, with no partial target left.
bool Copie_Fichier(const std::string& source, const std::string& cible) {
  if (source.empty() || cible.empty()) return false;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat s {};
  if (::fstat(in, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(in);
    return false;
  }
  const int out = ::open(cible.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char tampon[65536];
  for (;;) {
    const ssize_t n = ::read(in, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!Ecrit_Tout(out, tampon, n)) {
      ok = false;
      break;
    }
  }
  if (ok) {
    char attributs[32];
    const ssize_t n = ::fgetxattr(in, kNom_Attribut_Etendu, attributs, sizeof attributs);
    if (n > 0) ::fsetxattr(out, kNom_Attribut_Etendu, attributs, static_cast<size_t>(n), 0);
    const timespec temps[2] = {s.st_atim, s.st_mtim};
    ok = ::fchmod(out, s.st_mode & 07777) == 0 && ::futimens(out, temps) == 0;
  }
  if (::close(out) != 0) ok = false;
  ::close(in);
  if (!ok) ::unlink(cible.c_str());
  return ok;
}

// Moves source to cible without ever replacing an existing cible: a rename
// that refuses to replace, else (a file system without it) a link and an
// unlink; across file systems a file is copied, then its source deleted.
// The result is not reported.
void Deplace(const std::string& source, const std::string& cible) {
  if (source.empty() || cible.empty()) return;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
    if (::link(source.c_str(), cible.c_str()) == 0) ::unlink(source.c_str());
    return;
  }
  if (errno == EXDEV && Copie_Fichier(source, cible)) ::unlink(source.c_str());
}

// ---------------------------------------------------------------- folders

void Bloc_DIR_MAKE() {
  std::string d;
  if (!Evalue_Argument_Chaine(P1(), d)) return;
  const std::string c = Chemin(d);
  if (c.empty() || ::mkdir(c.c_str(), 0777) != 0) Erreur_Execution(102);
}

void Bloc_DIR_CHANGE() {
  std::string d;
  if (!Evalue_Argument_Chaine(P1(), d)) return;
  const std::string c = Chemin(d);
  if (c.empty() || ::chdir(c.c_str()) != 0) Erreur_Execution(161);
}

void Bloc_DIR_REMOVE() {
  std::string d;
  if (!Evalue_Argument_Chaine(P1(), d)) return;
  const std::string c = Chemin(d);
  if (!Est_Dossier(c)) {
    Erreur_Execution(139);
    return;
  }
  if (::rmdir(c.c_str()) != 0) {
    // Not empty, or protected: the fault of the platform's call.
    const bool plein = errno == ENOTEMPTY || errno == EEXIST;
    throw Erreur_Externe(plein ? "I/O error 145" : "I/O error 5");
  }
}

// ---------------------------------------------------------------- files

void Bloc_FILE_COPY() {
  std::string s, d;
  if (!Evalue_Argument_Chaine(P1(), s) || !Evalue_Argument_Chaine(P2(), d)) return;
  try {
    if (!Copie_Fichier(Chemin(s), Chemin(d))) Erreur_Execution(113);
  } catch (const std::exception&) {
    Erreur_Execution(63);
  }
}

void Bloc_FILE_MOVE() {
  std::string s, d;
  if (!Evalue_Argument_Chaine(P1(), s) || !Evalue_Argument_Chaine(P2(), d)) return;
  try {
    Deplace(Chemin(s), Chemin(d));
  } catch (const std::exception&) {
    Erreur_Execution(63);
  }
}

void Bloc_FILE_RENAME() {
  std::string s, d;
  if (!Evalue_Argument_Chaine(P1(), s) || !Evalue_Argument_Chaine(P2(), d)) return;
  const std::string source = Chemin(s), cible = Chemin(d);
  if (Est_Fichier(cible)) {
    Erreur_Execution(113);
    return;
  }
  if (!Est_Fichier(source)) {
    Erreur_Execution(93);
    return;
  }
  Deplace(source, cible);
}

void Bloc_FILE_DELETE() {
  std::string f;
  if (!Evalue_Argument_Chaine(P1(), f)) return;
  const std::string c = Chemin(f);
  if (!Est_Fichier(c)) {
    Erreur_Execution(93);
    return;
  }
  // A read-only file stays, silently: root would otherwise delete it.
  if (!Est_Lecture_Seule(c)) ::unlink(c.c_str());
}

void Bloc_FILE_FIND_CLOSE() { Ferme_Recherche_Fichiers(); }

// ---------------------------------------------------------------- attributes

// Sets (or clears) one attribute bit. A missing file is silent either way;
// nothing is written when the bit is already as wanted; a write that fails
// on an existing file is error 63.
void Attribut(int32_t bit, bool pose) {
  std::string f;
  if (!Evalue_Argument_Chaine(P1(), f)) return;
  try {
    const std::string c = Chemin(f);
    const int32_t a = c.empty() ? -1 : Attributs_Fichier(c);
    if (a < 0) return;
    if (((a & bit) != 0) == pose) return;
    if (!Ecrit_Attributs(c, pose ? (a | bit) : (a & ~bit))) Erreur_Execution(63);
  } catch (const std::exception&) {
    Erreur_Execution(63);
  }
}

void Bloc_FILE_HIDE() { Attribut(kAttribut_Cache, true); }
void Bloc_FILE_HIDE_OFF() { Attribut(kAttribut_Cache, false); }
void Bloc_FILE_SYSTEM() { Attribut(kAttribut_Systeme, true); }
void Bloc_FILE_SYSTEM_OFF() { Attribut(kAttribut_Systeme, false); }
void Bloc_FILE_ARCHIVE() { Attribut(kAttribut_Archive, true); }
void Bloc_FILE_ARCHIVE_OFF() { Attribut(kAttribut_Archive, false); }
void Bloc_FILE_READ_ONLY() { Attribut(kAttribut_Lecture_Seule, true); }
void Bloc_FILE_READ_ONLY_OFF() { Attribut(kAttribut_Lecture_Seule, false); }

}  // namespace

void Enregistre_Blocs_Fichiers_Dossiers() {
  Enregistre_Blocs_Par_Forme({
      {"DIR_MAKE ", Bloc_DIR_MAKE},
      {"DIR_CHANGE ", Bloc_DIR_CHANGE},
      {"DIR_REMOVE ", Bloc_DIR_REMOVE},  // RMDIR has the same code
      {"FILE_COPY ", Bloc_FILE_COPY},
      {"FILE_MOVE ", Bloc_FILE_MOVE},
      {"FILE_RENAME ", Bloc_FILE_RENAME},
      {"FILE_DELETE ", Bloc_FILE_DELETE},
      {"FILE_FIND_CLOSE", Bloc_FILE_FIND_CLOSE},
      {"FILE_HIDE ", Bloc_FILE_HIDE},
      {"FILE_HIDE_OFF ", Bloc_FILE_HIDE_OFF},
      {"FILE_SYSTEM ", Bloc_FILE_SYSTEM},
      {"FILE_SYSTEM_OFF ", Bloc_FILE_SYSTEM_OFF},
      {"FILE_ARCHIVE ", Bloc_FILE_ARCHIVE},
      {"FILE_ARCHIVE_OFF ", Bloc_FILE_ARCHIVE_OFF},
      {"FILE_READ_ONLY ", Bloc_FILE_READ_ONLY},
      {"FILE_READ_ONLY_OFF ", Bloc_FILE_READ_ONLY_OFF},
  });
}
