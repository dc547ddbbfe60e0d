// meridolan-fuzz: runs generated and mutated programs and link scenarios in
// the interpreter, each in its own process under time and memory limits, and
// fails when one of them crashes or makes a sanitizer report.
//
//   meridolan-fuzz [--time S] [--cases N] [--seed N] [--jobs N] ...   a campaign
//   meridolan-fuzz --replay FILE [--in-process]                         one saved case
//   meridolan-fuzz --minimize FILE                                      a smaller crashing case
//   meridolan-fuzz --print [--index I | --cases N] [--seed N]           the cases, not run
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/fuzz/child.h"
#include "tests/fuzz/generator.h"
#include "tests/fuzz/sandbox.h"
#include "tests/fuzz/supervisor.h"

#ifndef MERIDOLAN_SOURCE_DIR
#define MERIDOLAN_SOURCE_DIR "."
#endif

// Defaults of the sanitizers for this program and its cases (the variables
// ASAN_OPTIONS and UBSAN_OPTIONS still take precedence): Qt keeps allocations
// until exit by design, and every undefined behaviour stops the case. A
// smaller quarantine of freed memory than the default keeps a loop that
// builds a string from counting as a memory hog only because of it.
extern "C" const char* __asan_default_options() {
  // handle_abort=1 makes AddressSanitizer report an abort with a stack trace, as it does a memory
  // error.
  return "detect_leaks=0:handle_abort=1:quarantine_size_mb=64";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

using namespace fuzz;

// What the command line asked for, filled by Lit_Options and then read by the mode main picks. An
// empty string or a zero mostly stands for "not given"; graine_donnee and index_donne exist
// because 0 is itself a usable seed and a usable index.
struct Options {
  double secondes = 180;
  uint64_t cas = 0;  // 0: no limit
  uint64_t graine = 0;
  bool graine_donnee = false;
  int postes = 0;
  int delai_ms = 3000;
  size_t memoire_mo = 0;  // 0: chosen from the machine's memory
  std::string sortie;
  std::string source = MERIDOLAN_SOURCE_DIR;
  std::string rejoue, reduit;
  bool en_processus = false;
  bool affiche = false;
  bool index_donne = false;
  uint64_t index = 0;
  bool sans_cloture = false;
  bool statistiques = false;
  Proportions proportions;
  double reduction_secondes = 300;
};

// Does not return, so callers such as Entier need no path for bad input. The exit status 2 keeps a
// wrong command line apart from a failed campaign, which ends with 1.
[[noreturn]] void Usage(const char* message = nullptr) {
  if (message) std::fprintf(stderr, "meridolan-fuzz: %s\n", message);
  std::fprintf(
      stderr,
      "usage: meridolan-fuzz [options]\n"
      "  --time S          start cases for S seconds (default 180)\n"
      "  --cases N         or stop after N cases\n"
      "  --seed N          the seed of the cases (default: drawn and printed)\n"
      "  --jobs N          cases at a time (default: the number of processors)\n"
      "  --timeout-ms N    a case running longer is stopped: a timeout, not a failure (3000)\n"
      "  --memory-mb N     a case using more memory is stopped: a resource finding, not a failure\n"
      "  --out DIR         where failing cases are saved (default: fuzz-failures beside this program)\n"
      "  --source DIR      the source tree the mutated programs come from\n"
      "  --mix G,M,L       shares of grammar programs, mutations and link scenarios (58,30,12)\n"
      "  --print           print the cases instead of running them (with --index or --cases;\n"
      "                    with --index and --out FILE, also save the case as FILE)\n"
      "  --index I         only case I of the seed\n"
      "  --replay FILE     run one saved case and show what it wrote\n"
      "  --in-process      with --replay: run it in this process (for a debugger)\n"
      "  --minimize FILE   reduce a saved case that crashed (same report), or was stopped for\n"
      "                    memory or time, to a smaller one that ends the same way (FILE.min.*)\n"
      "  --minimize-time S time for --minimize (default 300)\n"
      "  --no-fence        do not restrict the cases' writes and system calls\n"
      "  --stats           count how the programs ended (their first message)\n");
  std::exit(2);
}

// Base 0 lets strtoull read the prefix: 0x1F is 31 and 010 is octal, so 8. Text without digits, or
// with something after them as in 12k, ends in Usage.
uint64_t Entier(const char* s) {
  char* fin = nullptr;
  const unsigned long long v = std::strtoull(s, &fin, 0);
  if (fin == s || *fin != '\0') Usage("a number was expected");
  return v;
}

Options Lit_Options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Each call moves i on to the value, so a branch must call it exactly once; the loop's own ++i
    // then steps to the next option.
    auto valeur = [&]() -> const char* {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--time")
      o.secondes = std::atof(valeur());
    else if (a == "--cases")
      o.cas = Entier(valeur());
    else if (a == "--seed") {
      o.graine = Entier(valeur());
      o.graine_donnee = true;
    } else if (a == "--jobs")
      o.postes = static_cast<int>(Entier(valeur()));
    else if (a == "--timeout-ms")
      o.delai_ms = static_cast<int>(Entier(valeur()));
    else if (a == "--memory-mb")
      o.memoire_mo = Entier(valeur());
    else if (a == "--out")
      o.sortie = valeur();
    else if (a == "--source")
      o.source = valeur();
    else if (a == "--replay")
      o.rejoue = valeur();
    else if (a == "--minimize")
      o.reduit = valeur();
    else if (a == "--minimize-time")
      o.reduction_secondes = std::atof(valeur());
    else if (a == "--in-process")
      o.en_processus = true;
    else if (a == "--print")
      o.affiche = true;
    else if (a == "--index") {
      o.index = Entier(valeur());
      o.index_donne = true;
    } else if (a == "--no-fence")
      o.sans_cloture = true;
    else if (a == "--stats")
      o.statistiques = true;
    else if (a == "--mix") {
      if (std::sscanf(valeur(), "%d,%d,%d", &o.proportions.grammaire, &o.proportions.mutation,
                      &o.proportions.lien) != 3)
        Usage("--mix takes three shares: G,M,L");
    } else if (a == "--help" || a == "-h")
      Usage();
    else
      Usage(("unknown option " + a).c_str());
  }
  return o;
}

// In bytes: the kernel gives MemAvailable in kB, hence the shift by 10. When the file or that
// entry cannot be read, 8 GB is assumed.
size_t Memoire_Disponible() {
  std::ifstream f("/proc/meminfo");
  std::string cle;
  size_t ko = 0;
  while (f >> cle) {
    if (cle == "MemAvailable:") {
      f >> ko;
      return ko << 10;
    }
    // Drops the rest of the line, so that the next extraction reads a key and not a value or its
    // unit.
    f.ignore(1 << 10, '\n');
  }
  return size_t{8} << 30;
}

std::string Dossier_Programme() {
  char tampon[4096];
  // readlink writes no terminator, so one byte of the buffer is kept back for the zero added
  // below.
  const ssize_t n = ::readlink("/proc/self/exe", tampon, sizeof tampon - 1);
  if (n <= 0) return ".";
  tampon[n] = '\0';
  return std::filesystem::path(tampon).parent_path().string();
}

Reglages Reglages_De(const Options& o) {
  Reglages r;
  const long processeurs = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf may give -1; the floor of 1 also keeps the division by r.postes below from dividing by
  // zero.
  r.postes = o.postes > 0 ? o.postes : static_cast<int>(std::max(1L, processeurs));
  r.delai_ms = o.delai_ms;
  r.cloture = !o.sans_cloture;
  if (o.memoire_mo > 0) {
    r.memoire = o.memoire_mo << 20;
  } else {
    // 2 GB per case, less when the cases at a time would not fit in three
    // quarters of the memory available, never under 512 MB.
    const size_t part = Memoire_Disponible() / 4 * 3 / static_cast<size_t>(r.postes);
    r.memoire = std::max(size_t{512} << 20, std::min(size_t{2048} << 20, part));
  }
  return r;
}

// Gives at most n lines of s, each behind the prefix, and a last line of dots when text remains
// after them.
std::string Premieres_Lignes(const std::string& s, int n, const char* prefixe) {
  std::string r;
  size_t p = 0;
  for (int i = 0; i < n && p < s.size(); ++i) {
    size_t f = s.find('\n', p);
    std::string l = s.substr(p, f == std::string::npos ? std::string::npos : f - p);
    // The right side is computed before l changes, so the size shown is that of the whole line.
    if (l.size() > 200) l = l.substr(0, 200) + "... (" + std::to_string(l.size()) + " bytes)";
    r += prefixe + l + "\n";
    // The last line had no newline: nothing follows it, so no dots are added.
    if (f == std::string::npos) return r;
    p = f + 1;
  }
  if (p < s.size()) r += std::string(prefixe) + "...\n";
  return r;
}

std::string Lisible(const Cas& c) { return c.genre == Genre_Cas::Lien ? Decrit(c.scenario) : c.programme; }

void Ecrit(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary);
  f << octets;
}

// The first message a case showed, its numbers left out: "(32) Illegal instruction. Line : N".
std::string Premier_Message(const Resultat& r) {
  // A case that did not end normally is counted under its outcome, whatever it wrote before.
  if (r.issue != Issue::Ok) return std::string("[") + Nom_Issue(r.issue) + "]";
  size_t p = std::string::npos;
  // npos is the largest value of size_t, so the minimum is the earliest marker present, or npos
  // when neither is.
  for (const char* m : {"[box] ", "[report] "}) p = std::min(p, r.sortie.find(m));
  if (p == std::string::npos) {
    const size_t f = r.sortie.find("[end] ");
    return f == std::string::npos
               ? "(nothing)"
               : (r.sortie.find(", terminated", f) != std::string::npos ? "(terminated)"
                                                                        : "(ran to its end)");
  }
  std::string l = r.sortie.substr(p, r.sortie.find('\n', p) - p);
  std::string s;
  for (char c : l.substr(0, 110)) {
    // A run of digits becomes one N, so "Line : 1204" and "Line : 7" both give "Line : N" and are
    // counted together. A digit right after a letter N in the message is dropped by the same test.
    if (c >= '0' && c <= '9') {
      if (s.empty() || s.back() != 'N') s.push_back('N');
    } else {
      s.push_back(c);
    }
  }
  return s;
}

// --mix as given, when it is not the default (the draw of a case depends on it).
std::string Option_Melange(const Proportions& p) {
  // A default-built Proportions holds the default shares, so this comparison follows them if they
  // change.
  const Proportions d;
  if (p.grammaire == d.grammaire && p.mutation == d.mutation && p.lien == d.lien) return {};
  return " --mix " + std::to_string(p.grammaire) + "," + std::to_string(p.mutation) + "," +
         std::to_string(p.lien);
}

// A volatile sig_atomic_t is a type a signal handler may write while the main loop reads it.
volatile std::sig_atomic_t g_interrompu = 0;
// The first signal only sets the flag: the campaign starts no more cases, waits for those running
// and prints its totals. A second one leaves at once through _Exit, which may be called from a
// handler, with 130, the shell's status for an interrupt (128 + 2).
void Sur_Interruption(int) {
  if (g_interrompu) std::_Exit(130);
  g_interrompu = 1;
}

// ---------------------------------------------------------------- the campaign

int Campagne(const Options& o) {
  const Reglages r = Reglages_De(o);
  // random_device gives 32 bits; the shifted clock also reaches the bits above them. The seed is
  // printed below, so a drawn one can be given back with --seed.
  const uint64_t graine =
      o.graine_donnee ? o.graine : std::random_device{}() ^ (static_cast<uint64_t>(std::time(nullptr)) << 20);
  const std::string sortie = o.sortie.empty() ? Dossier_Programme() + "/fuzz-failures" : o.sortie;
  const std::string moi = Dossier_Programme() + "/meridolan-fuzz";
  namespace fs = std::filesystem;
  // With an error code these calls report failure instead of throwing; a directory that cannot be
  // opened gives an empty loop.
  std::error_code ec;
  fs::create_directories(sortie, ec);
  // The findings of an earlier campaign go (only the files this program writes).
  for (const auto& e : fs::directory_iterator(sortie, ec)) {
    const std::string n = e.path().filename().string();
    // A saved file's name begins with Nom_Issue of its outcome, so a change to those names has to
    // be made here too.
    for (const char* p : {"crash-", "resource-", "timeout-", "harness-"})
      if (n.rfind(p, 0) == 0) fs::remove(e.path(), ec);
  }
  const Corpus corpus = Charge_Corpus(o.source);
  std::printf("fuzz: seed %llu (replay the campaign with --seed %llu)\n",
              static_cast<unsigned long long>(graine), static_cast<unsigned long long>(graine));
  std::printf("fuzz: %d jobs, %.0f s, timeout %d ms, memory %zu MB per case, %s build, %zu corpus programs\n",
              r.postes, o.secondes, r.delai_ms, r.memoire >> 20, kAvec_ASan ? "AddressSanitizer" : "plain",
              corpus.programmes.size());
  std::printf("fuzz: failures go to %s\n", sortie.c_str());
  std::fflush(stdout);

  std::signal(SIGINT, Sur_Interruption);
  std::signal(SIGTERM, Sur_Interruption);
  Pool pool(r);
  // The cases now in the pool, under the index they were launched with. Attend gives back only
  // that label and the result, so the case itself has to be kept here until then.
  std::map<uint64_t, Cas> en_cours;
  std::map<std::string, int> signatures;  // crash signature: count
  uint64_t prochain = o.index_donne ? o.index : 0;
  // compte is indexed by Issue, in the order the totals are printed: ok, timeout, resource, crash,
  // harness. par_genre is indexed by Genre_Cas: grammar, mutation, link. A new value in either
  // enumeration needs larger arrays and a new sum.
  uint64_t compte[5] = {0, 0, 0, 0, 0}, par_genre[3] = {0, 0, 0};
  int enregistres[5] = {0, 0, 0, 0, 0};
  double duree_totale = 0;
  const auto debut = std::chrono::steady_clock::now();
  const auto fin = debut + std::chrono::milliseconds(static_cast<int64_t>(o.secondes * 1000));
  std::vector<std::string> resume_ressources;
  std::map<std::string, int> fins_programmes;         // --stats
  std::vector<std::pair<double, std::string>> lents;  // --stats: the slowest cases
  double duree_genre[3] = {0, 0, 0};
  for (;;) {
    // Time, count and signal stop only the launching; cases already running are still collected.
    // The count starts at the index: --index 40 --cases 5 runs cases 40 to 44.
    const bool lancer = !g_interrompu && std::chrono::steady_clock::now() < fin &&
                        (o.cas == 0 || prochain < (o.index_donne ? o.index : 0) + o.cas);
    while (lancer && pool.Poste_Libre()) {
      Cas c = Fabrique_Cas(graine, prochain, corpus, o.proportions);
      pool.Lance(c, prochain);
      // Comes after Lance, because the move empties c.
      en_cours.emplace(prochain, std::move(c));
      ++prochain;
      // lancer was computed before this inner loop, which may fill several slots, so the count is
      // checked again after each launch.
      if (o.cas != 0 && prochain >= (o.index_donne ? o.index : 0) + o.cas) break;
    }
    if (!lancer && pool.En_Cours() == 0) break;
    for (auto& [etiquette, res] : pool.Attend(50)) {
      auto it = en_cours.find(etiquette);
      // Taken out of the map before the erase, which would destroy it.
      const Cas c = std::move(it->second);
      en_cours.erase(it);
      const int k = static_cast<int>(res.issue);
      ++compte[k];
      ++par_genre[static_cast<int>(c.genre)];
      duree_totale += res.secondes;
      duree_genre[static_cast<int>(c.genre)] += res.secondes;
      if (o.statistiques) {
        ++fins_programmes[Premier_Message(res)];
        lents.emplace_back(res.secondes, "case " + std::to_string(c.index) + " (" + c.Nom_Genre() +
                                             "): " + Premier_Message(res));
        // Reverse iterators sort the longest time first, so the resize drops the fastest and the
        // list never grows past 16 entries.
        std::sort(lents.rbegin(), lents.rend());
        if (lents.size() > 15) lents.resize(15);
      }
      std::string nom;
      // How many files each outcome may leave in the directory: 1000 crashes, 25 of each other
      // finding, none for a case that ended normally.
      const int plafond = res.issue == Issue::Plantage ? 1000 : res.issue == Issue::Ok ? 0 : 25;
      bool nouvelle = false;
      // The count before the increment is tested, so the first three crashes of a signature are
      // saved and printed. The fourth and later ones only raise the count shown at the end.
      if (res.issue == Issue::Plantage) nouvelle = signatures[res.signature]++ < 3;
      if (enregistres[k] < plafond && (res.issue != Issue::Plantage || nouvelle)) {
        ++enregistres[k];
        nom = sortie + "/" + Nom_Issue(res.issue) + "-" + std::to_string(enregistres[k]) + "-seed" +
              std::to_string(graine) + "-case" + std::to_string(c.index) + c.Extension();
        // The case goes out as the bytes Charge_Cas reads back; the .txt beside it is for people
        // and holds the outcome, the replay command, the readable case and its output.
        Ecrit(nom, c.Octets());
        Ecrit(nom + ".txt",
              "case " + std::to_string(c.index) + " of seed " + std::to_string(graine) + " (" +
                  c.Nom_Genre() + "), " + Nom_Issue(res.issue) + " after " + std::to_string(res.secondes) +
                  " s, peak memory " + std::to_string(res.memoire_max >> 20) + " MB\n" +
                  (res.signature.empty() ? "" : "signature: " + res.signature + "\n") + "replay: " + moi +
                  " --replay " + nom + "\n\n" + Lisible(c) + "\n--- output of the case ---\n" + res.sortie);
      }
      if (res.issue == Issue::Plantage || res.issue == Issue::Harnais) {
        if (res.issue == Issue::Plantage && !nouvelle) continue;  // seen three times already
        std::printf("\n==== FUZZ FAILURE: %s: %s\n", Nom_Issue(res.issue), res.signature.c_str());
        std::printf("case %llu of seed %llu (%s), after %.2f s\n", static_cast<unsigned long long>(c.index),
                    static_cast<unsigned long long>(graine), c.Nom_Genre(), res.secondes);
        // nom is empty once the outcome has reached its limit of files; the regenerate command
        // below needs no file and is printed all the same.
        if (!nom.empty()) {
          std::printf("saved: %s\n", nom.c_str());
          std::printf("replay: %s --replay %s\n", moi.c_str(), nom.c_str());
          std::printf("reduce: %s --minimize %s\n", moi.c_str(), nom.c_str());
        }
        // The case again from its seed, the same on any checkout of this tree.
        std::printf("regenerate: %s --print --seed %llu --index %llu%s --out FILE\n", moi.c_str(),
                    static_cast<unsigned long long>(graine), static_cast<unsigned long long>(c.index),
                    Option_Melange(o.proportions).c_str());
        const std::string texte = Lisible(c);
        std::printf("--- case ---\n%s",
                    Premieres_Lignes(texte, texte.size() <= 32768 ? 400 : 150, "  | ").c_str());
        // Without a separate report, the start of the case's own output is shown instead.
        std::printf("--- report ---\n%s",
                    Premieres_Lignes(res.rapport.empty() ? res.sortie : res.rapport, 60, "  ").c_str());
        std::printf("====\n");
        std::fflush(stdout);
      } else if (res.issue == Issue::Ressource && resume_ressources.size() < 25) {
        resume_ressources.push_back("  case " + std::to_string(c.index) + " (" + c.Nom_Genre() + "), peak " +
                                    std::to_string(res.memoire_max >> 20) + " MB" +
                                    (nom.empty() ? "" : ": " + nom));
      }
    }
  }
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  const uint64_t total = compte[0] + compte[1] + compte[2] + compte[3] + compte[4];
  // The rate uses the time of the whole campaign, the mean uses the cases' own times added up.
  // With cases in parallel the two differ: 100 cases of 0.4 s done in 10 s print as 10 cases/s and
  // 400 ms a case.
  std::printf(
      "\nfuzz: seed %llu: %llu cases in %.1f s (%llu grammar, %llu mutation, %llu link): %.1f cases/s, %.0f "
      "ms a case\n",
      static_cast<unsigned long long>(graine), static_cast<unsigned long long>(total), secondes,
      static_cast<unsigned long long>(par_genre[0]), static_cast<unsigned long long>(par_genre[1]),
      static_cast<unsigned long long>(par_genre[2]),
      secondes > 0 ? static_cast<double>(total) / secondes : 0.0,
      total ? duree_totale * 1000 / static_cast<double>(total) : 0.0);
  std::printf(
      "fuzz: ok %llu, timeout %llu (not failures), resource %llu (not failures), crash %llu (%zu distinct), "
      "harness %llu\n",
      static_cast<unsigned long long>(compte[0]), static_cast<unsigned long long>(compte[1]),
      static_cast<unsigned long long>(compte[2]), static_cast<unsigned long long>(compte[3]),
      signatures.size(), static_cast<unsigned long long>(compte[4]));
  if (!resume_ressources.empty()) {
    std::printf("fuzz: resource findings (stopped at %zu MB):\n", r.memoire >> 20);
    for (const std::string& l : resume_ressources) std::printf("%s\n", l.c_str());
  }
  for (const auto& [s, n] : signatures) std::printf("fuzz: crash x%d: %s\n", n, s.c_str());
  if (o.statistiques) {
    // The pairs are turned round to (count, message), so that the descending sort puts the most
    // frequent ending first.
    std::vector<std::pair<int, std::string>> v;
    for (const auto& [m, n] : fins_programmes) v.emplace_back(n, m);
    std::sort(v.rbegin(), v.rend());
    std::printf("fuzz: mean time of a case: grammar %.0f ms, mutation %.0f ms, link %.0f ms\n",
                par_genre[0] ? duree_genre[0] * 1000 / static_cast<double>(par_genre[0]) : 0.0,
                par_genre[1] ? duree_genre[1] * 1000 / static_cast<double>(par_genre[1]) : 0.0,
                par_genre[2] ? duree_genre[2] * 1000 / static_cast<double>(par_genre[2]) : 0.0);
    std::printf("fuzz: the slowest cases:\n");
    for (const auto& [t, d] : lents) std::printf("%7.2f s  %s\n", t, d.c_str());
    std::printf("fuzz: how the cases ended:\n");
    for (size_t i = 0; i < v.size() && i < 40; ++i) std::printf("%7d  %s\n", v[i].first, v[i].second.c_str());
  }
  // A harness that cannot start its cases has tested nothing.
  const bool harnais = compte[4] > 0 && compte[4] * 10 > total;
  if (total == 0 || harnais) std::printf("fuzz: FAILED: the harness could not run its cases\n");
  // A single crash fails the campaign; timeouts and resource stops do not. The exit status follows
  // from this value.
  const bool echec = compte[3] > 0 || total == 0 || harnais;
  std::printf("fuzz: %s\n", echec ? "FAILED" : "passed");
  return echec ? 1 : 0;
}

// ---------------------------------------------------------------- one case

int Rejoue(const Options& o) {
  Cas c;
  if (!Charge_Cas(o.rejoue, c)) {
    std::fprintf(stderr, "meridolan-fuzz: cannot read the case %s\n", o.rejoue.c_str());
    return 2;
  }
  if (o.en_processus) {
    // In this process, without the fence, for a debugger.
    char modele[] = "/tmp/mfz-replay-XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why modele is an array and not
    // a pointer to a literal.
    if (::mkdtemp(modele) == nullptr) return 2;
    Environnement_Cas e;
    e.dossier = modele;
    e.cloture = false;
    std::filesystem::create_directories(Dossier_Travail(e.dossier));
    std::filesystem::create_directories(Dossier_Sockets(e.dossier));
    std::filesystem::permissions(Dossier_Sockets(e.dossier), std::filesystem::perms::owner_all);
    if (c.genre == Genre_Cas::Lien) Execute_Scenario_Cas(c.scenario, e);
    Execute_Programme_Cas(c.programme, e);
  }
  // Uses the same settings as a campaign, so a replay takes the same --timeout-ms, --memory-mb and
  // --no-fence options.
  const Resultat r = Execute_Un(c, Reglages_De(o));
  std::printf("%s", r.sortie.c_str());
  std::printf("\nreplay: %s after %.2f s, peak memory %zu MB%s%s\n", Nom_Issue(r.issue), r.secondes,
              r.memoire_max >> 20, r.signature.empty() ? "" : ": ", r.signature.c_str());
  // A timeout or a resource stop gives 0, as in a campaign; 2 is kept for a case that could not be
  // read.
  return r.issue == Issue::Plantage || r.issue == Issue::Harnais ? 1 : 0;
}

int Affiche(const Options& o) {
  // The seed is fixed at 1 when none is given, so that printing twice shows the same cases; a
  // campaign draws one instead.
  const uint64_t graine = o.graine_donnee ? o.graine : 1;
  const Corpus corpus = Charge_Corpus(o.source);
  // An index wins over a count: --index 7 --cases 3 prints case 7 alone. With neither option, one
  // case is printed.
  const uint64_t n = o.index_donne ? 1 : (o.cas ? o.cas : 1);
  for (uint64_t i = 0; i < n; ++i) {
    const Cas c = Fabrique_Cas(graine, (o.index_donne ? o.index : 0) + i, corpus, o.proportions);
    if (n > 1) std::printf("---- case %llu (%s)\n", static_cast<unsigned long long>(c.index), c.Nom_Genre());
    std::string t = Lisible(c);
    // fwrite with the length, because a generated program may contain zero bytes, where %s would
    // stop.
    std::fwrite(t.data(), 1, t.size(), stdout);
    // With --out, the case as a file that --replay takes.
    if (!o.sortie.empty() && n == 1) Ecrit(o.sortie, c.Octets());
  }
  return 0;
}

// ---------------------------------------------------------------- reduction

// Runs the candidates on the pool, as many at a time as it has slots, and
// gives the index of the first one that ends as the target did: a crash of
// the same signature, or a stop for memory or for time (-1: none).
int Premier_Qui_Plante(Pool& pool, const std::vector<Cas>& candidats, const Resultat& cible, int& essais) {
  // Candidates are launched in order, so when one matches, those with a lower index have already
  // been launched. Waiting for them and keeping the smallest index makes the choice independent of
  // which process ends first. The pool is empty on return, which the next call needs because it
  // uses the labels from 0 again.
  size_t prochain = 0;
  int trouve = -1;
  while (prochain < candidats.size() || pool.En_Cours() > 0) {
    // No new candidate starts after a match: it would have a higher index and could not be chosen.
    while (trouve < 0 && prochain < candidats.size() && pool.Poste_Libre()) {
      pool.Lance(candidats[prochain], prochain);
      ++prochain;
    }
    for (auto& [i, res] : pool.Attend(50)) {
      ++essais;
      // The signature must match too, or the reduction could slide from the crash being studied to
      // a different one.
      if (res.issue == cible.issue && res.signature == cible.signature &&
          (trouve < 0 || static_cast<int>(i) < trouve))
        trouve = static_cast<int>(i);
    }
    // Needed because candidates that were never launched keep the outer condition true.
    if (trouve >= 0 && pool.En_Cours() == 0) break;
  }
  return trouve;
}

// ddmin over the pieces of a case: the smallest list of pieces that still ends
// as the target did. finesse: the most pieces a list is cut into.
template <class T>
void Reduit_Liste(std::vector<T>& v, const std::function<Cas(const std::vector<T>&)>& fabrique, Pool& pool,
                  const Resultat& cible, const std::chrono::steady_clock::time_point& fin, int& essais,
                  size_t finesse = std::numeric_limits<size_t>::max()) {
  // n is the number of parts the list is cut into. Each round tries the list without one of its
  // parts; a success keeps the shorter list, a failure cuts finer.
  size_t n = 2;
  while (v.size() >= 2 && std::chrono::steady_clock::now() < fin) {
    // Rounded up, so there are at most n parts: 10 pieces with n = 4 give parts of 3, 3, 3 and 1.
    const size_t part = std::max<size_t>(1, (v.size() + n - 1) / n);
    std::vector<std::vector<T>> restes;
    for (size_t debut = 0; debut < v.size(); debut += part) {
      std::vector<T> sans(v.begin(), v.begin() + static_cast<long>(debut));
      sans.insert(sans.end(), v.begin() + static_cast<long>(std::min(v.size(), debut + part)), v.end());
      if (!sans.empty()) restes.push_back(std::move(sans));
    }
    std::vector<Cas> candidats;
    // Built in the order of restes, so that the index found among the candidates also names the
    // list to keep.
    for (const auto& r : restes) candidats.push_back(fabrique(r));
    const int i = Premier_Qui_Plante(pool, candidats, cible, essais);
    if (i >= 0) {
      v = std::move(restes[static_cast<size_t>(i)]);
      // One part is gone, so one fewer keeps the parts at about the same size; 2 is the least that
      // still cuts the list.
      n = std::max<size_t>(n - 1, 2);
    } else {
      // With parts of one piece, no single piece could be removed, so finer cuts do not exist.
      // finesse ends the search earlier: a line of 1000 characters with a limit of 256 is never
      // cut into parts smaller than 4.
      if (part == 1 || n >= finesse) break;
      n = std::min({v.size(), n * 2, finesse});
    }
  }
}

// A newline at the end gives no extra empty line, while empty lines inside are kept: "a\n\nb\n"
// gives a, an empty string and b.
std::vector<std::string> Lignes_De(const std::string& s) {
  std::vector<std::string> v;
  size_t p = 0;
  while (p < s.size()) {
    size_t f = s.find('\n', p);
    v.push_back(s.substr(p, f == std::string::npos ? std::string::npos : f - p));
    if (f == std::string::npos) break;
    p = f + 1;
  }
  return v;
}

// Puts a newline after each line, the last one included, so a program that lacked the final
// newline gains one.
std::string Joint_Lignes_Programme(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += l + "\n";
  return s;
}

int Reduit(const Options& o) {
  Cas c;
  if (!Charge_Cas(o.reduit, c)) {
    std::fprintf(stderr, "meridolan-fuzz: cannot read the case %s\n", o.reduit.c_str());
    return 2;
  }
  const Reglages r = Reglages_De(o);
  Resultat depart = Execute_Un(c, r);
  // A crash or a stop may not come on every run, so a case that ended normally gets a second try.
  if (depart.issue == Issue::Ok) depart = Execute_Un(c, r);
  if (depart.issue == Issue::Ok || depart.issue == Issue::Harnais) {
    std::fprintf(stderr, "meridolan-fuzz: the case ends well (%s): nothing to keep\n",
                 Nom_Issue(depart.issue));
    return 2;
  }
  std::printf("reduce: %s %s\n", Nom_Issue(depart.issue), depart.signature.c_str());
  std::fflush(stdout);
  // Reduit_Liste looks at this deadline between rounds, so a round already begun is finished and
  // the total can run somewhat over.
  const auto fin = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<int64_t>(o.reduction_secondes * 1000));
  int essais = 0;
  Pool pool(r);
  if (c.genre == Genre_Cas::Lien) {
    // The list reduced is the one inside c itself, so c is the result when the call returns. Each
    // candidate is a copy of c with only its actions replaced, which keeps the rest of the
    // scenario.
    Reduit_Liste<Action_Lien>(
        c.scenario.actions,
        [&c](const std::vector<Action_Lien>& a) {
          Cas x = c;
          x.scenario.actions = a;
          return x;
        },
        pool, depart, fin, essais);
  } else {
    // Whole lines go first: each removal takes away much text for one run and leaves fewer lines
    // for the slower pass over characters.
    std::vector<std::string> lignes = Lignes_De(c.programme);
    Reduit_Liste<std::string>(
        lignes,
        [&c](const std::vector<std::string>& v) {
          Cas x = c;
          x.programme = Joint_Lignes_Programme(v);
          return x;
        },
        pool, depart, fin, essais);
    // Then the characters of each line, in at most 256 pieces.
    for (size_t i = 0; i < lignes.size() && std::chrono::steady_clock::now() < fin; ++i) {
      if (lignes[i].size() < 8) continue;
      std::vector<char> car(lignes[i].begin(), lignes[i].end());
      Reduit_Liste<char>(
          car,
          [&c, &lignes, i](const std::vector<char>& v) {
            // Starts from the current lines, so a candidate differs from the best program so far
            // in line i alone.
            std::vector<std::string> l = lignes;
            l[i] = std::string(v.begin(), v.end());
            Cas x = c;
            x.programme = Joint_Lignes_Programme(l);
            return x;
          },
          pool, depart, fin, essais, 256);
      // Written back before the next line is tried, since later candidates are built from lignes
      // and must contain what was already shortened.
      lignes[i] = std::string(car.begin(), car.end());
    }
    c.programme = Joint_Lignes_Programme(lignes);
  }
  // Only the last extension is replaced: dir/x.ext gives dir/x.min followed by the case's own
  // extension, so the input file is left as it was.
  const std::string nom =
      std::filesystem::path(o.reduit).replace_extension("").string() + ".min" + c.Extension();
  Ecrit(nom, c.Octets());
  std::printf("reduce: %d runs, saved %s\n%s", essais, nom.c_str(), Lisible(c).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // When several modes are given, the first of replay, minimize and print wins; a campaign runs
  // when none is.
  const Options o = Lit_Options(argc, argv);
  if (!o.rejoue.empty()) return Rejoue(o);
  if (!o.reduit.empty()) return Reduit(o);
  if (o.affiche) return Affiche(o);
  return Campagne(o);
}
