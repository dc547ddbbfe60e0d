// The README's list of what is not available is exactly the keywords without
// a block and the built-in functions without an implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/core/expression.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// The words as README lines: "`A`, `B`, ..." wrapped before 100 columns.
std::string En_Lignes(const std::vector<std::string>& mots) {
  std::string texte, ligne;
  for (size_t i = 0; i < mots.size(); ++i) {
    std::string mot = "`" + mots[i] + "`" + (i + 1 < mots.size() ? "," : "");
    // The 1 counts the space that joins the word to the line, so a line may reach exactly 100
    // characters: 95 already there and a word of 4, backticks and comma included, still fit; a
    // word of 5 goes to the next line.
    if (!ligne.empty() && ligne.size() + 1 + mot.size() > 100) {
      texte += ligne + "\n";
      ligne.clear();
    }
    ligne += (ligne.empty() ? "" : " ") + mot;
  }
  if (!ligne.empty()) texte += ligne + "\n";
  return texte;
}

std::string Liste_Attendue() {
  // Both sets sort by byte value and drop duplicates, so the README follows that order whatever
  // order the tables have.
  std::set<std::string> instructions;
  for (int i = 0; i < kNombre_Mots_Cles; ++i) {
    const Mot_Cle& m = kMots_Cles[i];
    if (Bloc_Disponible(m.code)) continue;
    std::string nom = m.forme;
    while (!nom.empty() && nom.back() == ' ') nom.pop_back();
    instructions.insert(nom);
  }
  std::set<std::string> fonctions;
  for (std::string_view nom : Noms_Fonctions_Integrees())
    if (!Fonction_Disponible(std::string(nom))) fonctions.insert(std::string(nom));

  std::string texte;
  if (!instructions.empty())
    texte += "Statements:\n\n" + En_Lignes({instructions.begin(), instructions.end()});
  // The separating blank line is written only after a Statements list. With both sets empty the
  // text is empty, and the closing marker must come on the line right after the opening one.
  if (!fonctions.empty())
    texte += std::string(texte.empty() ? "" : "\n") + "Functions:\n\n" +
             En_Lignes({fonctions.begin(), fonctions.end()});
  return texte;
}

}  // namespace

std::string Readme() {
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/README.md");
  // ASSERT_TRUE needs a void function, hence EXPECT_TRUE; a failed open returns an empty text, and
  // the callers' ASSERTs on find then stop the test.
  EXPECT_TRUE(f.good());
  std::stringstream tampon;
  tampon << f.rdbuf();
  return tampon.str();
}

TEST(Readme, ListsExactlyWhatIsNotAvailable) {
  const std::string readme = Readme();
  const std::string debut = "<!-- unavailable:begin -->\n", fin = "<!-- unavailable:end -->";
  const size_t d = readme.find(debut), e = readme.find(fin);
  ASSERT_NE(d, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  const std::string bloc = readme.substr(d + debut.size(), e - d - debut.size());
  const std::string attendu = Liste_Attendue();
  EXPECT_EQ(bloc, attendu) << "the README block should read:\n" << debut << attendu << fin;
}

// The program of the primer runs as the README says.
TEST(Readme, PrimerProgramRuns) {
  const std::string readme = Readme();
  const size_t section = readme.find("## The language in a few minutes");
  ASSERT_NE(section, std::string::npos);
  // The indented lines that follow the heading.
  std::string programme;
  size_t p = readme.find("\n    ", section);
  // p stays on the line break before an indented line, so 5 characters cover that break and the
  // four spaces. The first line without this indent, even a blank one, ends the program.
  while (p != std::string::npos && readme.compare(p, 5, "\n    ") == 0) {
    const size_t fin = readme.find('\n', p + 1);
    programme += readme.substr(p + 5, fin - p - 5) + "\n";
    p = fin;
  }
  ASSERT_FALSE(programme.empty());
  Execution r = Lance(programme);
  EXPECT_EQ(r.Boite(), "");
  EXPECT_EQ(r.sortie, "n = 3\nsum 5\n");
}
