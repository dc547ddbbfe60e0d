// System functions: dialogs, disks and files, file channels, sprites, 3D
// objects, PEEK, the parallel port, calls into the DLL of DLL_ON and the
// spreadsheet.
//   W(T) number   FILE_EXISTS DIR_EXISTS
//   W(N)          FILE_READ$ FILE_READLN$
//   W(N,N)        FILEBIN_HEXA_READ$
//   W(T) text     EXCEL_READ$
//   W(T,T,T)      MESSAGE_INPUT$
//   F(N)          PEEK PARALLEL_INP FILE_EOF FILEBIN_POS FILEBIN_SIZE FILEBIN_READ
//                 SPRITE_EXISTS SPRITE_X_POSITION SPRITE_Y_POSITION
//                 O3D_OBJECT_EXISTS O3D_OBJECT_TYPE O3D_{X,Y,Z}_{POSITION,ROTATE,SCALE}
//   F(N,N)        O3D_COLLISION
//   F(T)          DISK_EXISTS DISK_KILO_FREE DISK_KILO_SIZE DLL_CALL0
//                 MESSAGE_{WARNING,ERROR,INFORMATION,CONFIRMATION}_{OK,YES_NO}
//   F(T,T,T)      MESSAGE_INPUT
//   F(T,N...)     DLL_CALL1 .. DLL_CALL6

#include <QFile>
#include <QStorageInfo>
#include <string>
#include <string_view>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "interpreter/core/canaux_fichiers.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/dobj3d.h"
#include "common/number_format.h"
#include "interpreter/core/functions.h"
#include "interpreter/core/sprites.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "platform/dialogs.h"
#include "interpreter/executor/executor.h"
#include "platform/librairies.h"
#include "platform/paths.h"
#include "platform/scene3d/noeud_3d.h"
#include "platform/spreadsheet.h"

namespace {

using D = Detail_Fonction;

// ---------------------------------------------------------------- files and folders
bool Fonction_FILE_EXISTS(Appel_Fonction& a) {
  a.Resultat_Entier(Fichier_Existe(a.Texte(1)) ? 1 : 0);
  return true;
}

bool Fonction_DIR_EXISTS(Appel_Fonction& a) {
  a.Resultat_Entier(Dossier_Existe(a.Texte(1)) ? 1 : 0);
  return true;
}

// ---------------------------------------------------------------- channels
enum class Acces { Defini, Lecture };

// Channel n of a table: 1 to the capacity ("FILE number out of range"), then
// in use ("FILE number not defined") or open for reading ("FILE number not
// used for reading").
bool Canal(const std::vector<Tableau_Fichiers>& table, int32_t capacite, int64_t n, Acces acces) {
  if (n < 1 || n > capacite || static_cast<size_t>(n) >= table.size())
    return Echec_Fonction(D::Fichier_Hors_Limites);
  const std::string& mode = table[static_cast<size_t>(n)].Mode;
  if (acces == Acces::Lecture && mode != "R") return Echec_Fonction(D::Fichier_Non_Lecture);
  if (acces == Acces::Defini && mode.empty()) return Echec_Fonction(D::Fichier_Non_Defini);
  return true;
}

bool Canal_Texte(int64_t n, Acces acces) {
  return Canal(Table_Fichiers_Texte, Form1->Capacite_Fichiers_Texte, n, acces);
}
bool Canal_Binaire(int64_t n, Acces acces) {
  return Canal(Table_Fichiers_Binaires, Form1->Capacite_Fichiers_Binaires, n, acces);
}

// The file of a channel that passed the checks (its entry is set only once
// the file is open).
Fichier_Octets& Fichier_Canal(std::vector<std::unique_ptr<Fichier_Octets>>& fichiers, int64_t n) {
  const size_t k = static_cast<size_t>(n);
  if (k >= fichiers.size() || !fichiers[k]) throw Erreur_Externe("File not open");
  return *fichiers[k];
}
Fichier_Octets& Texte_Canal(int64_t n) { return Fichier_Canal(Fichiers_Texte, n); }
Fichier_Octets& Flux_Canal(int64_t n) { return Fichier_Canal(Flux_Binaires, n); }

// FILE_READ$, FILE_READLN$: the rest of the current line of a text file open
// for reading; READLN$ passes the line end.
bool Fonction_FILE_READ(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  if (!Canal_Texte(n, Acces::Lecture)) return false;
  a.Resultat_Texte(Lit_Ligne_Texte(Texte_Canal(n), a.Nom == "FILE_READLN$"));
  return true;
}

// FILEBIN_HEXA_READ$: k bytes in hexadecimal, shorter at the end of the file.
bool Fonction_FILEBIN_HEXA_READ(Appel_Fonction& a) {
  const int32_t n = a.Entier(1);
  const int32_t k = a.Entier(2);
  if (!Canal_Binaire(n, Acces::Lecture)) return false;
  if (k < 1 || k > 2000) return Echec_Fonction(D::Entre_1_Et_2000);
  a.Resultat_Texte(Lit_Hexa(Flux_Canal(n), k));
  return true;
}

// FILE_EOF: 1 at the end of a text file open for reading, else 0.
bool Fonction_FILE_EOF(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (!Canal_Texte(n, Acces::Defini) || !Canal_Texte(n, Acces::Lecture)) return false;
  a.Resultat_Entier(Texte_Canal(n).Fin() ? 1 : 0);
  return true;
}

// FILEBIN_POS, FILEBIN_SIZE: the position and the size of a binary channel in use.
bool Fonction_FILEBIN_Etat(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (!Canal_Binaire(n, Acces::Defini)) return false;
  Fichier_Octets& f = Flux_Canal(n);
  const uint64_t v = a.Nom == "FILEBIN_POS" ? f.Position() : f.Taille();
  a.Resultat_Entier(static_cast<int64_t>(v));
  return true;
}

// FILEBIN_READ: the next byte, -1 at the end.
bool Fonction_FILEBIN_READ(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (!Canal_Binaire(n, Acces::Lecture)) return false;
  a.Resultat_Entier(Flux_Canal(n).Lit_Octet());
  return true;
}

// ---------------------------------------------------------------- spreadsheet
bool Fonction_EXCEL_READ(Appel_Fonction& a) {
  if (Excel_Demarre == 0) return Echec_Fonction(D::Excel_Arrete);
  if (Excel_Fichier_Ouvert == 0) return Echec_Fonction(D::Aucun_Fichier);
  // A bad reference raises, ending the statement with the external error.
  const Valeur_Cellule v = Lit_Cellule_Tableur(a.Texte(1));
  switch (v.genre) {
    case Valeur_Cellule::Genre::Nombre: {
      std::string t;
      Valeur_Jeton valeur;
      Ecrit_Nombre(v.nombre, t, valeur);
      a.Resultat_Texte(t);
      break;
    }
    case Valeur_Cellule::Genre::Texte: a.Resultat_Texte(v.texte); break;
    default: a.Resultat_Texte(std::string()); break;
  }
  return true;
}

// ---------------------------------------------------------------- PEEK, parallel port
// PEEK reads the store of the variables through the handles ADR gives,
// never the process's memory; an address is an integer text of 64 bits.
bool Fonction_PEEK(Appel_Fonction& a) {
  int64_t adresse = 0;
  uint8_t octet = 0;
  if (!Lit_Entier(a.Texte(1), adresse) || !Peek_Octet(adresse, octet))
    return Echec_Fonction(D::Erreur_Fonction);
  a.Resultat_Entier(octet);
  return true;
}

bool Fonction_PARALLEL_INP(Appel_Fonction& a) {
  const long double port = a.Reel(1);
  if (Port_Parallele_Ouvert == 0) return Echec_Fonction(D::Port_Ferme);
  if (port < 0 || port > 1000) return Echec_Fonction(D::Port_Hors_Limites);  // before rounding
  int32_t valeur = 0;
  if (!Parallel_Read(static_cast<int32_t>(Arrondi(port)), valeur))
    return Echec_Fonction(D::Port_Hors_Limites);  // no register of a claimed port
  a.Resultat_Entier(valeur);
  return true;
}

// ---------------------------------------------------------------- sprites
bool Sprite_Enregistre(int64_t n) { return !Not_Object_SPRITE(n); }

bool Fonction_SPRITE_EXISTS(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  a.Resultat_Entier(n >= 1 && n <= Form1->Capacite_Sprites && Sprite_Enregistre(n) ? 1 : 0);
  return true;
}

bool Fonction_SPRITE_Position(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (n < 1 || n > Form1->Capacite_Sprites) return Echec_Fonction(D::Sprite_Hors_Limites);
  if (!Sprite_Enregistre(n)) return Echec_Fonction(D::Sprite_Inexistant);
  const TSprite* s = Instance_Sprite(n);
  if (s == nullptr) return Echec_Fonction(D::Sprite_Inexistant);
  a.Resultat_Entier(a.Nom == "SPRITE_X_POSITION" ? s->SLeft : s->STop);
  return true;
}

// ---------------------------------------------------------------- 3D objects
// Record 0 always reads as registered (kind 0, no scene object).
bool Objet_3D_Enregistre(int64_t n) { return n >= 0 && n <= INT32_MAX && !Not_Object_3D(static_cast<int32_t>(n)); }

// The checks of an existing 3D object: 0 to the capacity, then registered.
bool Objet_3D_Fonction(int64_t n) {
  if (n < 0 || n > Form1->Capacite_Objets_3D_Type) return Echec_Fonction(D::Objet_3D_Hors_Limites);
  if (!Objet_3D_Enregistre(n)) return Echec_Fonction(D::Objet_3D_Inexistant);
  return true;
}

bool Fonction_O3D_OBJECT_EXISTS(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  a.Resultat_Entier(n >= 1 && n <= Form1->Capacite_Objets_3D_Type && Objet_3D_Enregistre(n) ? 1 : 0);
  return true;
}

bool Fonction_O3D_OBJECT_TYPE(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (n < 0 || n > Form1->Capacite_Objets_3D_Type || !Objet_3D_Enregistre(n)) {
    a.Resultat_Entier(-1);
    return true;
  }
  a.Resultat_Entier(Registre_Objets_3D[static_cast<size_t>(n)].Type_3D);
  return true;
}

// O3D_X_POSITION .. O3D_Z_SCALE: the node's position (relative to its
// parent), stored angles (degrees whatever RADIANS says) and scale, as the
// single floats they are. Record 0 and a sky box have none and read 0.
bool Fonction_O3D_Propriete(Appel_Fonction& a) {
  const int64_t n = a.Arrondi_Reel(1);
  if (!Objet_3D_Fonction(n)) return false;
  const int32_t type = Registre_Objets_3D[static_cast<size_t>(n)].Type_3D;
  const scene3d::Noeud_3D* noeud = Type_3D_Ordinaire(type) ? Noeud_Objet_3D(static_cast<int32_t>(n)) : nullptr;
  if (noeud == nullptr) {
    a.Resultat_Reel(0);
    return true;
  }
  const std::string_view nom = a.Nom;  // O3D_<axis>_<quantity>
  const char axe = nom.size() > 4 ? nom[4] : 'X';
  auto composante = [axe](const scene3d::Vec3& v) { return axe == 'X' ? v.x : axe == 'Y' ? v.y : v.z; };
  float valeur;
  if (nom.ends_with("_POSITION")) {
    valeur = composante(noeud->Position());
  } else if (nom.ends_with("_SCALE")) {
    valeur = composante(noeud->Echelle());
  } else {
    valeur = axe == 'X' ? noeud->Tangage() : axe == 'Y' ? noeud->Lacet() : noeud->Roulis();
  }
  a.Resultat_Reel(static_cast<double>(valeur));
  return true;
}

bool Fonction_O3D_COLLISION(Appel_Fonction& a) {
  const int64_t n1 = a.Arrondi_Reel(1);
  const int64_t n2 = a.Arrondi_Reel(2);
  if (!Objet_3D_Fonction(n1) || !Objet_3D_Fonction(n2)) return false;
  TForm1& f = *Form1;
  f.Collision_Objet_1 = static_cast<int32_t>(n1);  // both within the capacity
  f.Collision_Objet_2 = static_cast<int32_t>(n2);
  f.Collision_Detectee = 0;
  // Record 0 holds no scene object: it collides with nothing, and no manager
  // is asked.
  if (n1 != 0 && n2 != 0) Verifie_Collision_3D(f.Collision_Objet_1, f.Collision_Objet_2);
  a.Resultat_Entier(f.Collision_Detectee);
  return true;
}

// ---------------------------------------------------------------- disks
// The drive letter of a DISK_ argument: one letter A-Z once upper-cased and
// trimmed, else "Error in function".
bool Lettre_Disque(Appel_Fonction& a, char& lettre) {
  const std::string d = Majuscules(Trim(a.Texte(1)));
  if (d.size() != 1 || d[0] < 'A' || d[0] > 'Z') return Echec_Fonction(D::Erreur_Fonction);
  lettre = d[0];
  return true;
}

// The total and free bytes of the file system that holds the drive's root;
// false when the drive is unmapped or its size cannot be read.
bool Taille_Disque(char lettre, qint64& total, qint64& libre) {
  std::string racine;
  if (!Racine_Lecteur(lettre, racine)) return false;
  const QStorageInfo s(QFile::decodeName(QByteArray(racine.data(), static_cast<qsizetype>(racine.size()))));
  if (!s.isValid() || !s.isReady()) return false;
  total = s.bytesTotal();
  libre = s.bytesAvailable();
  return total > 0 && libre >= 0;
}

bool Fonction_DISK(Appel_Fonction& a) {
  char lettre = 0;
  if (!Lettre_Disque(a, lettre)) return false;
  qint64 total = 0, libre = 0;
  const bool existe = Taille_Disque(lettre, total, libre);
  if (a.Nom == "DISK_EXISTS") {
    a.Resultat_Entier(existe ? 1 : 0);
  } else if (!existe) {
    a.Resultat_Reel(-1.0L / 1000);
  } else {
    const qint64 octets = a.Nom == "DISK_KILO_SIZE" ? total : libre;
    a.Resultat_Reel(static_cast<long double>(octets) / 1000);
  }
  return true;
}

// ---------------------------------------------------------------- dialogs
// MESSAGE_kind_OK and MESSAGE_kind_YES_NO: the kind's icon and title, one OK
// button or Yes and No. OK form: 1 for OK, else 0; YES_NO form: 1 Yes, 2 No,
// 0 for any other ending (Escape, the close box).
bool Fonction_MESSAGE(Appel_Fonction& a) {
  const std::string_view nom = a.Nom;
  Genre_Boite genre = Genre_Boite::Information;
  const char* titre = "Information";
  if (nom.find("WARNING") != std::string_view::npos) {
    genre = Genre_Boite::Avertissement;
    titre = "Warning";
  } else if (nom.find("ERROR") != std::string_view::npos) {
    genre = Genre_Boite::Erreur;
    titre = "Error";
  } else if (nom.find("CONFIRMATION") != std::string_view::npos) {
    genre = Genre_Boite::Confirmation;
    titre = "Confirm";
  }
  const bool oui_non = Finit_Par(nom, "_YES_NO");
  // The dialog pumps messages: the text is copied out of the token list first.
  const std::string texte = a.Texte(1);
  const int r = Plateforme().Boite_Message(texte, titre, genre,
                                           oui_non ? Boutons_Boite::Oui_Non : Boutons_Boite::OK);
  if (oui_non)
    a.Resultat_Entier(r == Reponse_Oui ? 1 : r == Reponse_Non ? 2 : 0);
  else
    a.Resultat_Entier(r == Reponse_OK ? 1 : 0);
  return true;
}

// MESSAGE_INPUT(caption, prompt, text): 1 for OK, else 0; the text of the
// edit (or the given text when cancelled) goes to MESSAGE_TEXT$.
bool Fonction_MESSAGE_INPUT(Appel_Fonction& a) {
  const std::string titre = a.Texte(1), invite = a.Texte(2), defaut = a.Texte(3);
  std::string texte = defaut;
  const bool ok = Plateforme().Boite_Saisie(titre, invite, texte);
  Texte_Message = ok ? texte : defaut;
  a.Resultat_Entier(ok ? 1 : 0);
  return true;
}

// MESSAGE_INPUT$(caption, prompt, default): the text entered, or the default
// when cancelled.
bool Fonction_MESSAGE_INPUT_Texte(Appel_Fonction& a) {
  const std::string titre = a.Texte(1), invite = a.Texte(2), defaut = a.Texte(3);
  std::string texte = defaut;
  if (!Plateforme().Boite_Saisie(titre, invite, texte)) texte = defaut;
  a.Resultat_Texte(std::move(texte));
  return true;
}

// ---------------------------------------------------------------- DLL_CALL0 .. DLL_CALL6
// DLL_CALLk(name, a1 .. ak): the entry point of the DLL of DLL_ON named
// exactly as written, called with k 32-bit integers; its 32-bit result as an
// integer text. A missing entry is "Error in function" and the call is
// replaced all the same.
bool Fonction_DLL_CALL(Appel_Fonction& a) {
  const int k = a.Nombre_Arguments - 1;
  int32_t v[6] = {};
  for (int i = 0; i < k && i < 6; ++i) v[i] = a.Entier(i + 2);  // a fraction raises
  if (DLL_Chargee == 0) return Echec_Fonction(D::Pas_De_DLL);
  const std::string& nom = a.Texte(1);
  void* adresse = Point_Entree(Module_DLL, nom);
  if (adresse == nullptr) {
    Echec_Fonction(D::Erreur_Fonction);
    a.Resultat_Entier(0);
    return true;
  }
  int32_t r = 0;
  if (!Appelle_Entiers(adresse, v, k, r))
    throw Erreur_Externe("Fault inside the DLL function " + nom);
  a.Resultat_Entier(r);
  return true;
}

}  // namespace

void Enregistre_Fonctions_Systeme() {
  using M = Motif_Fonction;
  constexpr Rejeu_Fonction Oui = Rejeu_Fonction::Oui, Non = Rejeu_Fonction::Non;

  Enregistre_Fonction(M::W_T_Nombre, "FILE_EXISTS", Fonction_FILE_EXISTS, Oui);
  Enregistre_Fonction(M::W_T_Nombre, "DIR_EXISTS", Fonction_DIR_EXISTS, Oui);
  Enregistre_Fonction(M::W_N, "FILE_READ$", Fonction_FILE_READ, Non);
  Enregistre_Fonction(M::W_N, "FILE_READLN$", Fonction_FILE_READ, Non);
  Enregistre_Fonction(M::W_NN, "FILEBIN_HEXA_READ$", Fonction_FILEBIN_HEXA_READ, Non);
  Enregistre_Fonction(M::W_T, "EXCEL_READ$", Fonction_EXCEL_READ, Oui);
  Enregistre_Fonction(M::W_TTT, "MESSAGE_INPUT$", Fonction_MESSAGE_INPUT_Texte, Non);

  Enregistre_Fonction(M::F_N, "PEEK", Fonction_PEEK, Oui);
  Enregistre_Fonction(M::F_N, "PARALLEL_INP", Fonction_PARALLEL_INP, Non);
  Enregistre_Fonction(M::F_N, "FILE_EOF", Fonction_FILE_EOF, Oui);
  Enregistre_Fonction(M::F_N, "FILEBIN_POS", Fonction_FILEBIN_Etat, Oui);
  Enregistre_Fonction(M::F_N, "FILEBIN_SIZE", Fonction_FILEBIN_Etat, Oui);
  Enregistre_Fonction(M::F_N, "FILEBIN_READ", Fonction_FILEBIN_READ, Non);
  Enregistre_Fonction(M::F_N, "SPRITE_EXISTS", Fonction_SPRITE_EXISTS, Oui);
  Enregistre_Fonction(M::F_N, "SPRITE_X_POSITION", Fonction_SPRITE_Position, Oui);
  Enregistre_Fonction(M::F_N, "SPRITE_Y_POSITION", Fonction_SPRITE_Position, Oui);
  Enregistre_Fonction(M::F_N, "O3D_OBJECT_EXISTS", Fonction_O3D_OBJECT_EXISTS, Oui);
  Enregistre_Fonction(M::F_N, "O3D_OBJECT_TYPE", Fonction_O3D_OBJECT_TYPE, Oui);
  for (const char* axe : {"X", "Y", "Z"})
    for (const char* grandeur : {"POSITION", "ROTATE", "SCALE"})
      Enregistre_Fonction(M::F_N, std::string("O3D_") + axe + "_" + grandeur, Fonction_O3D_Propriete, Oui);
  Enregistre_Fonction(M::F_NN, "O3D_COLLISION", Fonction_O3D_COLLISION, Non);

  for (const char* nom : {"DISK_EXISTS", "DISK_KILO_FREE", "DISK_KILO_SIZE"})
    Enregistre_Fonction(M::F_T, nom, Fonction_DISK, Oui);
  for (const char* genre : {"WARNING", "ERROR", "INFORMATION", "CONFIRMATION"})
    for (const char* boutons : {"_OK", "_YES_NO"})
      Enregistre_Fonction(M::F_T, std::string("MESSAGE_") + genre + boutons, Fonction_MESSAGE, Non);
  Enregistre_Fonction(M::F_TTT, "MESSAGE_INPUT", Fonction_MESSAGE_INPUT, Non);

  const M formes[] = {M::F_T, M::F_TN, M::F_TNN, M::F_TNNN, M::F_TNNNN, M::F_TNNNNN, M::F_TNNNNNN};
  for (int k = 0; k <= 6; ++k)
    Enregistre_Fonction(formes[k], "DLL_CALL" + std::to_string(k), Fonction_DLL_CALL, Non);
}
