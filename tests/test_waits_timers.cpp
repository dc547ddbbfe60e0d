// Waits and timers: WAIT and PAUSE values and what each lets run, a close
// inside a WAIT, and the timer statements.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <string>
#include <vector>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/core/variables.h"
#include "tests/harness.h"

namespace {

const auto E = Boite_Erreur;
const auto D = Boite_Erreur_Detail;  // an error whose text ends with the evaluator's detail

QTimer* Minuterie(int32_t n) {
  return qobject_cast<QTimer*>(Instances_Objets[static_cast<size_t>(kTIMER)][static_cast<size_t>(n)]);
}

int64_t Duree_Ms(const std::string& programme, Execution* r = nullptr) {
  QElapsedTimer t;
  t.start();
  Execution e = Lance(programme);
  if (r != nullptr) *r = e;
  return t.elapsed();
}

}  // namespace

TEST(Attentes, ValuesAreSinglesTruncatedWithinOneTo30000) {
  Verifie_Boites({
      {"WAIT 0.9", E(57, 1)},
      {"PAUSE 0.9", E(57, 1)},
      {"WAIT 0", E(57, 1)},
      {"WAIT -1", E(57, 1)},
      {"PAUSE 30001", E(57, 1)},
      {"WAIT 30001", E(57, 1)},
      {"WAIT 1000000 * 1000000", E(57, 1)},
      {"WAIT 2 *", D(29)},
      {"PAUSE 1 +", D(29)},
      {"WAIT 1.9", ""},
      {"PAUSE 1.9", ""},
  });
}

TEST(Attentes, WaitAndPauseLastTheirTime) {
  for (const char* p : {"WAIT 120", "PAUSE 120"}) {
    Execution r;
    const int64_t ms = Duree_Ms(p, &r);
    EXPECT_EQ(r.Boite(), "") << p;
    EXPECT_GE(ms, 115) << p;
    EXPECT_LT(ms, 2000) << p;
  }
}

// A timer's events run inside PAUSE, not inside WAIT (they wait until it ends).
TEST(Attentes, TimerEventsRunInPauseNotInWait) {
  Execution r = Lance(
      "DIM N, A, B\nLABEL T\nTIMER 1\nON_TIMER 1, T\nTIMER_INTERVAL 1, 10\n"
      "WAIT 200\nA = N\nPAUSE 200\nB = N\nTIMER_OFF 1\nEND\nT:\nN = N + 1\nRETURN\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_LE(Valeur_Reelle("A"), 1);
  EXPECT_GE(Valeur_Reelle("B") - Valeur_Reelle("A"), 3);
}

// A close request is served inside the longest WAIT: the wait ends at once.
TEST(Attentes, CloseEndsALongWait) {
  for (const char* p : {"WAIT 30000", "WAIT 30000.5"}) {
    QTimer::singleShot(150, [] { Form1->close(); });
    Execution r;
    const int64_t ms = Duree_Ms(p, &r);
    EXPECT_TRUE(r.terminaison) << p;
    EXPECT_LT(ms, 1000) << p;
    Form1->show();
  }
}

TEST(Minuteries, ErrorsInTheirOrder) {
  Verifie_Boites({
      {"TIMER_ON 5", E(51, 1)},
      {"TIMER_OFF -1", E(47, 1)},
      {"TIMER_ON 1 +", D(46)},
      {"BUTTON 1\nTIMER_ON 1", E(50, 2)},
      {"BUTTON 1\nTIMER_OFF 1", E(50, 2)},
      {"TIMER 1\nTIMER_INTERVAL 1, 0", E(79, 2)},
      {"TIMER 1\nTIMER_INTERVAL 1, -0.5", E(79, 2)},
      {"TIMER 1\nTIMER_INTERVAL 1, 1 +", D(29)},
      {"TIMER_INTERVAL 1 +, 5", D(46)},
      // The number's range comes before the interval, the interval before existence.
      {"TIMER_INTERVAL -1, 1 +", E(47, 1)},
      {"TIMER_INTERVAL 3, 0", E(79, 1)},
      {"TIMER_INTERVAL 3, 10", E(51, 1)},
      {"BUTTON 1\nTIMER_INTERVAL 1, 10", E(50, 2)},
      {"TIMER 1\nTIMER_INTERVAL 1, 0.2", ""},
  });
}

TEST(Minuteries, OnOffIntervalAndOffAll) {
  Execution r = Lance("TIMER 1\nTIMER_OFF 1\nTIMER 3\nTIMER_INTERVAL 3, 250.4\nEND\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_FALSE(Minuterie(1)->isActive());
  EXPECT_TRUE(Minuterie(3)->isActive());
  EXPECT_EQ(Minuterie(3)->interval(), 250);

  r = Lance("TIMER 1\nTIMER_OFF 1\nTIMER_ON 1\nEND\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_TRUE(Minuterie(1)->isActive());

  // Numbers beyond the count of objects are stopped too.
  r = Lance("TIMER 2\nTIMER 40\nBUTTON 7\nTIMER_OFF_ALL\nEND\n");
  ASSERT_EQ(r.Boite(), "");
  EXPECT_FALSE(Minuterie(2)->isActive());
  EXPECT_FALSE(Minuterie(40)->isActive());
}
