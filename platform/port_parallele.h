#pragma once
// Parallel ports through the kernel's ppdev driver: every /dev/parportN that
// can be opened is claimed, and the program's port numbers address the three
// registers of a claimed port by its base address (base: data, base + 1:
// status, base + 2: control). No raw port access is ever made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Couche_Port_Parallele {
 public:
  virtual ~Couche_Port_Parallele();
  // Opens and claims every port it can; the number claimed (0: none, and
  // nothing stays open).
  int Ouvre();
  // Releases and closes every claimed port.
  void Ferme();
  bool Ouvert() const { return !ports_.empty(); }
  // Writes the data or control register that port names (a write to the
  // status register is ignored); false when port is no register of a
  // claimed port.
  bool Ecrit(int32_t port, uint8_t valeur);
  // Reads the register that port names; false as for Ecrit.
  bool Lit(int32_t port, int32_t& valeur);

 protected:
  struct Peripherique {
    int Descripteur = -1;
    int32_t Base = 0;
  };
  // The devices claimed (each opened and claimed), in order.
  virtual std::vector<Peripherique> Reclame_Peripheriques();
  virtual void Libere_Peripherique(const Peripherique& p);
  // Register 0 data, 1 status, 2 control.
  virtual bool Ecrit_Registre(const Peripherique& p, int registre, uint8_t valeur);
  virtual bool Lit_Registre(const Peripherique& p, int registre, uint8_t& valeur);

 private:
  const Peripherique* Cherche(int32_t port, int& registre) const;
  std::vector<Peripherique> ports_;
};

// The layer in use; tests install their own (nullptr: the ppdev layer again).
Couche_Port_Parallele& Port_Parallele();
void Installe_Port_Parallele(std::unique_ptr<Couche_Port_Parallele> couche);
