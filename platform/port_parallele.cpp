// Parallel ports through ppdev.
#include "platform/port_parallele.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>

namespace {
// Ports 0 to 15 are looked for; more is unheard of.
constexpr int kMax_Ports = 16;

// Built on first use, so it does not depend on the order of static initialisation; it holds null
// until Port_Parallele or Installe_Port_Parallele fills it.
std::unique_ptr<Couche_Port_Parallele>& Couche() {
  static std::unique_ptr<Couche_Port_Parallele> c;
  return c;
}

// The first number of /proc/sys/dev/parport/parportN/base-addr; -1 when unknown.
int32_t Adresse_De_Base(int n) {
  std::ifstream f("/proc/sys/dev/parport/parport" + std::to_string(n) + "/base-addr");
  long base = -1;
  // A missing or unreadable file fails the extraction and ends here too. The upper bound keeps the
  // cast to int32_t exact.
  if (!(f >> base) || base < 0 || base > 0x7FFFFFFF) return -1;
  return static_cast<int32_t>(base);
}
}  // namespace

Couche_Port_Parallele::~Couche_Port_Parallele() = default;

int Couche_Port_Parallele::Ouvre() {
  // Ports still held from an earlier opening are given back first, so that they can be claimed
  // again.
  Ferme();
  ports_ = Reclame_Peripheriques();
  return static_cast<int>(ports_.size());
}

void Couche_Port_Parallele::Ferme() {
  for (const Peripherique& p : ports_) Libere_Peripherique(p);
  ports_.clear();
}

const Couche_Port_Parallele::Peripherique* Couche_Port_Parallele::Cherche(int32_t port, int& registre) const {
  for (const Peripherique& p : ports_) {
    // The subtraction is done in 64 bits so that an extreme port number cannot overflow. With a
    // base of 0x378, port 0x379 gives 1, the status register; 0 is data and 2 is control.
    const int64_t d = static_cast<int64_t>(port) - p.Base;
    if (d >= 0 && d <= 2) {
      registre = static_cast<int>(d);
      return &p;
    }
  }
  return nullptr;
}

bool Couche_Port_Parallele::Ecrit(int32_t port, uint8_t valeur) {
  int registre = 0;
  const Peripherique* p = Cherche(port, registre);
  if (p == nullptr) return false;
  // Still answers true, because the address does belong to a claimed port; false is kept for
  // addresses that none covers.
  if (registre == 1) return true;  // the status register is read-only
  Ecrit_Registre(*p, registre, valeur);
  return true;
}

bool Couche_Port_Parallele::Lit(int32_t port, int32_t& valeur) {
  int registre = 0;
  const Peripherique* p = Cherche(port, registre);
  // valeur is left untouched when no claimed port covers the address.
  if (p == nullptr) return false;
  uint8_t octet = 0;
  Lit_Registre(*p, registre, octet);
  valeur = octet;
  return true;
}

std::vector<Couche_Port_Parallele::Peripherique> Couche_Port_Parallele::Reclame_Peripheriques() {
  std::vector<Peripherique> r;
  for (int n = 0; n < kMax_Ports; ++n) {
    const int32_t base = Adresse_De_Base(n);
    // A port without a known base address is skipped, since Cherche could not match it to a port
    // number.
    if (base < 0) continue;
    const std::string nom = "/dev/parport" + std::to_string(n);
    const int fd = ::open(nom.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    // ppdev requires the claim before it accepts register requests. A port that cannot be claimed
    // is closed and left out of the list.
    if (::ioctl(fd, PPCLAIM) != 0) {
      ::close(fd);
      continue;
    }
    // The descriptor now belongs to the list, until Libere_Peripherique releases and closes it.
    r.push_back({fd, base});
  }
  return r;
}

void Couche_Port_Parallele::Libere_Peripherique(const Peripherique& p) {
  ::ioctl(p.Descripteur, PPRELEASE);
  ::close(p.Descripteur);
}

bool Couche_Port_Parallele::Ecrit_Registre(const Peripherique& p, int registre, uint8_t valeur) {
  unsigned char v = valeur;
  // Anything but 0 goes to the control register; Ecrit has already set aside register 1.
  return ::ioctl(p.Descripteur, registre == 0 ? PPWDATA : PPWCONTROL, &v) == 0;
}

bool Couche_Port_Parallele::Lit_Registre(const Peripherique& p, int registre, uint8_t& valeur) {
  unsigned char v = 0;
  // Here all three registers are readable: 0 data, 1 status, 2 control.
  const unsigned long requete = registre == 0 ? PPRDATA : registre == 1 ? PPRSTATUS : PPRCONTROL;
  const bool ok = ::ioctl(p.Descripteur, requete, &v) == 0;
  valeur = v;
  return ok;
}

// Creates the real layer when none is installed, including after Installe_Port_Parallele was given
// null. The reference is valid only until the next installation.
Couche_Port_Parallele& Port_Parallele() {
  auto& c = Couche();
  if (!c) c = std::make_unique<Couche_Port_Parallele>();
  return *c;
}

void Installe_Port_Parallele(std::unique_ptr<Couche_Port_Parallele> couche) {
  // The outgoing layer gives up its ports before the assignment destroys it, as its destructor
  // does not call Ferme.
  if (Couche()) Couche()->Ferme();
  Couche() = std::move(couche);
}
