// The keyword base generator: reads and checks the UTF-8 source, writes the
// 1252 base.
#include "tools/mots_cles/generateur_mots_cles.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/cp1252.h"
#include "interpreter/core/error.h"

namespace {

// The keys of a record, in their order.
constexpr size_t kNombre_Cles = 18;
// A key's position here is its index everywhere else: Lit_Partie accepts a key only when its index
// equals the number of keys already seen, so every record must give all the keys in this order.
constexpr std::array<const char*, kNombre_Cles> kCles = {
    "syntax",    "kind",      "group",  "parameters", "desc.en", "desc.fr",
    "action.en", "action.fr", "detail.en", "detail.fr", "use.en", "use.fr",
    "errors",    "when.en",   "when.fr", "example.en", "example.fr", "see"};

// Indexes into kCles, champs and ligne_cle. The order must match kCles entry for entry: kSyntaxe
// is 0 for "syntax", kVoir is 17 for "see".
enum Cle : size_t {
  kSyntaxe, kGenre, kGroupe, kParametres, kDescEn, kDescFr, kActionEn, kActionFr, kDetailEn,
  kDetailFr, kUsageEn, kUsageFr, kErreurs, kQuandEn, kQuandFr, kExempleEn, kExempleFr, kVoir
};

// The English name is the exact spelling a source must use; the French one appears only in the
// generated base.
struct Genre {
  const char* anglais;
  const char* francais;  // UTF-8
};
constexpr std::array<Genre, 5> kGenres = {{{"Command", "Commande"},
                                           {"Function", "Fonction"},
                                           {"System Variable", "Variable système"},
                                           {"Directive", "Directive"},
                                           {"Operator", "Operateur"}}};

// One content line, kept with its place in the part file so that checks made after the reading can
// still point at it.
struct Ligne_Source {
  std::string texte;  // UTF-8, without its indentation
  int numero = 0;
};

// A record as read from a part, before any conversion. Ecrit may take element 0 of the one-line
// fields only because Fin_Enregistrement has reported the records where they are empty.
struct Enregistrement_Source {
  std::string nom;
  std::string fichier;
  int ligne = 0;  // of its "@@" line
  // Both the number of keys accepted and the index in kCles of the next one expected.
  size_t cles_vues = 0;
  // Once false, Fin_Enregistrement skips its remaining checks, which would only repeat the
  // consequences of a fault already reported.
  bool cles_correctes = true;
  std::array<std::vector<Ligne_Source>, kNombre_Cles> champs;
  // Line of each "key:", used for faults of a whole field, such as an empty one that has no
  // content line to point at.
  std::array<int, kNombre_Cles> ligne_cle{};
};

// One line of noms.txt. The kind is compared as it stands with the record's "kind" field, so it is
// the English name.
struct Nom_Liste {
  std::string nom, genre;
};

// Blank lines are kept, so element i is line i + 1 of the text; the error positions depend on
// this. The CR is dropped so that sources with CR LF and LF endings read alike.
std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> r;
  std::string ligne;
  std::istringstream flux(texte);
  while (std::getline(flux, ligne)) {
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    r.push_back(ligne);
  }
  return r;
}

// Makes no check of its own: source lines must have passed Encodable_1252 first.
std::string En_1252(const std::string& utf8) { return Vers_1252(QString::fromUtf8(utf8)); }

// True when the UTF-8 text is valid and every character has a 1252 code.
bool Encodable_1252(const std::string& utf8) {
  QStringDecoder decodeur(QStringDecoder::Utf8);
  QString texte = decodeur(QByteArray::fromStdString(utf8));
  if (decodeur.hasError()) return false;
  // The round trip finds characters without a 1252 code: one that was lost or replaced does not
  // come back as itself, so the two texts differ.
  return Depuis_1252(Vers_1252(texte)) == texte;
}

// Lower case of a 1252 text: the ASCII letters and the accented capitals.
std::string Minuscules_1252(std::string texte) {
  // Works byte by byte, so the text must already be 1252. In UTF-8 "É" is C3 89, and the lead byte
  // would be shifted to E3; in 1252 it is C9 and correctly becomes E9.
  for (char& c : texte) {
    auto u = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
      u = static_cast<unsigned char>(u + 32);
    else if (u == 0x8A || u == 0x8C || u == 0x8E)
      u = static_cast<unsigned char>(u + 16);
    else if (u == 0x9F)
      u = 0xFF;
    c = static_cast<char>(u);
  }
  return texte;
}

// Such a content line would look exactly like a marker line in the base. Longer lines starting
// with a marker character, such as "10", are allowed.
bool Est_Marqueur_Seul(const std::string& ligne) {
  if (ligne.size() != 1) return false;
  return std::string_view("0123456789BaCDEGHIJF").find(ligne[0]) != std::string_view::npos;
}

// The numbers of an errors line; false when a word is no number.
bool Numeros_Erreurs(const std::string& ligne, std::vector<int32_t>& numeros) {
  std::istringstream flux(ligne);
  std::string mot;
  while (flux >> mot) {
    int32_t n = 0;
    auto [fin, ec] = std::from_chars(mot.data(), mot.data() + mot.size(), n);
    // The whole word must be used up: "12a" stops at the "a" and is refused, as is a number too
    // large for 32 bits. Numbers read before the bad word stay in the vector.
    if (ec != std::errc() || fin != mot.data() + mot.size()) return false;
    numeros.push_back(n);
  }
  return !numeros.empty();
}

// Works in two passes over shared state. Reading fills noms_, then enregistrements_ with genres_
// in parallel, and collects as many errors as it can; writing starts only if there are none, and
// appends to resultat_.base record by record. The result is moved out at the end, so an object
// serves for one run.
class Generateur {
 public:
  Resultat_Mots_Cles Lance(const Fichier_Source_Mots_Cles& noms,
                           const std::vector<Fichier_Source_Mots_Cles>& parties) {
    // The names must be loaded before the parts, since Place_Nom and the see-also check look them
    // up. A see-also may therefore name a record that comes later or is absent from the parts.
    Lit_Noms(noms);
    for (const auto& p : parties) Lit_Partie(p);
    if (!resultat_.erreurs.empty()) return std::move(resultat_);
    for (const auto& e : enregistrements_) Ecrit(e);
    // Ecrit can report errors too. The base is then partly built and is dropped, which keeps the
    // rule that a result with errors has an empty base.
    if (!resultat_.erreurs.empty()) {
      resultat_.base.clear();
      return std::move(resultat_);
    }
    for (int i = 0; i < 5; ++i) resultat_.base += "F\r\n";
    resultat_.nombre = static_cast<int>(enregistrements_.size());
    resultat_.base += std::to_string(resultat_.nombre) + "\r\n";
    resultat_.base += std::string(kDate_Base_Mots_Cles) + "\r\n";
    return std::move(resultat_);
  }

 private:
  void Erreur(const std::string& fichier, int ligne, const std::string& regle) {
    resultat_.erreurs.push_back({fichier, ligne, regle});
  }

  // Splits at the first tab; neither side may be empty. A bad line is reported and left out, so
  // records with that name are then reported as well.
  void Lit_Noms(const Fichier_Source_Mots_Cles& f) {
    std::vector<std::string> lignes = Lignes(f.texte);
    for (size_t i = 0; i < lignes.size(); ++i) {
      const std::string& l = lignes[i];
      if (l.empty()) continue;  // (no comments: #INCLUDE is a name)
      size_t tab = l.find('\t');
      if (tab == std::string::npos || tab == 0 || tab + 1 == l.size()) {
        Erreur(f.nom, static_cast<int>(i + 1), "a name line is \"name TAB kind\"");
        continue;
      }
      noms_.push_back({l.substr(0, tab), l.substr(tab + 1)});
    }
  }

  bool Nom_Existe(const std::string& nom) const {
    return std::any_of(noms_.begin(), noms_.end(), [&](const Nom_Liste& n) { return n.nom == nom; });
  }

  // Sorts lines by their beginning: "@@ " opens a record, two spaces give content to the open
  // field, and a word ending in ":" opens a field. Faults are reported and reading goes on.
  // Records do not continue from one part to the next, but the position in noms.txt does.
  void Lit_Partie(const Fichier_Source_Mots_Cles& f) {
    std::vector<std::string> lignes = Lignes(f.texte);
    Enregistrement_Source* courant = nullptr;
    std::vector<Ligne_Source>* champ = nullptr;
    for (size_t i = 0; i < lignes.size(); ++i) {
      const std::string& l = lignes[i];
      const int numero = static_cast<int>(i + 1);
      // Comments are never written: any character will do.
      if (l.empty() || l[0] == '#') continue;
      if (!Encodable_1252(l)) {
        Erreur(f.nom, numero, "a character that Windows-1252 cannot hold (or bad UTF-8)");
        continue;
      }
      if (l.rfind("@@ ", 0) == 0) {
        // The previous record must be closed before the push_back below, which may move the
        // vector's elements and leave courant and champ dangling.
        if (courant) Fin_Enregistrement(*courant);
        enregistrements_.push_back({});
        courant = &enregistrements_.back();
        courant->nom = l.substr(3);
        courant->fichier = f.nom;
        courant->ligne = numero;
        // Content lines before the new record's first key must not fall into the previous record's
        // last field.
        champ = nullptr;
        Place_Nom(*courant);
        continue;
      }
      // Tested before the key form, so an indented line ending in ":" stays content. Only two
      // spaces are removed: deeper indentation is kept, and a line of just two spaces gives an
      // empty content line.
      if (l.rfind("  ", 0) == 0) {
        if (!champ) {
          Erreur(f.nom, numero, "a content line outside a field");
          continue;
        }
        champ->push_back({l.substr(2), numero});
        continue;
      }
      if (l.back() == ':' && l.find(' ') == std::string::npos) {
        if (!courant) {
          Erreur(f.nom, numero, "a key before the first record (\"@@ name\")");
          continue;
        }
        std::string cle = l.substr(0, l.size() - 1);
        auto it = std::find(kCles.begin(), kCles.end(), cle);
        if (it == kCles.end()) {
          Erreur(f.nom, numero, "unknown key \"" + cle + "\"");
          courant->cles_correctes = false;
          champ = nullptr;
          continue;
        }
        size_t k = static_cast<size_t>(it - kCles.begin());
        // cles_vues does not advance on a refused key. If "kind" is left out, "group" (2) is met
        // while 1 is expected, and the keys after it are reported too until "kind" appears.
        if (k != courant->cles_vues) {
          std::string attendue =
              courant->cles_vues < kNombre_Cles ? kCles[courant->cles_vues] : "the next record";
          Erreur(f.nom, numero,
                 "key \"" + cle + "\" out of order or repeated (expected \"" + attendue + "\")");
          courant->cles_correctes = false;
          // With no open field, the content under a refused key is reported line by line instead
          // of joining the field before it.
          champ = nullptr;
          continue;
        }
        ++courant->cles_vues;
        courant->ligne_cle[k] = numero;
        champ = &courant->champs[k];
        continue;
      }
      Erreur(f.nom, numero,
             "a line that is no record, key, indented content or comment (content is indented by two "
             "spaces)");
    }
    // No "@@" line follows the last record, so it is closed here.
    if (courant) Fin_Enregistrement(*courant);
  }

  // The record's name must come next in noms.txt's order.
  void Place_Nom(const Enregistrement_Source& e) {
    // The search starts after the last name matched, so names may be skipped but not revisited.
    // With A, B, C in noms.txt, records A then C are accepted, and a B after them is refused.
    for (size_t j = suivant_; j < noms_.size(); ++j) {
      if (noms_[j].nom == e.nom) {
        suivant_ = j + 1;
        genres_.push_back(noms_[j].genre);
        return;
      }
    }
    // An empty kind keeps genres_ aligned with enregistrements_ and turns off the kind comparison
    // for this record. suivant_ stays put, so one misplaced name does not make the following ones
    // fail.
    genres_.emplace_back();
    Erreur(e.fichier, e.ligne,
           Nom_Existe(e.nom) ? "name \"" + e.nom + "\" out of the order of noms.txt or repeated"
                             : "name \"" + e.nom + "\" is not in noms.txt");
  }

  // Checks a finished record in stages: all keys present, then the shape of each field, then the
  // values. The value checks take element 0 of several fields, so they run only when the earlier
  // stages passed.
  void Fin_Enregistrement(Enregistrement_Source& e) {
    if (!e.cles_correctes) return;
    if (e.cles_vues < kNombre_Cles) {
      Erreur(e.fichier, e.ligne,
             "record \"" + e.nom + "\" lacks the key \"" + kCles[e.cles_vues] + "\"");
      e.cles_correctes = false;
      return;
    }
    // Found from the address, so e must be an element of enregistrements_ and not a copy; it gives
    // the matching entry of genres_.
    const size_t index = static_cast<size_t>(&e - enregistrements_.data());
    for (size_t k = 0; k < kNombre_Cles; ++k) {
      const auto& lignes = e.champs[k];
      // Also true when the field has no lines at all. A field with nothing to say still needs a
      // line, such as "-" for the errors.
      const bool vide = std::all_of(lignes.begin(), lignes.end(),
                                    [](const Ligne_Source& l) { return l.texte.empty(); });
      if (vide) {
        Erreur(e.fichier, e.ligne_cle[k], std::string("the field \"") + kCles[k] + "\" is empty");
        e.cles_correctes = false;
        continue;
      }
      // The count and the error numbers are not written as they stand.
      if (k != kParametres && k != kErreurs)
        for (const Ligne_Source& l : lignes)
          if (Est_Marqueur_Seul(l.texte))
            Erreur(e.fichier, l.numero,
                   "a content line that is a lone marker character or \"F\": \"" + l.texte + "\"");
      // Ecrit uses only the first line of these fields, so further lines would be lost from the
      // base.
      const bool une_ligne = k == kGenre || k == kGroupe || k == kParametres || k == kDescEn ||
                             k == kDescFr || k == kErreurs;
      if (une_ligne && lignes.size() != 1) {
        Erreur(e.fichier, e.ligne_cle[k], std::string("the field \"") + kCles[k] + "\" is one line");
        e.cles_correctes = false;
      }
    }
    if (!e.cles_correctes) return;
    for (const Ligne_Source& l : e.champs[kSyntaxe])
      if (l.texte.find('/') != std::string::npos)
        Erreur(e.fichier, l.numero, "a syntax line holds no \"/\"");
    const Ligne_Source& genre = e.champs[kGenre][0];
    if (std::none_of(kGenres.begin(), kGenres.end(),
                     [&](const Genre& g) { return genre.texte == g.anglais; }))
      Erreur(e.fichier, genre.numero, "unknown kind \"" + genre.texte + "\"");
    else if (index < genres_.size() && !genres_[index].empty() && genres_[index] != genre.texte)
      Erreur(e.fichier, genre.numero,
             "kind \"" + genre.texte + "\" differs from noms.txt's \"" + genres_[index] + "\"");
    const Ligne_Source& groupe = e.champs[kGroupe][0];
    std::string anglais, francais;
    if (!Groupe(groupe.texte, anglais, francais))
      Erreur(e.fichier, groupe.numero,
             "group \"" + groupe.texte + "\" is none of the groups and no \"English / French\" pair");
    const Ligne_Source& erreurs = e.champs[kErreurs][0];
    // "-" stands for no error numbers; Ecrit then fills the error fields from the "when" lines
    // alone.
    if (erreurs.texte != "-") {
      std::vector<int32_t> numeros;
      if (!Numeros_Erreurs(erreurs.texte, numeros)) {
        Erreur(e.fichier, erreurs.numero, "the errors are numbers separated by blanks, or \"-\"");
      } else {
        for (int32_t n : numeros)
          if (Texte_Erreur_Execution(n, 1).empty())
            Erreur(e.fichier, erreurs.numero,
                   "error " + std::to_string(n) + " has no text in the interpreter");
      }
    }
    const auto& voir = e.champs[kVoir];
    // A lone "-" means no see-also, and it is written to the base as it stands. Among several
    // lines it is looked up like a name.
    if (!(voir.size() == 1 && voir[0].texte == "-"))
      for (const Ligne_Source& l : voir)
        if (!Nom_Existe(l.texte))
          Erreur(e.fichier, l.numero, "see-also name \"" + l.texte + "\" is not in noms.txt");
  }

  // The English and French (UTF-8) names of a group.
  static bool Groupe(const std::string& texte, std::string& anglais, std::string& francais) {
    for (const Groupe_Mots_Cles& g : Groupes_Mots_Cles())
      if (texte == g.anglais) {
        anglais = g.anglais;
        francais = g.francais;
        return true;
      }
    // A group outside the table can be given as a pair: "Sound / Son" splits at 5 into "Sound" and
    // "Son". "Sound / " has no French part and is refused, and so is a further "/" in either half.
    size_t barre = texte.find(" / ");
    if (barre == std::string::npos || barre == 0 || barre + 3 >= texte.size()) return false;
    anglais = texte.substr(0, barre);
    francais = texte.substr(barre + 3);
    return anglais.find('/') == std::string::npos && francais.find('/') == std::string::npos;
  }

  static std::vector<std::string> Contenu(const std::vector<Ligne_Source>& lignes) {
    std::vector<std::string> r;
    for (const Ligne_Source& l : lignes) r.push_back(En_1252(l.texte));
    return r;
  }

  // Appends one field; the lines must already be 1252. Lines "x" and "y" under marker 1 give "1"
  // CR LF "x" LF "y" CR LF.
  void Champ(char marqueur, const std::vector<std::string>& lignes) {
    std::string& b = resultat_.base;
    b += marqueur;
    b += "\r\n";
    for (size_t i = 0; i < lignes.size(); ++i) {
      b += lignes[i];
      b += i + 1 < lignes.size() ? "\n" : "\r\n";
    }
  }

  // Relies on a reading pass without errors: element 0 of the one-line fields exists, and the
  // group and kind are known, so the results of Groupe and Numeros_Erreurs need no test here.
  void Ecrit(const Enregistrement_Source& e) {
    auto un = [&](Cle k) { return En_1252(e.champs[k][0].texte); };
    std::string anglais, francais;
    Groupe(e.champs[kGroupe][0].texte, anglais, francais);
    const std::string genre = e.champs[kGenre][0].texte;
    std::string genre_fr = genre;
    for (const Genre& g : kGenres)
      if (genre == g.anglais) genre_fr = g.francais;
    const std::string parametres = e.champs[kParametres][0].texte;
    const bool un_en = parametres == "1";
    // French uses the singular for 0 as well: a count of "0" gives "Paramètre: 0" but "Parameters:
    // 0".
    const bool un_fr = parametres == "0" || parametres == "1";
    // The count in French: "1 or 2" reads "1 ou 2", "1 or more" "1 ou plus".
    std::string parametres_fr = parametres;
    // The longer phrase must come first: replacing " or " first would turn "1 or more" into "1 ou
    // more", which " or more" no longer matches. Each search resumes after the replaced text.
    for (const auto& [en, fr] : {std::pair<std::string, std::string>{" or more", " ou plus"}, {" or ", " ou "}})
      for (size_t p = parametres_fr.find(en); p != std::string::npos; p = parametres_fr.find(en, p + fr.size()))
        parametres_fr.replace(p, en.size(), fr);

    std::vector<std::string> erreurs_en, erreurs_fr;
    std::vector<int32_t> numeros;
    if (e.champs[kErreurs][0].texte != "-") Numeros_Erreurs(e.champs[kErreurs][0].texte, numeros);
    // The numbered messages come first, as "(n) text", and the "when" lines follow in the same
    // field.
    for (int32_t n : numeros) {
      erreurs_en.push_back("(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 1));
      erreurs_fr.push_back("(" + std::to_string(n) + ") " + Texte_Erreur_Execution(n, 2));
    }
    for (const std::string& l : Contenu(e.champs[kQuandEn])) erreurs_en.push_back(l);
    for (const std::string& l : Contenu(e.champs[kQuandFr])) erreurs_fr.push_back(l);
    for (const auto* lignes : {&erreurs_en, &erreurs_fr})
      for (const std::string& l : *lignes)
        if (Est_Marqueur_Seul(l))
          Erreur(e.fichier, e.ligne_cle[kErreurs], "an error line that is a lone marker");

    // Each call appends at once, so the order of these calls is the order of the fields in the
    // base, with the French field before its English counterpart except in the parameterless name
    // and syntax fields.
    Champ('0', {En_1252(e.nom)});
    Champ('1', Contenu(e.champs[kSyntaxe]));
    Champ('2', {un(kDescFr)});
    Champ('B', {un(kDescEn)});
    // The lower-case copies are made after the conversion done by un, because Minuscules_1252
    // works on 1252 bytes.
    Champ('a', {Minuscules_1252(un(kDescFr))});
    Champ('C', {Minuscules_1252(un(kDescEn))});
    Champ('3', {En_1252("Type: " + genre_fr),
                En_1252(std::string(un_fr ? "Paramètre: " : "Paramètres: ") + parametres_fr),
                En_1252("Groupe: " + francais)});
    Champ('D', {En_1252("Type: " + genre),
                En_1252(std::string(un_en ? "Parameter: " : "Parameters: ") + parametres),
                En_1252("Group: " + anglais)});
    Champ('4', Contenu(e.champs[kActionFr]));
    Champ('E', Contenu(e.champs[kActionEn]));
    Champ('5', Contenu(e.champs[kDetailFr]));
    Champ('G', Contenu(e.champs[kDetailEn]));
    Champ('6', Contenu(e.champs[kUsageFr]));
    Champ('H', Contenu(e.champs[kUsageEn]));
    Champ('7', erreurs_fr);
    Champ('I', erreurs_en);
    Champ('8', Contenu(e.champs[kExempleFr]));
    Champ('J', Contenu(e.champs[kExempleEn]));
    Champ('9', Contenu(e.champs[kVoir]));
  }

  Resultat_Mots_Cles resultat_;
  std::vector<Nom_Liste> noms_;
  size_t suivant_ = 0;                   // the next position of noms_ a record may take
  std::vector<std::string> genres_;      // per record, its kind in noms.txt ("" unknown)
  // Only ever appended to during reading, with one entry in genres_ for each record.
  std::vector<Enregistrement_Source> enregistrements_;
};

// Binary mode leaves the bytes as they are; Lignes deals with the CR. Returns false when the file
// cannot be opened.
bool Lit_Fichier(const std::filesystem::path& chemin, std::string& texte) {
  std::ifstream f(chemin, std::ios::binary);
  if (!f) return false;
  texte.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// Built on the first call and shared afterwards. Groupe matches the English name exactly, so
// changing one here affects the sources that use it.
const std::vector<Groupe_Mots_Cles>& Groupes_Mots_Cles() {
  static const std::vector<Groupe_Mots_Cles> groupes = {
      {"System Objects", "Objets Système"},
      {"3D Objects", "Objets 3D"},
      {"System", "Système"},
      {"Reference", "Référence"},
      {"Events", "Evénements"},
      {"Mathematics", "Mathématiques"},
      {"System Objects Creation", "Création Objets Système"},
      {"Drawing", "Dessin"},
      {"SPRITE", "SPRITE"},
      {"Structures", "Structures"},
      {"Strings", "Chaines de caractères"},
      {"Files", "Fichiers"},
      {"Binary Files", "Fichiers Binaires"},
      {"Mouse", "Souris"},
      {"Font", "Police"},
      {"Text Files", "Fichiers Texte"},
      {"Messages", "Messages"},
      {"DLL", "DLL"},
      {"Excel", "Excel"},
      {"Directory", "Répertoires"},
      {"Input-Output", "Entrées-Sorties"},
      {"MIDI", "MIDI"},
      {"Directives", "Directives"},
  };
  return groupes;
}

std::string Erreur_Source_Mots_Cles::Texte() const {
  return fichier + ":" + std::to_string(ligne) + ": " + regle;
}

Resultat_Mots_Cles Genere_Base_Mots_Cles(const Fichier_Source_Mots_Cles& noms,
                                         const std::vector<Fichier_Source_Mots_Cles>& parties) {
  // A new generator for each call, so no names, position or errors carry over.
  return Generateur().Lance(noms, parties);
}

Resultat_Mots_Cles Genere_Base_Dossier(const std::string& dossier) {
  namespace fs = std::filesystem;
  Fichier_Source_Mots_Cles noms{(fs::path(dossier) / "noms.txt").string(), {}};
  if (!Lit_Fichier(noms.nom, noms.texte)) {
    Resultat_Mots_Cles r;
    r.erreurs.push_back({noms.nom, 0, "cannot be read"});
    return r;
  }
  std::vector<std::string> chemins;
  std::error_code ec;
  for (const auto& entree : fs::directory_iterator(dossier, ec)) {
    std::string nom = entree.path().filename().string();
    // "part.txt" has exactly 8 characters, so at least one more is required between "part" and
    // ".txt": "part1.txt" is taken.
    if (nom.rfind("part", 0) == 0 && nom.size() > 8 && nom.substr(nom.size() - 4) == ".txt")
      chemins.push_back(entree.path().string());
  }
  // Directory order is unspecified, while records must follow noms.txt across the parts. The sort
  // compares characters, so "part10.txt" comes before "part2.txt"; numbers of equal width avoid
  // that.
  std::sort(chemins.begin(), chemins.end());
  std::vector<Fichier_Source_Mots_Cles> parties;
  for (const std::string& c : chemins) {
    parties.push_back({c, {}});
    // One unreadable part ends the run with that single error, before any source is checked.
    if (!Lit_Fichier(c, parties.back().texte)) {
      Resultat_Mots_Cles r;
      r.erreurs.push_back({c, 0, "cannot be read"});
      return r;
    }
  }
  return Genere_Base_Mots_Cles(noms, parties);
}
