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

namespace {

// The words as README lines: "`A`, `B`, ..." wrapped before 100 columns.
std::string En_Lignes(const std::vector<std::string>& mots) {
  std::string texte, ligne;
  for (size_t i = 0; i < mots.size(); ++i) {
    std::string mot = "`" + mots[i] + "`" + (i + 1 < mots.size() ? "," : "");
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
  if (!fonctions.empty())
    texte += std::string(texte.empty() ? "" : "\n") + "Functions:\n\n" +
             En_Lignes({fonctions.begin(), fonctions.end()});
  return texte;
}

}  // namespace

TEST(Readme, ListsExactlyWhatIsNotAvailable) {
  std::ifstream f(std::string(MERIDOLAN_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(f.good());
  std::stringstream tampon;
  tampon << f.rdbuf();
  const std::string readme = tampon.str();
  const std::string debut = "<!-- unavailable:begin -->\n", fin = "<!-- unavailable:end -->";
  const size_t d = readme.find(debut), e = readme.find(fin);
  ASSERT_NE(d, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  const std::string bloc = readme.substr(d + debut.size(), e - d - debut.size());
  const std::string attendu = Liste_Attendue();
  EXPECT_EQ(bloc, attendu) << "the README block should read:\n" << debut << attendu << fin;
}
