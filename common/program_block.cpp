#include "common/program_block.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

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
// The floating-point form is exact here: x < M1 + A < 2^31 is exact in a
// double, and the quotient x / M1 lies at least 1/M1 below the next integer,
// far more than the rounding error of one division, so Int gives the true
// integer quotient and the remainder comes out as a whole number.
static_assert(Key_Seed > 0 && Key_Addend > 0 && Key_Modulus_1 > 0);
static_assert(Key_Seed < Key_Modulus_1 && Key_Addend < Key_Modulus_1);
static_assert(static_cast<int64_t>(Key_Modulus_1) + Key_Addend < (int64_t{1} << 31));
static_assert(Key_Modulus_2 >= 2 && Key_Modulus_2 <= 256);
static_assert(Key_Addend % Key_Modulus_2 != 0);

void Next_Key_Byte() {
  do {
    double x = static_cast<double>(Key_State) + Key_Addend;
    double m = Key_Modulus_1;
    Key_State = static_cast<int32_t>(std::llround(x - std::trunc(x / m) * m));
    Key_Byte = static_cast<uint8_t>(Key_State % Key_Modulus_2);
  } while (Key_Byte == 0);
}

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

// Unscrambles the N bytes of a block into its lines; false when a record does
// not fit in what remains of the block.
bool Decode_Bloc(std::string_view bloc, std::vector<std::string>& lignes) {
  lignes.clear();
  Key_State = Key_Seed;
  size_t pos = 0, n = bloc.size();
  while (pos < n) {
    if (n - pos < 2) {
      lignes.clear();
      return false;
    }
    Next_Key_Byte();
    size_t haut = static_cast<unsigned char>(bloc[pos]) ^ Key_Byte;
    Next_Key_Byte();
    size_t bas = static_cast<unsigned char>(bloc[pos + 1]) ^ Key_Byte;
    pos += 2;
    size_t l = haut * 256 + bas;
    if (l > n - pos) {
      lignes.clear();
      return false;
    }
    std::string ligne(bloc.substr(pos, l));
    for (char& c : ligne) {
      Next_Key_Byte();
      c = static_cast<char>(static_cast<unsigned char>(c) ^ Key_Byte);
    }
    lignes.push_back(std::move(ligne));
    pos += l;
  }
  return true;
}

bool Lit_Tout(int fd, char* dest, size_t taille, uint64_t position) {
  while (taille > 0) {
    ssize_t r = ::pread(fd, dest, taille, static_cast<off_t>(position));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    dest += r;
    taille -= static_cast<size_t>(r);
    position += static_cast<uint64_t>(r);
  }
  return true;
}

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
  if (!Decode_Bloc(fichier.substr(debut, n), lignes)) return false;
  if (debut_bloc) *debut_bloc = debut;
  return true;
}

bool Lit_Program_Block_Fichier(const std::string& chemin, std::vector<std::string>& lignes,
                               uint64_t* debut_bloc) {
  lignes.clear();
  if (debut_bloc) *debut_bloc = 0;
  int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    uint64_t taille = static_cast<uint64_t>(st.st_size);
    if (debut_bloc) *debut_bloc = taille;
    unsigned char fin[8];
    uint32_t n = 0;
    if (taille >= 8 && Lit_Tout(fd, reinterpret_cast<char*>(fin), 8, taille - 8) &&
        Fin_Valide(fin, taille, n)) {
      uint64_t debut = taille - 8 - n;
      std::string bloc(n, '\0');
      if (Lit_Tout(fd, bloc.data(), n, debut) && Decode_Bloc(bloc, lignes)) {
        ok = true;
        if (debut_bloc) *debut_bloc = debut;
      }
    }
  }
  ::close(fd);
  return ok;
}
