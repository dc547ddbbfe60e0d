/*
 * Builds a ZIP archive from a folder and unpacks one into a folder, with libzip. Adding first
 * walks the folder into a flat list of elements, then hands the list to libzip, whose zip_close
 * does the real writing; a folder with nothing to store takes a separate path that writes the file
 * by hand. Extracting makes two passes: the first turns each entry into a checked record and may
 * refuse the archive, the second writes files from those records, and folder times come last.
 * Failures are thrown, so the open libzip handle sits in a guard that discards it.
 */
#include "platform/archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QString>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"

namespace {

namespace fs = std::filesystem;

// Never returns, so callers need no return after it. An empty raison leaves out the parentheses.
[[noreturn]] void Faute(const std::string& quoi, const std::string& nom, const std::string& raison) {
  std::string m = quoi + " \"" + nom + "\"";
  if (!raison.empty()) m += " (" + raison + ")";
  throw Erreur_Externe(m);
}

// For a failed zip_open, which gives a code but no handle to ask for the text. The text is copied
// before zip_error_fini releases it.
std::string Raison_Zip(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string r = zip_error_strerror(&e);
  zip_error_fini(&e);
  return r;
}

// A UTF-8 entry name as a Windows-1252 text for the messages.
std::string Texte_Entree(const std::string& utf8) { return Vers_1252(QString::fromStdString(utf8)); }

// --- Adding ---------------------------------------------------------------

struct Element {
  std::string relatif;  // "a/b.txt", "a/sous/" for a folder
  std::string chemin;   // the Linux path
  bool dossier = false;
  // From lstat, or from stat of the target when the element is a link to a file; the stored mode
  // and time come from here.
  struct stat etat {};
};

// Device and inode identify the archive whatever path or link reaches it. connue stays false when
// no archive exists yet, and then nothing is left out.
struct Identite {
  bool connue = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

// The entries of a folder in byte order of their names.
std::vector<std::string> Noms_Dossier(const std::string& dossier) {
  std::vector<std::string> noms;
  DIR* d = ::opendir(dossier.c_str());
  // A folder that cannot be opened counts as empty: its own entry is kept, without contents.
  if (d == nullptr) return noms;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    noms.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Every file and folder under dossier (parents before their contents).
// Links to files give their target's contents; links to folders and broken
// links are left out, as are the archive itself and special files.
void Parcourt(const std::string& dossier, const std::string& prefixe, const Identite& archive,
              std::vector<Element>& elements) {
  for (const std::string& nom : Noms_Dossier(dossier)) {
    Element e;
    e.chemin = dossier + "/" + nom;
    if (::lstat(e.chemin.c_str(), &e.etat) != 0) continue;
    if (S_ISLNK(e.etat.st_mode)) {
      // stat overwrites the link's own data, so the identity test below also catches a link to the
      // archive.
      if (::stat(e.chemin.c_str(), &e.etat) != 0 || !S_ISREG(e.etat.st_mode)) continue;
    }
    if (archive.connue && e.etat.st_dev == archive.dev && e.etat.st_ino == archive.ino) continue;
    if (S_ISDIR(e.etat.st_mode)) {
      e.dossier = true;
      e.relatif = prefixe + nom + "/";
      // Copies for the recursion, because the move on the next line empties e.
      const std::string sous = e.chemin, rel = e.relatif;
      elements.push_back(std::move(e));
      Parcourt(sous, rel, archive, elements);
    } else if (S_ISREG(e.etat.st_mode)) {
      e.relatif = prefixe + nom;
      elements.push_back(std::move(e));
    }
  }
}

// An archive without entries: its end record alone (libzip removes an
// archive it would leave empty). Written beside and renamed into place.
void Ecrit_Archive_Vide(const std::string& archive, const std::string& nom) {
  static const char kFin[22] = {'P', 'K', 5, 6};
  std::string temporaire = archive + ".XXXXXX";
  std::vector<char> modele(temporaire.begin(), temporaire.end());
  // mkstemp replaces the X's in place, so it needs a writable buffer ending in a null byte.
  modele.push_back('\0');
  const int fd = ::mkstemp(modele.data());
  if (fd < 0) Faute("Cannot create the archive", nom, std::strerror(errno));
  // mkstemp creates the file readable by its owner only; fchmod opens it to the other readers
  // before the rename.
  const bool ok = ::write(fd, kFin, sizeof kFin) == static_cast<ssize_t>(sizeof kFin) &&
                  ::fchmod(fd, 0644) == 0;
  const bool ferme = ::close(fd) == 0;
  if (!ok || !ferme || ::rename(modele.data(), archive.c_str()) != 0) {
    // The reason is taken before unlink, which may change errno.
    const std::string raison = std::strerror(errno);
    ::unlink(modele.data());
    Faute("Cannot create the archive", nom, raison);
  }
}

// --- Extracting -----------------------------------------------------------

struct Entree {
  zip_uint64_t index = 0;
  std::string nom;                   // as stored (UTF-8)
  std::vector<std::string> parties;  // the path's parts below the destination
  bool dossier = false;
  bool lien = false;
  bool a_date = false;
  time_t date = 0;
  bool a_mode = false;
  mode_t mode = 0;
};

// True when chemin is racine or lies below it. Whole parts are compared, not characters:
// /srv/out2/x is not below /srv/out, since "out2" differs from "out".
bool Sous(const fs::path& chemin, const fs::path& racine) {
  auto c = chemin.begin();
  for (auto r = racine.begin(); r != racine.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator
    if (c == chemin.end() || *c != *r) return false;
  }
  return true;
}

// True when the parts, followed from the destination, pass through a link
// that leads out of it. The last part of a file is not followed: a link
// there is replaced by the file.
bool Sort_Par_Un_Lien(const std::string& dossier, const std::vector<std::string>& parties, bool fichier) {
  std::error_code ec;
  // The weak form accepts a destination that does not exist yet. If it cannot be resolved, the
  // answer is true and the entry is refused.
  const fs::path racine = fs::weakly_canonical(dossier, ec);
  if (ec) return true;
  std::string chemin = dossier;
  const size_t suivies = fichier && !parties.empty() ? parties.size() - 1 : parties.size();
  for (size_t i = 0; i < suivies; ++i) {
    chemin += "/" + parties[i];
    struct stat s {};
    if (::lstat(chemin.c_str(), &s) != 0) return false;  // the rest is made by the extraction
    if (S_ISLNK(s.st_mode)) {
      // Resolves the whole chain of links at this point. With /out/x linking to /tmp, the entry
      // "x/a.txt" stops at its first part: /tmp is not below /out, so the result is true.
      const fs::path cible = fs::weakly_canonical(chemin, ec);
      if (ec || !Sous(cible, racine)) return true;
    }
  }
  return false;
}

// write may take only part of the bytes, so the loop advances by what was taken and retries after
// a signal. On an error ok becomes false and errno still holds the cause for the caller.
void Ecrit_Tout(int fd, const char* octets, zip_int64_t n, bool& ok) {
  while (ok && n > 0) {
    const ssize_t e = ::write(fd, octets, static_cast<size_t>(n));
    if (e < 0 && errno == EINTR) continue;
    if (e <= 0) ok = false;
    else {
      octets += e;
      n -= e;
    }
  }
}

// zip_discard drops pending changes without writing, so an exception during adding leaves the
// archive on disk as it was.
struct Ferme_Zip {
  void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

void Archiveur::Ajoute(const std::string& dossier, const std::string& archive, const std::string& nom) {
  Identite identite;
  struct stat s {};
  if (::stat(archive.c_str(), &s) == 0) {
    // Must be known before the walk, since the archive may lie inside the folder being stored.
    identite = {true, s.st_dev, s.st_ino};
    if (S_ISDIR(s.st_mode)) Faute("Cannot create the archive", nom, "it is a folder");
  }
  std::vector<Element> elements;
  Parcourt(dossier, "", identite, elements);
  if (elements.empty()) {
    Ecrit_Archive_Vide(archive, nom);
    return;
  }
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (z == nullptr) Faute("Cannot create the archive", nom, Raison_Zip(code));
  std::unique_ptr<zip_t, Ferme_Zip> garde(z);
  for (const Element& e : elements) {
    zip_int64_t i;
    if (e.dossier) {
      i = zip_dir_add(z, e.relatif.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_file(z, e.chemin.c_str(), 0, -1);
      if (source == nullptr) Faute("Cannot create the archive", nom, zip_strerror(z));
      i = zip_file_add(z, e.relatif.c_str(), source, ZIP_FL_ENC_UTF_8);
      // zip_file_add takes over the source only when it succeeds; after a failure it still has to
      // be freed here.
      if (i < 0) zip_source_free(source);
    }
    if (i < 0) Faute("Cannot create the archive", nom, zip_strerror(z));
    const zip_uint64_t index = static_cast<zip_uint64_t>(i);
    // Unix mode in the high half; the folder bit of the DOS attributes.
    const zip_uint32_t attributs = (static_cast<zip_uint32_t>(e.etat.st_mode & 0xFFFF) << 16) |
                                   (e.dossier ? 0x10u : 0u);
    // A file of mode 0100644 (0x81A4) gets the attributes 0x81A40000, a folder of mode 040755
    // (0x41ED) gets 0x41ED0010. Extrait reads the mode back from the high half.
    if (zip_file_set_mtime(z, index, e.etat.st_mtime, 0) != 0 ||
        zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX, attributs) != 0)
      Faute("Cannot create the archive", nom, zip_strerror(z));
  }
  // The source files are read and the archive written only here. On failure the handle stays open
  // and the guard discards it; on success it is already freed, so the guard must let go of it.
  if (zip_close(z) != 0) Faute("Cannot create the archive", nom, zip_strerror(z));
  (void)garde.release();
}

void Archiveur::Extrait(const std::string& archive, const std::string& dossier, const std::string& nom) {
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (z == nullptr) Faute("Cannot open the archive", nom, Raison_Zip(code));
  std::unique_ptr<zip_t, Ferme_Zip> garde(z);

  // Every entry is checked before anything is written.
  std::vector<Entree> entrees;
  const zip_int64_t nombre = zip_get_num_entries(z, 0);
  for (zip_int64_t k = 0; k < nombre; ++k) {
    Entree e;
    e.index = static_cast<zip_uint64_t>(k);
    const char* n = zip_get_name(z, e.index, ZIP_FL_ENC_GUESS);
    if (n == nullptr) Faute("Cannot read the archive", nom, zip_strerror(z));
    e.nom = n;
    // Checks run on a copy with "/" separators, so a backslash cannot hide a ".." part; e.nom
    // keeps the name for messages.
    std::string texte = e.nom;
    std::replace(texte.begin(), texte.end(), '\\', '/');
    const auto refuse = [&] { Faute("Unsafe entry \"" + Texte_Entree(e.nom) + "\" in the archive", nom, ""); };
    if (texte.empty() || texte[0] == '/') refuse();
    if (texte.size() >= 2 && std::isalpha(static_cast<unsigned char>(texte[0])) && texte[1] == ':') refuse();
    e.dossier = texte.back() == '/';
    size_t debut = 0;
    // Splits at each "/" and drops empty and "." parts: "a//./b.txt" gives "a" and "b.txt". The
    // final "/" of a folder name only yields an empty last part.
    while (debut <= texte.size()) {
      size_t fin = texte.find('/', debut);
      if (fin == std::string::npos) fin = texte.size();
      const std::string partie = texte.substr(debut, fin - debut);
      if (partie == "..") refuse();
      if (!partie.empty() && partie != ".") e.parties.push_back(partie);
      debut = fin + 1;
    }
    // A folder entry such as "./" may have no parts, as it means the destination itself; a file
    // needs a name.
    if (e.parties.empty() && !e.dossier) refuse();
    if (Sort_Par_Un_Lien(dossier, e.parties, !e.dossier)) refuse();
    zip_uint8_t systeme = 0;
    zip_uint32_t attributs = 0;
    // The high half is a Unix mode only if the entry was made on Unix; zero there means no mode
    // was stored.
    if (zip_file_get_external_attributes(z, e.index, 0, &systeme, &attributs) == 0 &&
        systeme == ZIP_OPSYS_UNIX && (attributs >> 16) != 0) {
      const mode_t m = static_cast<mode_t>(attributs >> 16);
      e.lien = S_ISLNK(m);
      e.a_mode = true;
      // Permission bits only: the file type and the set-user, set-group and sticky bits are
      // dropped.
      e.mode = m & 0777;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, e.index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
      e.a_date = true;
      e.date = st.mtime;
    }
    entrees.push_back(std::move(e));
  }

  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec || !fs::is_directory(dossier)) Faute("Cannot create the folder for the archive", nom, ec.message());
  // Points into entrees, which must not grow from here on.
  std::vector<const Entree*> dossiers;
  std::vector<char> tampon(1 << 16);
  for (const Entree& e : entrees) {
    if (e.lien) continue;  // links are not created
    std::string cible = dossier;
    for (const std::string& p : e.parties) cible += "/" + p;
    const std::string texte_entree = Texte_Entree(e.nom);
    if (e.dossier) {
      fs::create_directories(cible, ec);
      if (ec || !fs::is_directory(cible)) Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, ec.message());
      dossiers.push_back(&e);
      continue;
    }
    // An archive may hold a file without entries for its parent folders.
    fs::create_directories(fs::path(cible).parent_path(), ec);
    if (ec) Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, ec.message());
    struct stat s {};
    // lstat sees a link itself, so an existing link is removed and its target left alone. When two
    // entries share a name, the later one replaces the earlier.
    if (::lstat(cible.c_str(), &s) == 0) {
      if (S_ISDIR(s.st_mode)) Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, "a folder has its name");
      ::unlink(cible.c_str());
    }
    zip_file_t* f = zip_fopen_index(z, e.index, 0);
    if (f == nullptr) Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, zip_strerror(z));
    // O_EXCL demands a new file, which the unlink above makes possible. The mode is reduced by the
    // umask; one without write permission does no harm, because it does not restrict this already
    // open descriptor.
    const int fd = ::open(cible.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          e.a_mode ? e.mode : 0666);
    if (fd < 0) {
      const std::string raison = std::strerror(errno);
      zip_fclose(f);
      Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, raison);
    }
    bool ok = true;
    std::string raison;
    for (;;) {
      // Zero marks the end of the entry; a negative count is a read or decompression error.
      const zip_int64_t lus = zip_fread(f, tampon.data(), tampon.size());
      if (lus < 0) {
        ok = false;
        raison = zip_file_strerror(f);
        break;
      }
      if (lus == 0) break;
      Ecrit_Tout(fd, tampon.data(), lus, ok);
      if (!ok) {
        raison = std::strerror(errno);
        break;
      }
    }
    zip_fclose(f);
    // Set after the last write, which would otherwise move the time again.
    if (ok && e.a_date) {
      const timespec temps[2] = {{e.date, 0}, {e.date, 0}};
      ::futimens(fd, temps);
    }
    // close can report a write error that came late; an earlier failure keeps its own reason.
    if (::close(fd) != 0 && ok) {
      ok = false;
      raison = std::strerror(errno);
    }
    // Removes the incomplete file; entries extracted before it stay.
    if (!ok) {
      ::unlink(cible.c_str());
      Faute("Cannot extract \"" + texte_entree + "\" from the archive", nom, raison);
    }
  }
  // Folder times last, the deepest first: writing into a folder changes its time.
  for (auto i = dossiers.rbegin(); i != dossiers.rend(); ++i) {
    const Entree& e = **i;
    // Folders made only as parents have no record here and keep the time of extraction.
    if (!e.a_date) continue;
    std::string cible = dossier;
    for (const std::string& p : e.parties) cible += "/" + p;
    const timespec temps[2] = {{e.date, 0}, {e.date, 0}};
    ::utimensat(AT_FDCWD, cible.c_str(), temps, AT_SYMLINK_NOFOLLOW);
  }
}
