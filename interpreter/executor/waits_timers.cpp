// Waits and timers.
// Keywords: WAIT, PAUSE, TIMER_ON, TIMER_OFF, TIMER_INTERVAL, TIMER_OFF_ALL.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <QPointer>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "common/number_format.h"
#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/link_interpreteur.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kWait_Max = 30000;

// The program's timers, existing or not (a deleted one has no entry).
std::vector<QTimer*> Minuteries() {
  std::vector<QTimer*> t;
  const auto& table = Instances_Objets[kTIMER];
  for (QObject* o : table)
    if (auto* m = qobject_cast<QTimer*>(o)) t.push_back(m);
  return t;
}

// While it lives only a close request is served: the program's timers tick
// unheard, user input and user events wait until it ends.
class Garde_Fermeture_Seule {
 public:
  Garde_Fermeture_Seule() : ancien_(Fermeture_Seule) {
    for (QTimer* t : Minuteries())
      if (!t->signalsBlocked()) {
        t->blockSignals(true);
        bloquees_.emplace_back(t);
      }
    Fermeture_Seule = true;
  }
  ~Garde_Fermeture_Seule() {
    for (const QPointer<QTimer>& t : bloquees_)
      if (t) t->blockSignals(false);
    Fermeture_Seule = ancien_;
    if (!Fermeture_Seule) Rejoue_Trames_Differees();
  }
  Garde_Fermeture_Seule(const Garde_Fermeture_Seule&) = delete;
  Garde_Fermeture_Seule& operator=(const Garde_Fermeture_Seule&) = delete;

 private:
  bool ancien_;
  std::vector<QPointer<QTimer>> bloquees_;
};

// The value of a WAIT or PAUSE: single precision, truncated toward zero,
// 1 to 30000 (errors 29 and 57).
bool Millisecondes(int32_t& ms) {
  double v;
  if (!Evalue_Argument_Numerique(Form1->Parametre1, v)) return false;
  const float simple = static_cast<float>(v);
  if (!(std::fabs(simple) < 1e9f)) {
    Erreur_Execution(57);
    return false;
  }
  ms = static_cast<int32_t>(std::trunc(simple));
  if (ms < 1 || ms > kWait_Max) {
    Erreur_Execution(57);
    return false;
  }
  return true;
}

void Bloc_WAIT() {
  QCoreApplication::processEvents();
  int32_t ms;
  if (!Millisecondes(ms)) return;
  Attente_Fermeture_Seule(ms, [] { return false; });
}

void Bloc_PAUSE() {
  int32_t ms;
  if (!Millisecondes(ms)) return;
  QElapsedTimer debut;
  debut.start();
  do {
    QCoreApplication::processEvents();
    if (Terminaison_Demandee()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (debut.elapsed() <= ms);
}

// The timer of an object argument: its checks (46, 47, 51) and kind (50).
QTimer* Minuterie_Argument(const std::string& texte) {
  int32_t n;
  if (!Verifie_Objet(texte, n)) return nullptr;
  if (Registre_Objets[static_cast<size_t>(n)].Type_Objet != kTIMER) {
    Erreur_Execution(50);
    return nullptr;
  }
  return qobject_cast<QTimer*>(Registre_Objets[static_cast<size_t>(n)].Instance);
}

void Bloc_TIMER_ON() {
  Erreur_Evaluation = 0;
  if (QTimer* t = Minuterie_Argument(Form1->Parametre1)) t->start();
}

void Bloc_TIMER_OFF() {
  Erreur_Evaluation = 0;
  if (QTimer* t = Minuterie_Argument(Form1->Parametre1)) t->stop();
}

void Bloc_TIMER_INTERVAL() {
  Erreur_Evaluation = 0;
  double numero;
  if (!Evalue_Numero_Objet(Form1->Parametre1, numero)) return;
  double p;
  if (!Evalue_Argument_Numerique(Form1->Parametre2, p)) return;
  if (!(p > 0)) {
    Erreur_Execution(79);
    return;
  }
  int32_t n;
  if (!Objet_Existant(numero, n)) return;
  if (Registre_Objets[static_cast<size_t>(n)].Type_Objet != kTIMER) {
    Erreur_Execution(50);
    return;
  }
  auto* t = qobject_cast<QTimer*>(Registre_Objets[static_cast<size_t>(n)].Instance);
  if (t == nullptr) return;
  // A timer's interval is at most what a 32-bit count of ms holds; below
  // half a millisecond it is the shortest the timer knows.
  const int ms = p >= 2147483647.0 ? 2147483647 : std::max(1, static_cast<int>(Arrondi(p)));
  t->setInterval(ms);
}

void Bloc_TIMER_OFF_ALL() {
  for (int32_t n = 0; n < static_cast<int32_t>(Registre_Objets.size()); ++n) {
    if (Not_Object(n) || Registre_Objets[static_cast<size_t>(n)].Type_Objet != kTIMER) continue;
    if (auto* t = qobject_cast<QTimer*>(Registre_Objets[static_cast<size_t>(n)].Instance)) t->stop();
  }
}

}  // namespace

bool Attente_Fermeture_Seule(int32_t ms, const std::function<bool()>& fin) {
  const Garde_Fermeture_Seule garde;
  TForm1* f = Form1;
  QElapsedTimer debut;
  debut.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Terminaison_Demandee() || Form1 != f || !f->isVisible()) return false;
    if (fin()) return true;
    const int64_t reste = ms - debut.elapsed();
    if (reste <= 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<int64_t>(reste, 10)));
  }
}

void Enregistre_Blocs_Attentes_Minuteries() {
  Enregistre_Blocs_Par_Forme({
      {"WAIT ", Bloc_WAIT},
      {"PAUSE ", Bloc_PAUSE},
      {"TIMER_ON ", Bloc_TIMER_ON},
      {"TIMER_OFF ", Bloc_TIMER_OFF},
      {"TIMER_INTERVAL ", Bloc_TIMER_INTERVAL},
      {"TIMER_OFF_ALL", Bloc_TIMER_OFF_ALL},
  });
}
