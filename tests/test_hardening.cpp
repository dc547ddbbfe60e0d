// Programs that once crashed the interpreter or exhausted the machine: each
// must end normally or with its documented box, with bounded memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <fstream>
#include <string>
#include <vector>

#include "interpreter/core/canvas.h"
#include "interpreter/core/unit1.h"
#include "tests/harness.h"

namespace {

// The process's peak resident size in kB, and its reset to the current size.
long Pic_Memoire() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("VmHWM:", 0) == 0) return std::stol(ligne.substr(6));
  return 0;
}

void Remet_Pic() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Paints every visible window as the screen would.
void Peint_Fenetres() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) (void)w->grab();
}

struct Cas_Ressources {
  const char* programme;
  const char* boite;  // "" for none; a trailing '*' is a prefix
};

TEST(Hardening, HugeGeometryEndsNormallyWithBoundedMemory) {
  const std::vector<Cas_Ressources> cas = {
      // A container wider than any paint buffer.
      {"WIDTH 0, 2147483647\nCONTAINER 5\n", ""},
      {"WIDTH 0, 20000000\nCONTAINER_OPTION 5\nWIDTH 5, 20000000\nHEIGHT 5, 20000000\n", ""},
      {"FORM 1\nWIDTH 1, 2147483647\nHEIGHT 1, 2147483647\nCONTAINER 2\nPARENT 2, 1\n"
       "WIDTH 2, 2147483647\nHEIGHT 2, 2147483647\n",
       ""},
      // Windows and their canvases only as large as the desktop.
      {"FORM 1\nWIDTH 1, 2147483647\nHEIGHT 1, 2147483647\nPRINT_TARGET_IS 1\nPRINT \"x\"\n", ""},
      {"HEIGHT 0, 2000000\nPRINT_LOCATE 0, 1999990\nPRINT \"x\"\n", ""},
      // Text far off the canvas.
      {"PRINT_LOCATE 2147483647, 0\nPRINT \"x\"\n", ""},
      {"PRINT_LOCATE 0, 2147483647\nPRINT \"x\"\n", ""},
      {"PRINT_LOCATE -2147483647, -2147483647\nPRINT \"x\"\n", ""},
      {"DIM A\nA = ADR(A)\nPRINT_LOCATE A * 1000, A * 1000\nPRINT \"x\"\n", ""},
      {"TOP 0, -2147483647\nLEFT 0, 2147483647\nBUTTON 2\nLEFT 2, 2147483647\nTOP 2, "
       "2147483647\nWIDTH 2, 2147483647\n",
       ""},
      // A picture's bitmap beyond what can be allocated.
      {"PICTURE 7\nWIDTH 7, 32767\nHEIGHT 7, 32767\n", "Erreur Externe*"},
      {"PICTURE 7\nWIDTH 7, 2147483647\nHEIGHT 7, 2147483647\n", "Erreur Externe*"},
  };
  for (const auto& c : cas) {
    Remet_Pic();
    const long avant = Pic_Memoire();
    Execution r = Lance(c.programme);
    Peint_Fenetres();
    std::string attendu = c.boite, boite = r.Boite();
    if (!attendu.empty() && attendu.back() == '*') {
      attendu.pop_back();
      boite = boite.substr(0, attendu.size());
    }
    EXPECT_EQ(boite, attendu) << c.programme;
    EXPECT_LT(Pic_Memoire() - avant, 400 * 1024) << "kB of peak growth for\n" << c.programme;
  }
}

TEST(Hardening, ProgramsReadBackWhatThePlatformKept) {
  ASSERT_EQ(Lance("WIDTH 0, 2147483647\nHEIGHT 0, -5\nCONTAINER 5\nWIDTH 5, 2147483647\n"
                  "LEFT 5, -2147483647\nTOP 5, 99999\nPICTURE 7\nWIDTH 7, 40000\n"
                  "PRINT WIDTH(0)\nPRINT HEIGHT(0)\nPRINT WIDTH(5)\nPRINT LEFT(5)\nPRINT TOP(5)\n"
                  "PRINT WIDTH(7)\n")
                .sortie,
            std::to_string(Borne_Taille(Form1, 2147483647, 0).width()) +
                "\n0\n32767\n-32768\n32767\n32767\n");
  EXPECT_LE(Form1->width(), 32767);
}

// S$ = S$ + X extends S$ in place: the results, the reads of S$ elsewhere in
// the expression and a fault in the middle of the expression stay as they were.
TEST(Hardening, StringAppendsInPlaceGiveTheSameResults) {
  struct Cas {
    const char* programme;
    const char* sortie;
  };
  const std::vector<Cas> cas = {
      {"DIM I, S$, T$\nFOR I = 1 TO 5\nS$ = S$ + \"ab\"\nNEXT I\nPRINT S$\n"
       "FOR I = 1 TO 3\nS$ = S$ + S$\nNEXT I\nPRINT LEN(S$)\n"
       "S$ = \"x\"\nFOR I = 1 TO 3\nS$ = S$ + \"-\" + S$\nNEXT I\nPRINT S$\n"
       "FOR I = 1 TO 3\nT$ = S$ + \"!\"\nNEXT I\nPRINT S$\nPRINT T$\n"
       "FOR I = 1 TO 3\nS$ = LEN(S$ + \"abc\")\nNEXT I\nPRINT S$\n"
       "S$ = CHR$(34)\nFOR I = 1 TO 3\nS$ = S$ + \"z\" + CHR$(34)\nNEXT I\nPRINT S$\n",
       "ababababab\n80\nx-x-x-x-x-x-x-x\nx-x-x-x-x-x-x-x\nx-x-x-x-x-x-x-x!\n4\nzz\"z\"\n"},
      // The replay gives up at CHR$(300), after S$ was taken: the full
      // algorithm raises with S$ as it was.
      {"DIM I, S$\nLABEL E\nON_ERROR_GOTO E\nS$ = \"k\"\nFOR I = 1 TO 4\n"
       "S$ = S$ + \"a\" + CHR$(I * 100)\nPRINT LEN(S$)\nNEXT I\nE:\nPRINT LEN(S$)\n",
       "3\n5\n5\n"},
      {"DIM I, S$, D(3)\nLABEL E\nON_ERROR_GOTO E\nS$ = \"k\"\nFOR I = 1 TO 5\n"
       "S$ = S$ + \"a\" + STR$(D(I))\nNEXT I\nE:\nPRINT S$\n",
       "ka0a0a0\n"},
  };
  for (const auto& c : cas) {
    Execution r = Lance(c.programme);
    EXPECT_EQ(r.Boite(), "") << c.programme;
    EXPECT_EQ(r.sortie, c.sortie) << c.programme;
  }
}

}  // namespace
