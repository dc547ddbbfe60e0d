// The parallel port. Keywords: PARALLEL_ON, PARALLEL_OUT, PARALLEL_OFF.
// The ports are those the kernel's ppdev driver lets the program claim; a
// port number names a register of a claimed port by its base address.
#include "common/number_format.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/port_parallele.h"

namespace {

constexpr int64_t kPort_Maximum = 1000;

void Bloc_PARALLEL_ON() {
  if (Port_Parallele_Ouvert == 1) { Erreur_Execution(115); return; }
  if (Port_Parallele().Ouvre() == 0) { Erreur_Execution(116); return; }
  Port_Parallele_Ouvert = 1;
}

void Bloc_PARALLEL_OUT() {
  TForm1& f = *Form1;
  if (Port_Parallele_Ouvert == 0) { Erreur_Execution(118); return; }
  bool faute;
  const double p = Numerique(f.Parametre1, faute);
  if (faute) { Erreur_Execution(29); return; }
  const double v = Numerique(f.Parametre2, faute);
  if (faute) { Erreur_Execution(29); return; }
  const int64_t port = Arrondi(p), valeur = Arrondi(v);
  if (port < 0 || port > kPort_Maximum) { Erreur_Execution(120); return; }
  if (valeur < 0 || valeur > 255) { Erreur_Execution(75); return; }
  if (!Port_Parallele().Ecrit(static_cast<int32_t>(port), static_cast<uint8_t>(valeur)))
    Erreur_Execution(120);  // no register of a claimed port
}

void Bloc_PARALLEL_OFF() {
  if (Port_Parallele_Ouvert == 0) { Erreur_Execution(119); return; }
  Ferme_Port_Parallele();
}

}  // namespace

void Enregistre_Blocs_Port_Parallele() {
  Enregistre_Bloc(11024, Bloc_PARALLEL_ON);
  Enregistre_Bloc(12018, Bloc_PARALLEL_OUT);
  Enregistre_Bloc(12019, Bloc_PARALLEL_OFF);
}
