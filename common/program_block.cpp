#include "common/program_block.h"
#include "common/executable_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int32_t Key_State = Key_Seed;
uint8_t Key_Byte = 0;

// Why the repeat loop always ends: Key_State stays in 0 .. M1 - 1 (it starts at
// Key_Seed < M1 and is always the remainder of a non-negative x by M1). M1 is
// prime and 0 < A < M1, so A and M1 are coprime and s -> (s + A) mod M1 is one
// single cycle through all M1 values from any start. That cycle holds the
// value 1, whose byte (1 mod 256) is not 0, so a nonzero byte comes after at
// most M1 steps; in practice after a handful, since the walk moves by A mod 256
// = 83 between consecutive states.
//
// The floating-point form x - Int(x / M1) * M1 is exact, and not only for the
// states that occur: for any 32-bit state, x = state + A is below 2^32 in
// magnitude and exact in a double; a quotient x / M1 that is not a whole
// number lies at least 1/M1 (about 2^-24) from every integer, far more than
// the rounding error of one division (below 2^-45 here), so Int gives the true
// quotient truncated toward zero and the result is the integer remainder with
// the sign of x. The code therefore takes that remainder in integers.
static_assert(Key_Seed > 0 && Key_Addend > 0 && Key_Modulus_1 > 0);
static_assert(Key_Seed < Key_Modulus_1 && Key_Addend < Key_Modulus_1);
static_assert(static_cast<int64_t>(Key_Modulus_1) + Key_Addend < (int64_t{1} << 31));
static_assert(Key_Modulus_2 >= 2 && Key_Modulus_2 <= 256);
static_assert(Key_Addend % Key_Modulus_2 != 0);

namespace {

// One step of the key stream on `etat`: Next_Key_Byte on a local state, which
// a decoding loop keeps in a register. The remainder is taken in integers,
// which gives exactly what the floating-point form gives for every 32-bit
// state (see above), negative ones included.
inline uint8_t Pas_Cle(int32_t& etat) {
  uint8_t octet;
  do {
    if (etat >= 0 && etat < Key_Modulus_1) {
      // The states that occur: x < M1 + A < 2 M1, so one subtraction gives
      // the remainder.
      int32_t x = etat + Key_Addend;
      etat = x >= Key_Modulus_1 ? x - Key_Modulus_1 : x;
    } else {
      etat = static_cast<int32_t>((int64_t{etat} + Key_Addend) % Key_Modulus_1);
    }
    octet = static_cast<uint8_t>(etat % Key_Modulus_2);
  } while (octet == 0);
  return octet;
}

}  // namespace

void Next_Key_Byte() { Key_Byte = Pas_Cle(Key_State); }

bool Ecrit_Program_Block(const std::vector<std::string>& lignes, std::string& sortie,
                         size_t* ligne_refusee) {
  uint64_t n = 0;
  for (size_t i = 0; i < lignes.size(); ++i) {
    n += 2 + lignes[i].size();
    if (lignes[i].size() > Longueur_Ligne_Max || n > uint64_t{std::numeric_limits<int32_t>::max()}) {
      if (ligne_refusee) *ligne_refusee = i;
      return false;
    }
  }
  sortie.reserve(sortie.size() + n + 8);
  Key_State = Key_Seed;
  for (const std::string& ligne : lignes) {
    size_t l = ligne.size();
    Next_Key_Byte();
    sortie.push_back(static_cast<char>(static_cast<uint8_t>((l / 256) ^ Key_Byte)));
    Next_Key_Byte();
    sortie.push_back(static_cast<char>(static_cast<uint8_t>((l % 256) ^ Key_Byte)));
    for (unsigned char c : ligne) {
      Next_Key_Byte();
      sortie.push_back(static_cast<char>(c ^ Key_Byte));
    }
  }
  uint32_t n32 = static_cast<uint32_t>(n);
  for (int i = 0; i < 4; ++i) sortie.push_back(static_cast<char>((n32 >> (8 * i)) & 0xFF));
  sortie += "3.BE";
  return true;
}

namespace {

constexpr char kMarqueur[4] = {'3', '.', 'B', 'E'};

// Checks the 8 bytes that end the file; gives N when they end a possible block
// of a file of `taille` bytes.
bool Fin_Valide(const unsigned char* fin, uint64_t taille, uint32_t& n) {
  if (taille < 8 || std::memcmp(fin + 4, kMarqueur, 4) != 0) return false;
  uint32_t brut = uint32_t{fin[0]} | uint32_t{fin[1]} << 8 | uint32_t{fin[2]} << 16 |
                  uint32_t{fin[3]} << 24;
  int32_t signe = static_cast<int32_t>(brut);
  if (signe < 0 || static_cast<uint64_t>(signe) > taille - 8) return false;
  n = brut;
  return true;
}

// Unscrambles a block of N bytes into its lines as its bytes come, in pieces
// of any size, so that a reader needs no buffer of the block's size. Fails as
// soon as a record claims more than what remains of the block; the lines are
// then cleared.
class Decodeur_Bloc {
 public:
  Decodeur_Bloc(uint64_t n, std::vector<std::string>& lignes) : reste_(n), lignes_(lignes) {
    lignes_.clear();
    Key_State = Key_Seed;
  }

  // Takes the next `taille` bytes of the block (at most what remains of it).
  bool Prend(const char* p, size_t taille) {
    if (echec_) return false;
    int32_t etat = Key_State;
    uint8_t cle = Key_Byte;
    const auto* o = reinterpret_cast<const unsigned char*>(p);
    while (taille > 0) {
      if (manque_ > 0) {
        // Text of the current line.
        size_t k = static_cast<size_t>(std::min<uint64_t>(manque_, taille));
        std::string& ligne = lignes_.back();
        size_t debut = ligne.size();
        ligne.resize(debut + k);
        char* d = ligne.data() + debut;
        for (size_t i = 0; i < k; ++i) {
          cle = Pas_Cle(etat);
          d[i] = static_cast<char>(o[i] ^ cle);
        }
        o += k;
        taille -= k;
        manque_ -= k;
        continue;
      }
      cle = Pas_Cle(etat);
      uint32_t octet = *o++ ^ cle;
      --taille;
      --reste_;
      if (!bas_attendu_) {
        haut_ = octet;
        bas_attendu_ = true;
        continue;
      }
      bas_attendu_ = false;
      uint64_t l = haut_ * 256 + octet;
      if (l > reste_) {
        Echoue();
        break;
      }
      reste_ -= l;
      manque_ = l;
      lignes_.emplace_back();
      lignes_.back().reserve(static_cast<size_t>(l));
    }
    Key_State = etat;
    Key_Byte = cle;
    return !echec_;
  }

  // The whole block was taken and it ends with a record.
  bool Termine() {
    if (!echec_ && (reste_ > 0 || manque_ > 0 || bas_attendu_)) Echoue();
    return !echec_;
  }

 private:
  void Echoue() {
    echec_ = true;
    lignes_.clear();
  }

  uint64_t reste_;        // bytes of the block not yet taken, past the current record
  uint64_t manque_ = 0;   // bytes of the current line still to come
  uint32_t haut_ = 0;     // the length's high byte, once taken
  bool bas_attendu_ = false;
  bool echec_ = false;
  std::vector<std::string>& lignes_;
};

}  // namespace

bool Lit_Program_Block(std::string_view fichier, std::vector<std::string>& lignes,
                       uint64_t* debut_bloc) {
  lignes.clear();
  uint64_t taille = fichier.size();
  if (debut_bloc) *debut_bloc = taille;
  uint32_t n = 0;
  if (taille < 8 ||
      !Fin_Valide(reinterpret_cast<const unsigned char*>(fichier.data()) + taille - 8, taille, n))
    return false;
  uint64_t debut = taille - 8 - n;
  Decodeur_Bloc d(n, lignes);
  if (!d.Prend(fichier.data() + debut, n) || !d.Termine()) return false;
  if (debut_bloc) *debut_bloc = debut;
  return true;
}

bool Lit_Program_Block_Fichier(const std::string& chemin, std::vector<std::string>& lignes,
                               uint64_t* debut_bloc) {
  lignes.clear();
  if (debut_bloc) *debut_bloc = 0;
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = Lit_Program_Block_Descripteur(fd, lignes, debut_bloc);
  ::close(fd);
  return ok;
}

bool Lit_Program_Block_Descripteur(int fd, std::vector<std::string>& lignes,
                                   uint64_t* debut_bloc) {
  lignes.clear();
  if (debut_bloc) *debut_bloc = 0;
  bool ok = false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    uint64_t taille = static_cast<uint64_t>(st.st_size);
    if (debut_bloc) *debut_bloc = taille;
    unsigned char fin[8];
    uint32_t n = 0;
    if (taille >= 8 && Lit_A_Position(fd, reinterpret_cast<char*>(fin), 8, taille - 8) &&
        Fin_Valide(fin, taille, n)) {
      // The block is read in pieces and decoded as it comes: a forged N
      // costs no buffer of its size, and a bad record stops the reading.
      uint64_t debut = taille - 8 - n;
      Decodeur_Bloc d(n, lignes);
      constexpr size_t kMorceau = size_t{1} << 20;
      std::unique_ptr<char[]> morceau(new char[std::min<uint64_t>(n, kMorceau) + 1]);
      uint64_t lu = 0;
      bool bon = true;
      while (bon && lu < n) {
        size_t k = static_cast<size_t>(std::min<uint64_t>(n - lu, kMorceau));
        bon = Lit_A_Position(fd, morceau.get(), k, debut + lu) && d.Prend(morceau.get(), k);
        lu += k;
      }
      if (bon && d.Termine()) {
        ok = true;
        if (debut_bloc) *debut_bloc = debut;
      } else {
        lignes.clear();
      }
    }
  }
  return ok;
}
