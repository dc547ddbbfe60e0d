#pragma once
// The program block that a built application carries at the end of its file:
//
//   [image ...][Program_Block: N bytes][N: int32 LE][ "3.BE" ]
//
// One record per program line: (L div 256) XOR k, (L mod 256) XOR k, then the
// L bytes of the line each XOR its own key byte. The key bytes are successive
// outputs of Next_Key_Byte, the stream started afresh (Key_State := Key_Seed)
// at the first byte of the block. N and the marker are not scrambled.
//
// The interpreter reads the block at start-up, the builders write it; both use
// the same key stream with the same constants below.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Key stream constants. Key_Modulus_1 is prime and 0 < Key_Addend <
// Key_Modulus_1, so the walk Key_State -> (Key_State + Key_Addend) mod
// Key_Modulus_1 passes through every value 0 .. Key_Modulus_1 - 1 before it
// comes back, whatever the start (see program_block.cpp).
inline constexpr int32_t Key_Seed = 1234567;
inline constexpr int32_t Key_Addend = 7368787;
inline constexpr int32_t Key_Modulus_1 = 16777213;
inline constexpr int32_t Key_Modulus_2 = 256;

// Key stream state, shared by the reader and the writer of this process.
extern int32_t Key_State;
extern uint8_t Key_Byte;

// Advances Key_State and sets Key_Byte to the key of the next byte (never 0).
void Next_Key_Byte();

// The longest line a record can hold.
inline constexpr size_t Longueur_Ligne_Max = 65535;

// Appends to `sortie` the block of `lignes` (Windows-1252 byte strings), then
// N and "3.BE". Refuses a line longer than Longueur_Ligne_Max bytes (or a block
// whose size would not fit N): returns false, leaves `sortie` unchanged and
// puts the index of the refused line (from 0) in *ligne_refusee.
bool Ecrit_Program_Block(const std::vector<std::string>& lignes, std::string& sortie,
                         size_t* ligne_refusee = nullptr);

// Reads the block at the end of a file's bytes. True when the file ends with
// "3.BE" and a well-formed block: `lignes` receives its lines (an empty program
// gives true with no line). A missing marker, an N outside 0 .. E - 8 or a
// record longer than what remains of the block make the block absent: false,
// `lignes` empty. *debut_bloc receives E - 8 - N for a good block, else E (the
// end of the part a resource reader may look at).
bool Lit_Program_Block(std::string_view fichier, std::vector<std::string>& lignes,
                       uint64_t* debut_bloc = nullptr);

// The same for the file at `chemin` (read from its end; only the block is
// loaded). A file that cannot be read has no block (*debut_bloc = 0).
bool Lit_Program_Block_Fichier(const std::string& chemin, std::vector<std::string>& lignes,
                               uint64_t* debut_bloc = nullptr);
// The same for an open file descriptor (left open; read with pread only).
bool Lit_Program_Block_Descripteur(int fd, std::vector<std::string>& lignes,
                                   uint64_t* debut_bloc = nullptr);
