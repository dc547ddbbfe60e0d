// ZIP archives.
// Keywords: ARCHIVER_ON, ARCHIVER_ADD, ARCHIVER_EXTRACT, ARCHIVER_OFF.
//
// ARCHIVER_ON makes the current archiver (a second one frees the first);
// without one, ADD and EXTRACT use an archiver of their own and ARCHIVER_OFF
// does nothing. Names go through the path layer; faults of the archive are
// "Erreur Externe" exceptions naming it.
#include <memory>
#include <string>

#include "common/erreur_externe.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/archive.h"
#include "platform/paths.h"

namespace {

std::unique_ptr<Archiveur> g_archiveur;

// The Linux path of a name of the program; a name that names nothing is a
// fault of the archive.
std::string Chemin_Ou_Faute(const std::string& nom, const std::string& archive) {
  std::string c;
  if (!Chemin_Linux(nom, c)) throw Erreur_Externe("Cannot reach \"" + nom + "\" for the archive \"" + archive + "\"");
  return c;
}

template <typename F>
void Avec_Archiveur(F&& f) {
  if (g_archiveur) {
    f(*g_archiveur);
  } else {
    Archiveur a;
    f(a);
  }
}

void Bloc_ARCHIVER_ON() { g_archiveur = std::make_unique<Archiveur>(); }
void Bloc_ARCHIVER_OFF() { g_archiveur.reset(); }

// ARCHIVER_ADD d, f: the archive f made anew from the folder d.
void Bloc_ARCHIVER_ADD() {
  TForm1& fo = *Form1;
  std::string d, f;
  if (!Evalue_Argument_Chaine(fo.Parametre1, d) || !Evalue_Argument_Chaine(fo.Parametre2, f)) return;
  if (!Dossier_Existe(d)) {
    Erreur_Execution(161);
    return;
  }
  const std::string dossier = Chemin_Ou_Faute(d, f), archive = Chemin_Ou_Faute(f, f);
  Avec_Archiveur([&](Archiveur& a) { a.Ajoute(dossier, archive, f); });
}

// ARCHIVER_EXTRACT f, d: every entry of the archive f into the folder d.
void Bloc_ARCHIVER_EXTRACT() {
  TForm1& fo = *Form1;
  std::string f, d;
  if (!Evalue_Argument_Chaine(fo.Parametre1, f) || !Evalue_Argument_Chaine(fo.Parametre2, d)) return;
  const std::string archive = Chemin_Ou_Faute(f, f), dossier = Chemin_Ou_Faute(d, f);
  Avec_Archiveur([&](Archiveur& a) { a.Extrait(archive, dossier, f); });
}

}  // namespace

void Enregistre_Blocs_Archives() {
  Enregistre_Bloc(11041, Bloc_ARCHIVER_ON);
  Enregistre_Bloc(12036, Bloc_ARCHIVER_OFF);
  Enregistre_Bloc(12037, Bloc_ARCHIVER_ADD);
  Enregistre_Bloc(16026, Bloc_ARCHIVER_EXTRACT);
}
