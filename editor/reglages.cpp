// The editor's settings key kept in a typed file.
#include "editor/reglages.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "common/string_list.h"
#include "editor/fichiers_editeur.h"

namespace {

std::string Dossier_Configuration() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // An empty variable counts as unset. Without HOME either, the folder is .config under the
  // current directory.
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config";
}

// A quoted text of the file, with \" and \\ as escapes; pos moves past it.
bool Lit_Guillemets(const std::string& ligne, size_t& pos, std::string& texte) {
  // On false, pos and texte may already have changed, so the caller has to give up the line.
  if (pos >= ligne.size() || ligne[pos] != '"') return false;
  texte.clear();
  for (++pos; pos < ligne.size(); ++pos) {
    char c = ligne[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    // Whatever character follows a backslash is taken as it is, not just a quote or a backslash. A
    // backslash that ends the line makes the text malformed.
    if (c == '\\') {
      if (++pos >= ligne.size()) return false;
      c = ligne[pos];
    }
    texte += c;
  }
  return false;
}

std::string Guillemets(const std::string& texte) {
  std::string r = "\"";
  for (char c : texte) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

bool Hexa(const std::string& t, uint32_t& v) {
  // Eight digits fill 32 bits, so v cannot overflow below; "1f" gives 1 * 16 + 15 = 31. When a
  // later digit is refused, v has already changed.
  if (t.empty() || t.size() > 8) return false;
  v = 0;
  for (char c : t) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

}  // namespace

std::string Cle_Reglages::Chemin() { return Dossier_Configuration() + "/Meridolan/Language.reg"; }

bool Cle_Reglages::Existe() {
  struct stat s;
  return ::stat(Chemin().c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

std::map<std::string, Cle_Reglages::Valeur> Cle_Reglages::Analyse(const std::string& texte) {
  std::map<std::string, Valeur> valeurs;
  for (const std::string& ligne : Decoupe_Lignes(texte)) {
    size_t pos = 0;
    std::string nom;
    // The bracketed header line has no opening quote, so it is skipped here just as a malformed
    // line is.
    if (!Lit_Guillemets(ligne, pos, nom) || pos >= ligne.size() || ligne[pos] != '=') continue;
    ++pos;
    Valeur v;
    if (ligne.compare(pos, 6, "dword:") == 0) {
      if (!Hexa(ligne.substr(pos + 6), v.entier)) continue;
      v.type = Type_Valeur::Entier;
    } else {
      // The closing quote must end the line: any text after it discards the value.
      if (!Lit_Guillemets(ligne, pos, v.chaine) || pos != ligne.size()) continue;
      v.type = Type_Valeur::Chaine;
    }
    // A name given twice keeps its last valid value.
    valeurs[nom] = v;
  }
  return valeurs;
}

std::string Cle_Reglages::Texte(const std::map<std::string, Valeur>& valeurs) {
  std::string t = "[HKEY_CURRENT_USER\\Software\\Meridolan\\Language]\r\n";
  for (const auto& [nom, v] : valeurs) {
    t += Guillemets(nom) + "=";
    if (v.type == Type_Valeur::Entier) {
      char hexa[16];
      // The prefix, eight padded digits and the terminator take 15 of the 16 bytes. A negative
      // integer is written as its 32-bit pattern, -1 as ffffffff, and Lit_Entier turns it back.
      std::snprintf(hexa, sizeof hexa, "dword:%08x", v.entier);
      t += hexa;
    } else {
      t += Guillemets(v.chaine);
    }
    t += "\r\n";
  }
  return t;
}

bool Cle_Reglages::Ouvre() {
  // Cleared first, so a failed opening leaves an empty key rather than the values of an earlier
  // one.
  valeurs_.clear();
  if (!Existe()) return false;
  std::string octets, erreur;
  if (!Lit_Fichier_Source(Chemin(), octets, erreur)) return false;
  valeurs_ = Analyse(octets);
  return true;
}

bool Cle_Reglages::Lit_Entier(const std::string& nom, int32_t& valeur) const {
  auto i = valeurs_.find(nom);
  if (i == valeurs_.end() || i->second.type != Type_Valeur::Entier) return false;
  valeur = static_cast<int32_t>(i->second.entier);
  return true;
}

bool Cle_Reglages::Lit_Chaine(const std::string& nom, std::string& valeur) const {
  auto i = valeurs_.find(nom);
  if (i == valeurs_.end()) {
    valeur.clear();
    return true;
  }
  if (i->second.type != Type_Valeur::Chaine) return false;
  valeur = i->second.chaine;
  return true;
}

// Changes only the values in memory, replacing the old type as well; the file follows when Ecrit
// is called.
void Cle_Reglages::Fixe_Entier(const std::string& nom, int32_t valeur) {
  Valeur v;
  v.type = Type_Valeur::Entier;
  v.entier = static_cast<uint32_t>(valeur);
  valeurs_[nom] = v;
}

void Cle_Reglages::Fixe_Chaine(const std::string& nom, const std::string& valeur) {
  Valeur v;
  v.type = Type_Valeur::Chaine;
  v.chaine = valeur;
  valeurs_[nom] = v;
}

bool Cle_Reglages::Ecrit(std::string& erreur) const {
  std::string dossier = Dossier_Configuration();
  // mkdir makes one level at a time, hence the order: the configuration folder, then the key's own
  // folder inside it. A folder that exists already is no error.
  for (const std::string& d : {dossier, dossier + "/Meridolan"}) {
    if (::mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) {
      erreur = "Cannot create file \"" + Chemin() + "\". " + std::strerror(errno);
      return false;
    }
  }
  return Ecrit_Fichier_Sur(Chemin(), Texte(valeurs_), false, erreur);
}

namespace {

template <class F>
bool Ecrit_Un(F fixe, std::string& erreur) {
  // The whole key is loaded before one value changes, because Ecrit rewrites the file from
  // valeurs_ alone and would drop the others. With no file, Ouvre leaves cle empty and Ecrit then
  // creates the key.
  Cle_Reglages cle;
  cle.Ouvre();
  fixe(cle);
  return cle.Ecrit(erreur);
}

}  // namespace

bool Ecrit_Reglage_Entier(const std::string& nom, int32_t valeur, std::string& erreur) {
  return Ecrit_Un([&](Cle_Reglages& c) { c.Fixe_Entier(nom, valeur); }, erreur);
}

bool Ecrit_Reglage_Chaine(const std::string& nom, const std::string& valeur, std::string& erreur) {
  return Ecrit_Un([&](Cle_Reglages& c) { c.Fixe_Chaine(nom, valeur); }, erreur);
}
