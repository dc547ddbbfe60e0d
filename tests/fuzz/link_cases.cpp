/*
 * Builds random sessions of a peer on the editor link and converts them to a saved form and to
 * readable text. Genere_Scenario_Lien picks a connection at each step, takes one frame from
 * Trame_Au_Hasard and turns it into write actions, whole or in pieces, with closes, reads and
 * pauses around them. Choices are drawn from the Aleatoire passed in, so adding, removing or
 * reordering a draw changes the scenarios that follow from a seed. Serialise and Deserialise must
 * agree on one byte layout, and Decrit depends on the header offsets that Encode_Trame produces.
 */
#include "tests/fuzz/link_cases.h"

#include <cstdio>

#include "common/link.h"
#include "common/string_list.h"
#include "tests/fuzz/generator.h"

namespace fuzz {
namespace {

// Lowest byte first, whatever the host's byte order: 41 gives 29 00 00 00 in hex.
void Ecrit_U32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Inverse of Ecrit_U32, starting from the top byte. The caller must have checked that p + 4 does
// not pass the end. Without the unsigned char cast, a byte such as 0xFF could be sign-extended and
// overwrite the higher bits.
uint32_t Lit_U32(const std::string& s, size_t p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[p + static_cast<size_t>(i)]);
  return v;
}

// Half the draws come from the table of boundary values, since a uniform 32-bit draw would almost
// never hit them.
uint32_t Nombre_32(Aleatoire& r) {
  static const uint32_t kRemarquables[] = {0, 1, 2, 40, 41, 255, 256, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  return r.Chance(1, 2) ? r.Parmi(kRemarquables) : static_cast<uint32_t>(r.Suivant());
}

std::string Programme_Trame(Aleatoire& r) {
  std::string texte = r.Chance(3, 4) ? Genere_Programme_Lien(r) : Genere_Programme(r);
  // The editor sends its lines with CR LF after each.
  return Trame_Programme(Decoupe_Lignes(texte)).octets;
}

// One frame, valid or not.
std::string Trame_Au_Hasard(Aleatoire& r, bool& fermer_apres) {
  // Set to true only by the cases that send less than a frame promises, so that the caller closes
  // the connection instead of leaving the frame pending.
  fermer_apres = false;
  switch (r.Sous(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return Encode_Trame(Trame_Copydata, Nombre_32(r), Dwdata_Programme, Programme_Trame(r));
    case 5:
    case 6:
    case 7: return Encode_Trame(Trame_User, Nombre_32(r), Nombre_32(r), r.Chance(1, 5) ? "junk" : "");
    case 8: return Encode_Trame(Trame_Close, 0, 0, "");
    case 9: return Encode_Trame(Trame_Top, Nombre_32(r), Nombre_32(r), "");
    case 10: {
      std::string nom(static_cast<size_t>(r.Taille(400)), static_cast<char>('a' + r.Sous(26)));
      return Encode_Trame(Trame_Rapport, 0, 0, "2/(32) " + nom);
    }
    case 11: {
      // A program under another dwData, or with garbage lines.
      std::string octets;
      const size_t n = r.Taille(3000);
      for (size_t i = 0; i < n; ++i) octets.push_back(static_cast<char>(r.Sous(256)));
      return Encode_Trame(Trame_Copydata, 0, r.Chance(1, 2) ? Dwdata_Programme : Nombre_32(r), octets);
    }
    case 12:
      // Kind is 0 or at least 6, so 1 to 5 never come from this case.
      return Encode_Trame(static_cast<uint8_t>(r.Chance(1, 3) ? 0 : r.Entre(6, 255)), Nombre_32(r),
                          Nombre_32(r), "x");
    case 13: {  // bad magic
      std::string t = Encode_Trame(Trame_User, 1, 2, "");
      // The XOR value is never 0, so one of the four magic bytes is sure to change.
      t[static_cast<size_t>(r.Sous(4))] ^= static_cast<char>(1 + r.Sous(255));
      return t;
    }
    case 14: {  // a header cut short, then the connection goes
      std::string t = Encode_Trame(Trame_User, 1, 2, "");
      // Keeps 0 to 16 of the 17 header bytes, so at least one is missing and the result may be
      // empty.
      t.resize(static_cast<size_t>(r.Sous(t.size())));
      fermer_apres = true;
      return t;
    }
    case 15:  // a body longer than any accepted
      return Encode_Trame(Trame_Copydata, 0, Dwdata_Programme, "",
                          Longueur_Trame_Max + 1 + static_cast<uint32_t>(r.Sous(3)));
    case 16: {  // a body announced longer than what comes
      fermer_apres = true;
      // The body sent is 8 bytes, so a minimum of 9 leaves at least one byte owed.
      return Encode_Trame(Trame_Copydata, 0, Dwdata_Programme, "DIM A%\r\n",
                          static_cast<uint32_t>(r.Entre(9, 1 << 20)));
    }
    case 17: {  // a program of a few megabytes
      std::string ligne = "REM " + std::string(static_cast<size_t>(r.Entre(100, 5000)), 'r') + "\r\n";
      // The loop condition draws its target again before each line, so the number of draws depends
      // on the line length. It ends at the latest once corps reaches the largest target.
      std::string corps;
      while (corps.size() < static_cast<size_t>(r.Entre(1, 3)) << 20) corps += ligne;
      corps += "PRINT 1\r\nEND\r\n";
      return Encode_Trame(Trame_Copydata, 0, Dwdata_Programme, corps);
    }
    case 18: {  // garbage
      std::string g;
      const size_t n = r.Taille(200) + 1;
      for (size_t i = 0; i < n; ++i) g.push_back(static_cast<char>(r.Sous(256)));
      return g;
    }
    default: {  // several frames in one write
      std::string t;
      const int n = static_cast<int>(r.Entre(2, 6));
      for (int i = 0; i < n; ++i) t += Encode_Trame(Trame_User, Nombre_32(r), Nombre_32(r), "");
      return t;
    }
  }
}

}  // namespace

// The header takes 17 bytes: magic at 0, kind at 4, wparam at 5, dwdata at 9, length at 13, body
// from 17. longueur is written as given, without comparison to octets, which is how the malformed
// cases announce a false length.
std::string Encode_Trame(uint8_t kind, uint32_t wparam, uint32_t dwdata, const std::string& octets,
                         uint32_t longueur) {
  std::string s = "MLK1";
  s.push_back(static_cast<char>(kind));
  Ecrit_U32(s, wparam);
  Ecrit_U32(s, dwdata);
  Ecrit_U32(s, longueur);
  return s + octets;
}

std::string Encode_Trame(uint8_t kind, uint32_t wparam, uint32_t dwdata, const std::string& octets) {
  return Encode_Trame(kind, wparam, dwdata, octets, static_cast<uint32_t>(octets.size()));
}

Scenario_Lien Genere_Scenario_Lien(Aleatoire& r) {
  Scenario_Lien s;
  const uint8_t connexions = static_cast<uint8_t>(r.Entre(1, 3));
  // Follows the state the actions will have produced at this point, so a write is always preceded
  // by a Connecte on its connection, again after a Ferme.
  std::vector<bool> ouverte(connexions, false);
  auto ajoute = [&s](Op_Lien op, uint8_t c, uint32_t pause, std::string octets = {}) {
    s.actions.push_back({op, c, pause, std::move(octets)});
  };
  const int n = static_cast<int>(r.Entre(1, 12));
  for (int i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(r.Sous(connexions));
    if (!ouverte[c]) {
      ajoute(Op_Lien::Connecte, c, 0);
      ouverte[c] = true;
    }
    bool fermer = false;
    std::string t = Trame_Au_Hasard(r, fermer);
    switch (r.Sous(6)) {
      case 0: {  // in pieces, with pauses between them
        size_t p = 0;
        while (p < t.size()) {
          // Pieces run from 1 to 64 bytes and never pass the end of t.
          const size_t k = 1 + static_cast<size_t>(r.Sous(std::min<size_t>(t.size() - p, 64)));
          ajoute(Op_Lien::Ecrit, c, 0, t.substr(p, k));
          if (r.Chance(1, 3)) ajoute(Op_Lien::Pause, c, static_cast<uint32_t>(r.Sous(5)));
          p += k;
          // The count covers the whole scenario, not this frame. A program of several megabytes
          // would otherwise become tens of thousands of small writes.
          if (s.actions.size() > 400) {  // the rest at once
            ajoute(Op_Lien::Ecrit, c, 0, t.substr(p));
            break;
          }
        }
        break;
      }
      default: ajoute(Op_Lien::Ecrit, c, 0, t); break;
    }
    if (fermer || r.Chance(1, 10)) {
      ajoute(Op_Lien::Ferme, c, 0);
      ouverte[c] = false;
    }
    if (r.Chance(1, 2)) ajoute(Op_Lien::Lit, c, 0);
    if (r.Chance(1, 2))
      ajoute(Op_Lien::Pause, c, static_cast<uint32_t>(r.Chance(1, 4) ? r.Entre(20, 200) : r.Sous(10)));
  }
  // Connections still open here get no Ferme action.
  ajoute(Op_Lien::Pause, 0, static_cast<uint32_t>(r.Entre(0, 100)));
  return s;
}

// Each action is 10 fixed bytes (op, connection, pause, length) followed by its octets. No action
// count is stored; the end of the string ends the list.
std::string Serialise(const Scenario_Lien& s) {
  std::string o = kMagie_Scenario;
  for (const Action_Lien& a : s.actions) {
    o.push_back(static_cast<char>(a.op));
    o.push_back(static_cast<char>(a.connexion));
    Ecrit_U32(o, a.pause_ms);
    Ecrit_U32(o, static_cast<uint32_t>(a.octets.size()));
    o += a.octets;
  }
  return o;
}

// On false, s keeps the actions decoded before the damage, so the result must be checked first.
// The magic alone gives an empty scenario and true.
bool Deserialise(const std::string& o, Scenario_Lien& s) {
  s.actions.clear();
  const std::string magie = kMagie_Scenario;
  if (o.compare(0, magie.size(), magie) != 0) return false;
  size_t p = magie.size();
  while (p < o.size()) {
    // p never exceeds o.size(), so this subtraction cannot wrap, whereas adding an untested length
    // to p could on a 32-bit size_t.
    if (o.size() - p < 10) return false;
    Action_Lien a;
    a.op = static_cast<Op_Lien>(o[p]);
    if (a.op < Op_Lien::Connecte || a.op > Op_Lien::Lit) return false;
    a.connexion = static_cast<uint8_t>(o[p + 1]);
    a.pause_ms = Lit_U32(o, p + 2);
    const uint32_t n = Lit_U32(o, p + 6);
    p += 10;
    if (o.size() - p < n) return false;
    a.octets = o.substr(p, n);
    p += n;
    s.actions.push_back(std::move(a));
  }
  return true;
}

std::string Decrit(const Scenario_Lien& s) {
  std::string d;
  char tampon[160];
  for (const Action_Lien& a : s.actions) {
    switch (a.op) {
      case Op_Lien::Connecte:
        std::snprintf(tampon, sizeof tampon, "connect #%u\n", a.connexion);
        d += tampon;
        break;
      case Op_Lien::Ferme:
        std::snprintf(tampon, sizeof tampon, "close #%u\n", a.connexion);
        d += tampon;
        break;
      case Op_Lien::Lit:
        std::snprintf(tampon, sizeof tampon, "read answers #%u\n", a.connexion);
        d += tampon;
        break;
      case Op_Lien::Pause:
        std::snprintf(tampon, sizeof tampon, "pause %u ms\n", a.pause_ms);
        d += tampon;
        break;
      case Op_Lien::Ecrit: {
        const std::string& t = a.octets;
        std::snprintf(tampon, sizeof tampon, "write #%u, %zu bytes", a.connexion, t.size());
        d += tampon;
        // Needs the full 17-byte header, because Lit_U32 does not check bounds. When a frame was
        // written in pieces, those that are short or lack the magic fall to the hex dump.
        if (t.size() >= 17 && t.compare(0, 4, "MLK1") == 0) {
          std::snprintf(tampon, sizeof tampon, ": frame kind %u wParam %u dwData %u length %u",
                        static_cast<unsigned char>(t[4]), Lit_U32(t, 5), Lit_U32(t, 9), Lit_U32(t, 13));
          d += tampon;
          if (t[4] == 1 && t.size() > 17) {
            std::string corps = t.substr(17, 2000);
            d += "\n    | ";
            // CR is dropped, LF opens a new margin and other control bytes show as dots. The
            // unsigned cast keeps bytes from 128 up out of the control range.
            for (char c : corps) {
              if (c == '\n')
                d += "\n    | ";
              else if (c != '\r')
                d += (static_cast<unsigned char>(c) < 32 ? '.' : c);
            }
            if (t.size() > 17 + 2000) d += "...";
          }
        } else {
          d += ": ";
          for (size_t i = 0; i < t.size() && i < 48; ++i) {
            std::snprintf(tampon, sizeof tampon, "%02x", static_cast<unsigned char>(t[i]));
            d += tampon;
          }
          if (t.size() > 48) d += "...";
        }
        d += "\n";
        break;
      }
    }
  }
  return d;
}

}  // namespace fuzz
