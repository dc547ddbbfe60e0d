#pragma once
// Raw clients of the editor link for its tests: sockets outside the link's
// own sender, to feed a window hand-made bytes and read its answers.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/un.h>

// The socket address of the window of `caption`.
sockaddr_un Adresse_De(const std::string& caption);
// Connects `fd` to the window of `caption`.
bool Relie(int fd, const std::string& caption);
// A new socket connected to the window of `caption`; -1 when none listens.
int Client_Brut(const std::string& caption);
// A frame header: "MLK1", kind, wParam, dwData, length (little-endian).
std::string En_Tete(uint8_t kind, uint32_t w, uint32_t d, uint32_t longueur);
// Sends all of `octets`, pumping events while the receiver's buffer is full;
// false on an error or after 20 seconds.
bool Envoie_Brut(int fd, const std::string& octets);
// Reads what the receiver sends back until it closes (or fails) or `n` bytes
// came, pumping events meanwhile; `ferme` tells whether it closed.
std::string Lit_Brut(int fd, size_t n, bool& ferme);
