#pragma once
// Link scenarios: what a peer of the editor link writes to the interpreter's
// socket, frame by frame or byte by byte, valid frames ("MLK1", kind, wParam,
// dwData, length, bytes) and malformed ones, over one or more connections.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/rng.h"

namespace fuzz {

enum class Op_Lien : uint8_t {
  Connecte = 1,  // opens connection `connexion` (closing the one it replaces)
  Ecrit = 2,     // writes the bytes on it
  Ferme = 3,     // closes it
  Pause = 4,     // waits `pause_ms`
  Lit = 5,       // reads the answers waiting on it
};

struct Action_Lien {
  Op_Lien op = Op_Lien::Pause;
  uint8_t connexion = 0;
  uint32_t pause_ms = 0;
  std::string octets;
};

struct Scenario_Lien {
  std::vector<Action_Lien> actions;
};

// The frame bytes, as the link encodes them (length taken from octets unless
// longueur is given).
std::string Encode_Trame(uint8_t kind, uint32_t wparam, uint32_t dwdata, const std::string& octets);
std::string Encode_Trame(uint8_t kind, uint32_t wparam, uint32_t dwdata, const std::string& octets,
                         uint32_t longueur);

Scenario_Lien Genere_Scenario_Lien(Aleatoire& r);

// The saved form ("MFZL1\n" then the actions) and back; false on a damaged file.
inline constexpr const char* kMagie_Scenario = "MFZL1\n";
std::string Serialise(const Scenario_Lien& s);
bool Deserialise(const std::string& octets, Scenario_Lien& s);
// A readable account of the actions (frames decoded, programs shown).
std::string Decrit(const Scenario_Lien& s);

}  // namespace fuzz
