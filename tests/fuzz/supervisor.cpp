/*
 * Draws test cases from a seed, runs each one in a forked child with its own folder, and decides
 * how it ended. Lance forks a case into a free slot; Attend polls the slots, kills what passes the
 * time or memory limit and hands ended children to Fin, which reads the output file and lets
 * Classe judge it. The slots are the shared state: a pid of 0 means free, and arret keeps the
 * reason for a kill, without which Classe could not tell a limit from a crash. Limits are enforced
 * inside Attend alone, so a caller must keep calling it while cases run.
 */
#include "tests/fuzz/supervisor.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fuzz/child.h"

namespace fuzz {

// ---------------------------------------------------------------- cases

std::string Cas::Octets() const { return genre == Genre_Cas::Lien ? Serialise(scenario) : programme; }

const char* Cas::Nom_Genre() const {
  switch (genre) {
    case Genre_Cas::Grammaire: return "grammar";
    case Genre_Cas::Mutation: return "mutation";
    case Genre_Cas::Lien: return "link";
  }
  return "?";
}

// Seed and index feed one generator and all later draws come from it in order, so adding or moving
// a draw changes the cases that old numbers give. The index is multiplied by an odd constant,
// which modulo 2^64 keeps distinct indexes distinct before the mixing.
Cas Fabrique_Cas(uint64_t graine, uint64_t index, const Corpus& corpus, const Proportions& proportions) {
  Aleatoire r(Melange(graine) ^ Melange(index * 0x9E3779B97F4A7C15ull + 1));
  Cas c;
  c.graine = graine;
  c.index = index;
  // The shares need not add up to 100. With 58, 30 and 12, a draw below 58 is a grammar case, 58
  // to 87 a mutation, and from 88 a link scenario. If all are zero, the total becomes 1 and a draw
  // of 0 falls through to the link case.
  const int total = std::max(1, proportions.grammaire + proportions.mutation + proportions.lien);
  const int tirage = static_cast<int>(r.Sous(static_cast<uint64_t>(total)));
  if (tirage < proportions.grammaire) {
    c.genre = Genre_Cas::Grammaire;
    c.programme = Genere_Programme(r);
  } else if (tirage < proportions.grammaire + proportions.mutation) {
    c.genre = Genre_Cas::Mutation;
    c.programme = Mute_Programme(r, corpus);
  } else {
    c.genre = Genre_Cas::Lien;
    c.scenario = Genere_Scenario_Lien(r);
  }
  return c;
}

// Returns false if the file cannot be opened or the scenario does not decode; in the second case
// the kind has already been changed to Lien. The seed and index of the case are left as they were.
bool Charge_Cas(const std::string& fichier, Cas& cas) {
  std::ifstream f(fichier, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  const std::string octets = s.str();
  if (octets.rfind(kMagie_Scenario, 0) == 0) {
    cas.genre = Genre_Cas::Lien;
    return Deserialise(octets, cas.scenario);
  }
  // The file does not record which kind of program it held, so a saved mutation comes back as a
  // grammar case; both run the same way.
  cas.genre = Genre_Cas::Grammaire;
  // A saved program is sanitised again: it may come from anywhere.
  cas.programme = Assainit(octets);
  return true;
}

const char* Nom_Issue(Issue i) {
  switch (i) {
    case Issue::Ok: return "ok";
    case Issue::Delai: return "timeout";
    case Issue::Ressource: return "resource";
    case Issue::Plantage: return "crash";
    case Issue::Harnais: return "harness";
  }
  return "?";
}

// ---------------------------------------------------------------- classification

namespace {

bool Contient(const std::string& s, const char* motif) { return s.find(motif) != std::string::npos; }

// The report: from the first line that starts one, at most 120 lines.
std::string Extrait_Rapport(const std::string& sortie) {
  static const char* const kDebuts[] = {"ERROR: AddressSanitizer", "AddressSanitizer:DEADLYSIGNAL",
                                        "runtime error:",          "ERROR: LeakSanitizer",
                                        "terminate called",        "ERROR: UndefinedBehaviorSanitizer"};
  // npos is the largest size_t, so a marker that is not found never wins the minimum, and the
  // earliest marker found does.
  size_t debut = std::string::npos;
  for (const char* m : kDebuts) debut = std::min(debut, sortie.find(m));
  if (debut == std::string::npos) return {};
  // Back to the start of the marker's line, to keep what precedes it: in "x\n==1==ERROR:
  // AddressSanitizer" the marker is at 7, the newline at 1, and the report starts at 2.
  debut = sortie.rfind('\n', debut);
  debut = debut == std::string::npos ? 0 : debut + 1;
  size_t fin = debut;
  for (int lignes = 0; lignes < 120 && fin != std::string::npos; ++lignes) {
    fin = sortie.find('\n', fin);
    if (fin != std::string::npos) ++fin;
  }
  return sortie.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
}

// Turns each run of digits into one N, so that the same fault with other values keeps one
// signature: "index 12 out of bounds for type 'int [8]'" becomes "index N out of bounds for type
// 'int [N]'".
std::string Sans_Chiffres(std::string s) {
  std::string r;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (r.empty() || r.back() != 'N') r.push_back('N');
    } else {
      r.push_back(c);
    }
  }
  return r;
}

std::string Base(const std::string& chemin) {
  size_t p = chemin.rfind('/');
  return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

// "#3 0x... in Function(args) /path/file.cpp:12:5": the frame's function and place.
bool Cadre(const std::string& ligne, std::string& fonction, std::string& lieu) {
  size_t in = ligne.find(" in ");
  if (ligne.find('#') == std::string::npos || in == std::string::npos) return false;
  std::string reste = ligne.substr(in + 4);
  // The last blank separates the place, as the argument list may hold blanks of its own: "#3 0x4a
  // in Evalue(int, int) /src/a.cpp:12:5" gives "Evalue(int, int)" and "/src/a.cpp:12:5".
  size_t blanc = reste.rfind(' ');
  if (blanc == std::string::npos) return false;
  fonction = reste.substr(0, blanc);
  lieu = reste.substr(blanc + 1);
  return true;
}

// Builds "kind in function (file:line)", for instance "heap-use-after-free in Evalue (a.cpp:12)".
// The text of a report is tried before the wait status, which tells much less: a sanitizer may end
// the process with a plain exit code.
std::string Signature(const std::string& rapport, int statut) {
  std::string genre, lieu, lieu_ub;
  size_t p;
  if ((p = rapport.find("ERROR: AddressSanitizer: ")) != std::string::npos) {
    size_t d = p + std::strlen("ERROR: AddressSanitizer: ");
    size_t f = rapport.find_first_of(" \n", d);
    // Without a blank or newline after the kind, f is npos and the huge count is clipped by substr
    // to the end of the report.
    genre = rapport.substr(d, f - d);
  } else if ((p = rapport.find("runtime error: ")) != std::string::npos) {
    size_t d = p + std::strlen("runtime error: ");
    // The digits are folded before the cut at 60 characters; the other way round, a longer number
    // would shift the cut and split one fault into two signatures.
    genre = "UB: " + Sans_Chiffres(rapport.substr(d, rapport.find('\n', d) - d)).substr(0, 60);
    // file:line:col: before it.
    size_t debut_ligne = rapport.rfind('\n', p);
    debut_ligne = debut_ligne == std::string::npos ? 0 : debut_ligne + 1;
    std::string avant = rapport.substr(debut_ligne, p - debut_ligne);
    size_t deux_points = avant.find(':');
    if (deux_points != std::string::npos) {
      // The second colon ends the line number, so "/usr/include/qlist.h:120:9: " gives
      // "qlist.h:120". The column is dropped.
      size_t col = avant.find(':', deux_points + 1);
      lieu_ub = Base(avant.substr(0, col));
    }
  } else if ((p = rapport.find("terminate called after throwing an instance of '")) != std::string::npos) {
    size_t d = p + std::strlen("terminate called after throwing an instance of '");
    genre = "uncaught " + rapport.substr(d, rapport.find('\'', d) - d);
  } else if (Contient(rapport, "terminate called")) {
    genre = "terminate";
  } else if (WIFSIGNALED(statut)) {
    genre = "signal " + std::to_string(WTERMSIG(statut)) + " (" + strsignal(WTERMSIG(statut)) + ")";
  } else if (WIFEXITED(statut)) {
    genre = "exit " + std::to_string(WEXITSTATUS(statut));
  }
  if (lieu.empty()) {
    // The first frame in the system's own code.
    std::istringstream lignes(rapport);
    std::string l, fonction, place, premier;
    while (std::getline(lignes, l)) {
      if (!Cadre(l, fonction, place)) continue;
      // The innermost frame is remembered as a fallback for a stack that never enters the
      // directories tested below.
      if (premier.empty()) premier = fonction;
      if (Contient(place, "/interpreter/") || Contient(place, "/common/") || Contient(place, "/platform/") ||
          Contient(place, "/tests/")) {
        // A column is cut off only when the place has two colons or more: "x.cpp:12:5" becomes
        // "x.cpp:12", while "x.cpp:12" keeps its line number.
        size_t col = place.rfind(':');
        if (col != std::string::npos && std::count(place.begin(), place.end(), ':') >= 2)
          place = place.substr(0, col);
        size_t par = fonction.find('(');
        lieu = (par == std::string::npos ? fonction : fonction.substr(0, par)) + " (" + Base(place) + ")";
        break;
      }
    }
    if (lieu.empty() && !premier.empty()) lieu = premier.substr(0, premier.find('('));
  }
  // An undefined behaviour in a header of Qt or of the library: where, and from which frame of ours.
  if (!lieu_ub.empty() && lieu.find(lieu_ub) == std::string::npos)
    lieu = lieu_ub + (lieu.empty() ? "" : " from " + lieu);
  return genre + (lieu.empty() ? "" : " in " + lieu);
}

// Ends that come from the memory limit, not from the program's code.
bool Fin_Memoire(const std::string& rapport, const std::string& sortie) {
  // std::bad_alloc belongs here because the child's address space is bounded: an allocation that
  // fails under that bound counts as a resource end and gets no signature.
  static const char* const kMotifs[] = {
      "out-of-memory",      "out of memory",         "rss-limit-exceeded", "allocator is out of memory",
      "failed to allocate", "ERROR: Failed to mmap", "std::bad_alloc",     "Cannot allocate memory"};
  for (const char* m : kMotifs)
    if (Contient(rapport, m)) return true;
  // No report, but the last words say that memory ran out.
  if (rapport.empty()) {
    // Only the last 4096 bytes count, so that a program which printed one of these phrases long
    // before its end is not taken for one that ran out of memory.
    const std::string fin = sortie.substr(sortie.size() > 4096 ? sortie.size() - 4096 : 0);
    for (const char* m : kMotifs)
      if (Contient(fin, m)) return true;
  }
  return false;
}

// Opened at its end, so that tellg gives the size. A file that cannot be opened gives an empty
// string, which Classe treats as output without a report.
std::string Lit_Sortie(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary | std::ios::ate);
  if (!f) return {};
  const std::streamoff taille = f.tellg();
  // Up to 8 MiB is kept whole. Beyond that the first 1 MiB and the last 7 MiB remain: a 20 MiB
  // output loses its bytes from 1 to 13 MiB. The larger share goes to the end, where a fatal
  // report is found.
  constexpr std::streamoff kDebut = 1 << 20, kFin = 7 << 20;
  std::string s;
  if (taille <= kDebut + kFin) {
    s.resize(static_cast<size_t>(taille));
    f.seekg(0);
    f.read(s.data(), taille);
  } else {
    std::string a(static_cast<size_t>(kDebut), '\0'), b(static_cast<size_t>(kFin), '\0');
    f.seekg(0);
    f.read(a.data(), kDebut);
    f.seekg(taille - kFin);
    f.read(b.data(), kFin);
    s = a + "\n[... output cut ...]\n" + b;
  }
  return s;
}

// The second field of statm counts resident pages: 5000 pages of 4096 bytes make 20480000 bytes.
// Any failure gives 0, which can never pass the limit, so a process that has just gone is not
// blamed for its memory.
size_t Memoire_Residente(pid_t pid) {
  char chemin[64];
  std::snprintf(chemin, sizeof chemin, "/proc/%d/statm", static_cast<int>(pid));
  FILE* f = std::fopen(chemin, "r");
  if (f == nullptr) return 0;
  unsigned long taille = 0, residente = 0;
  const int n = std::fscanf(f, "%lu %lu", &taille, &residente);
  std::fclose(f);
  return n == 2 ? static_cast<size_t>(residente) * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

Resultat Classe(int statut, int arret, const std::string& sortie) {
  Resultat r;
  r.statut = statut;
  r.sortie = sortie;
  r.rapport = Extrait_Rapport(sortie);
  // A case stopped by its limits; one that ended by itself before the kill
  // landed is classified by how it ended.
  const bool tue = WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL;
  // The order of these tests matters: our own kills first, then the harness status, then success,
  // and the crash as what remains. On Linux a status of 256 means exit code 1; with a
  // use-after-free report it reaches the last branch.
  if (arret == 1 && tue) {
    r.issue = Issue::Delai;
  } else if (arret == 2 && tue) {
    r.issue = Issue::Ressource;
  } else if (WIFEXITED(statut) && WEXITSTATUS(statut) == kStatut_Harnais) {
    r.issue = Issue::Harnais;
  } else if (WIFEXITED(statut) && WEXITSTATUS(statut) == 0 && r.rapport.empty()) {
    // Exit code 0 is not enough: undefined behaviour can be reported and the program still run to
    // its normal end, and that must count as a crash.
    r.issue = Issue::Ok;
  } else if (Fin_Memoire(r.rapport, sortie) ||
             (WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL && r.rapport.empty())) {
    // A kill that was not ours: the system's out-of-memory killer.
    r.issue = Issue::Ressource;
  } else {
    r.issue = Issue::Plantage;
    r.signature = Signature(r.rapport, statut);
  }
  return r;
}

// ---------------------------------------------------------------- the pool

Pool::Pool(const Reglages& r) : r_(r) {
  const char* tmp = std::getenv("TMPDIR");
  // Short: the socket paths of the cases live under it.
  std::string modele = std::string(tmp != nullptr && std::strlen(tmp) < 40 ? tmp : "/tmp") + "/mfz-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a null
  // character.
  std::vector<char> tampon(modele.begin(), modele.end());
  tampon.push_back('\0');
  if (::mkdtemp(tampon.data()) == nullptr) {
    std::perror("meridolan-fuzz: mkdtemp");
    std::exit(2);
  }
  base_ = tampon.data();
  // At least one slot, even if zero or less was asked for; with none, Lance would start nothing.
  // The vector keeps its size from here on, so references to slots stay valid.
  postes_.resize(static_cast<size_t>(std::max(1, r.postes)));
  for (size_t i = 0; i < postes_.size(); ++i) postes_[i].dossier = base_ + "/" + std::to_string(i);
}

Pool::~Pool() {
  for (Poste& p : postes_) {
    // The test also protects the caller: with a pid of 0, kill(-pid) would signal this process's
    // own group. Waiting after the kill reaps the child and ends its writes before the folder is
    // removed.
    if (p.pid > 0) {
      ::kill(-p.pid, SIGKILL);
      ::kill(p.pid, SIGKILL);
      int s;
      ::waitpid(p.pid, &s, 0);
    }
  }
  // The error_code form reports a failure without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(base_, ec);
}

bool Pool::Poste_Libre() const {
  return std::any_of(postes_.begin(), postes_.end(), [](const Poste& p) { return p.pid == 0; });
}

int Pool::En_Cours() const {
  return static_cast<int>(
      std::count_if(postes_.begin(), postes_.end(), [](const Poste& p) { return p.pid != 0; }));
}

// With no free slot the case is dropped without a word, so callers check Poste_Libre first. The
// call returns as soon as the child is forked.
void Pool::Lance(const Cas& cas, uint64_t etiquette) {
  auto libre = std::find_if(postes_.begin(), postes_.end(), [](const Poste& p) { return p.pid == 0; });
  if (libre == postes_.end()) return;
  Poste& p = *libre;
  namespace fs = std::filesystem;
  std::error_code ec;
  // Clears what the slot's previous case left, so that its files cannot influence this one.
  fs::remove_all(p.dossier, ec);
  fs::create_directories(Dossier_Travail(p.dossier), ec);
  fs::create_directories(Dossier_Sockets(p.dossier), ec);
  ::chmod(p.dossier.c_str(), 0700);
  ::chmod(Dossier_Sockets(p.dossier).c_str(), 0700);
  const std::string sortie = p.dossier + "/output.txt";
  Environnement_Cas e;
  e.dossier = p.dossier;
  // With the default limit of 2048 MiB the child may map 3584 MiB, while Attend still compares its
  // resident size with 2048 MiB.
  e.memoire = r_.memoire + (size_t{1536} << 20);  // the address space of Qt and its fonts on top
  e.cloture = r_.cloture;
  e.essai_harnais = cas.essai_harnais;
  const pid_t parent = ::getpid();
  pid_t pid;
  // Up to 51 attempts with 50 pauses of 20 ms, so about one second before giving up.
  for (int essai = 0;; ++essai) {
    pid = ::fork();
    if (pid >= 0 || essai == 50) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a loaded machine: try again
  }
  if (pid < 0) {
    std::perror("meridolan-fuzz: fork");
    std::exit(2);
  }
  // Parent and child both set the process group, since either may run first and the later kill of
  // -pid needs the group to exist.
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, its death signal will never come; a changed
    // parent pid reveals that. _Exit avoids running the exit handlers and flushing the buffers
    // inherited from the parent.
    if (::getppid() != parent) std::_Exit(kStatut_Harnais);
    // The signal mask and the handlers survive a fork, so both are put back to their defaults
    // before the case runs.
    sigset_t tous;
    sigemptyset(&tous);
    ::sigprocmask(SIG_SETMASK, &tous, nullptr);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const int nul = ::open("/dev/null", O_RDONLY);
    if (nul >= 0) ::dup2(nul, 0);
    // Both streams share one open file and one offset, so their writes follow each other instead
    // of overwriting. The copies on 1 and 2 do not inherit the close-on-exec flag.
    const int fd = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::_Exit(kStatut_Harnais);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    if (cas.genre == Genre_Cas::Lien)
      Execute_Scenario_Cas(cas.scenario, e);
    else
      Execute_Programme_Cas(cas.programme, e);
  }
  ::setpgid(pid, pid);
  p.pid = pid;
  p.etiquette = etiquette;
  p.debut = std::chrono::steady_clock::now();
  // Must be cleared for a reused slot: Attend skips the limits of any slot whose arret is not 0.
  p.arret = 0;
  p.memoire_max = 0;
}

// Called once waitpid has reaped the case. The pid is reset last, because the group kill needs it
// and because 0 frees the slot; the output has to be read before a new Lance wipes the folder.
Resultat Pool::Fin(Poste& p, int statut) {
  // Whatever the case left in its group goes with it.
  ::kill(-p.pid, SIGKILL);
  Resultat r = Classe(statut, p.arret, Lit_Sortie(p.dossier + "/output.txt"));
  r.secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - p.debut).count();
  r.memoire_max = p.memoire_max;
  p.pid = 0;
  return r;
}

std::vector<std::pair<uint64_t, Resultat>> Pool::Attend(int ms) {
  std::vector<std::pair<uint64_t, Resultat>> fins;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // A round lasts about 1 ms, so memory is measured about every 8 ms, and on round 0 too, so that
  // a very short call still measures once.
  for (int tour = 0;; ++tour) {
    const auto maintenant = std::chrono::steady_clock::now();
    // The resident size is read every few milliseconds only.
    const bool mesure = tour % 8 == 0;
    for (Poste& p : postes_) {
      if (p.pid == 0) continue;
      int statut = 0;
      const pid_t w = ::waitpid(p.pid, &statut, WNOHANG);
      if (w == p.pid) {
        fins.emplace_back(p.etiquette, Fin(p, statut));
        continue;
      }
      if (p.arret != 0) continue;  // killed, waiting for its end
      const auto duree = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant - p.debut).count();
      // On rounds without a measure, m is 0: the recorded maximum stays and the memory limit
      // cannot trigger.
      const size_t m = mesure ? Memoire_Residente(p.pid) : 0;
      p.memoire_max = std::max(p.memoire_max, m);
      if (duree > r_.delai_ms || m > r_.memoire) {
        // Passing both limits at once counts as time. The slot stays busy until a later round
        // collects the killed process.
        p.arret = duree > r_.delai_ms ? 1 : 2;
        ::kill(-p.pid, SIGKILL);
        ::kill(p.pid, SIGKILL);
      }
    }
    // Tested after a whole round, so cases that end together come back together, and even a wait
    // of 0 ms looks at each slot once.
    if (!fins.empty() || En_Cours() == 0 || std::chrono::steady_clock::now() >= limite) return fins;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Attend returns empty after a second if the case is still running, hence the loop; the limits are
// what ends it. The result is copied out before the pool goes and takes its folder with it.
Resultat Execute_Un(const Cas& cas, const Reglages& r) {
  Reglages un = r;
  un.postes = 1;
  Pool pool(un);
  pool.Lance(cas, 0);
  for (;;) {
    auto fins = pool.Attend(1000);
    if (!fins.empty()) return fins.front().second;
  }
}

}  // namespace fuzz
