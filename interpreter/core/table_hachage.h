#pragma once
// A hash table from texts to values for the interpreter's hot lookups (the
// variable names, the lexed expressions): open addressing in a power-of-two
// array, a hash made for short texts, looked up by string_view.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A hash of a short text, 8 bytes at a time.
inline uint64_t Hache_Texte(std::string_view s) {
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xC2B2AE3D27D4EB4Full);
  while (n >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    uint64_t w = 0;
    if (s.size() >= 8) {
      std::memcpy(&w, p + n - 8, 8);  // the last 8 bytes, overlapping the ones before
    } else {
      for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
  }
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

// Equality of two texts of the same length (short ones in practice).
inline bool Memes_Octets(const char* a, const char* b, size_t n) {
  while (n >= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
    a += 8;
    b += 8;
    n -= 8;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

template <class V>
class Table_Textes {
 public:
  Table_Textes() { Cases.resize(16); }

  V* Cherche(std::string_view cle) {
    if (Nombre == 0) return nullptr;
    const uint64_t h = Hache_Texte(cle);
    const size_t masque = Cases.size() - 1;
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
      Case& c = Cases[i];
      if (c.Etat == kVide) return nullptr;
      if (c.Hache == h && c.Etat == kPleine && c.Cle.size() == cle.size() &&
          Memes_Octets(c.Cle.data(), cle.data(), cle.size()))
        return &c.Valeur;
    }
  }

  // The value of cle, made from v when cle is new; second: it was new.
  std::pair<V*, bool> Insere(std::string_view cle, V v) {
    if ((Nombre + Supprimees + 1) * 2 > Cases.size()) Agrandit();
    const uint64_t h = Hache_Texte(cle);
    const size_t masque = Cases.size() - 1;
    size_t libre = SIZE_MAX;
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
      Case& c = Cases[i];
      if (c.Etat == kVide) {
        if (libre == SIZE_MAX) libre = i;
        break;
      }
      if (c.Etat == kSupprimee) {
        if (libre == SIZE_MAX) libre = i;
        continue;
      }
      if (c.Hache == h && c.Cle == cle) return {&c.Valeur, false};
    }
    Case& c = Cases[libre];
    if (c.Etat == kSupprimee) --Supprimees;
    c.Etat = kPleine;
    c.Hache = h;
    c.Cle.assign(cle);
    c.Valeur = std::move(v);
    ++Nombre;
    return {&c.Valeur, true};
  }

  bool Efface(std::string_view cle) {
    if (Nombre == 0) return false;
    const uint64_t h = Hache_Texte(cle);
    const size_t masque = Cases.size() - 1;
    for (size_t i = static_cast<size_t>(h) & masque;; i = (i + 1) & masque) {
      Case& c = Cases[i];
      if (c.Etat == kVide) return false;
      if (c.Etat == kPleine && c.Hache == h && c.Cle == cle) {
        c.Etat = kSupprimee;
        c.Cle.clear();
        c.Valeur = V{};
        --Nombre;
        ++Supprimees;
        return true;
      }
    }
  }

  void Vide() {
    if (Nombre == 0 && Supprimees == 0) return;
    Cases.clear();
    Cases.resize(16);
    Nombre = Supprimees = 0;
  }

  size_t Taille() const { return Nombre; }

 private:
  enum : uint8_t { kVide = 0, kPleine = 1, kSupprimee = 2 };
  struct Case {
    uint64_t Hache = 0;
    uint8_t Etat = kVide;
    std::string Cle;
    V Valeur{};
  };

  void Agrandit() {
    std::vector<Case> anciennes;
    anciennes.swap(Cases);
    size_t taille = 16;
    while (taille < (Nombre + 1) * 4) taille *= 2;
    Cases.resize(taille);
    Supprimees = 0;
    const size_t masque = taille - 1;
    for (Case& a : anciennes) {
      if (a.Etat != kPleine) continue;
      size_t i = static_cast<size_t>(a.Hache) & masque;
      while (Cases[i].Etat != kVide) i = (i + 1) & masque;
      Cases[i] = std::move(a);
    }
  }

  std::vector<Case> Cases;
  size_t Nombre = 0, Supprimees = 0;
};
