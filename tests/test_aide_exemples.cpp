// The program lines that the help documents show in their <pre> blocks: each
// block, read as a program, passes the interpreter's analysis and pre-passes
// with every statement recognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp1252.h"
#include "editor/aide.h"
#include "interpreter/core/dnoyau.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

// The editor's executable whose resources hold the documents (the editor's
// own header cannot be included beside the interpreter's).
void Fixe_Executable_Editeur(const std::string& chemin);

namespace {

// The lines of each <pre> block of an HTML text, its entities decoded.
std::vector<std::vector<std::string>> Blocs_Pre(const std::string& html) {
  std::vector<std::vector<std::string>> r;
  size_t p = 0;
  while ((p = html.find("<pre>", p)) != std::string::npos) {
    const size_t fin = html.find("</pre>", p);
    if (fin == std::string::npos) break;
    std::string t = html.substr(p + 5, fin - p - 5);
    for (const auto& [entite, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
      for (size_t k = 0; (k = t.find(entite, k)) != std::string::npos; k += c.size()) t.replace(k, entite.size(), c);
    std::vector<std::string> lignes;
    std::string l;
    for (char c : t) {
      if (c == '\n') {
        lignes.push_back(l);
        l.clear();
      } else if (c != '\r') {
        l += c;
      }
    }
    if (!l.empty()) lignes.push_back(l);
    r.push_back(lignes);
    p = fin;
  }
  return r;
}

// The analysis of a block, knowing the commands that its COMMAND lines
// declare (they are known only when the program runs).
Analyse_Programme Analyse(const std::vector<std::string>& lignes) {
  std::vector<std::string> commandes;
  for (const std::string& l : lignes) {
    const std::string u = Majuscules(Trim(l));
    const size_t q = u.find('"');
    if (u.rfind("COMMAND ", 0) == 0 && q != std::string::npos && u.find('"', q + 1) != std::string::npos)
      commandes.push_back(u.substr(q + 1, u.find('"', q + 1) - q - 1));
  }
  return Analyse_Sans_Execution(lignes, commandes);
}

// The documents are read from the editor's resources.
class Aide_Exemples_Documents : public ::testing::Test {
 protected:
  void SetUp() override { Fixe_Executable_Editeur(MERIDOLAN_EDITOR_BINARY); }
  void TearDown() override { Fixe_Executable_Editeur("/proc/self/exe"); }
};

}  // namespace

TEST(Aide_Exemples, BlocksAreCutFromTheDocumentWithTheirEntities) {
  const auto blocs = Blocs_Pre("<p>x</p><pre>\r\nIF A &lt;&gt; 1 THEN PRINT \"&amp;\"\r\nEND\r\n</pre><pre>\nBEEP</pre>");
  ASSERT_EQ(blocs.size(), 2u);
  EXPECT_EQ(blocs[0], (std::vector<std::string>{"", "IF A <> 1 THEN PRINT \"&\"", "END"}));
  EXPECT_EQ(blocs[1], (std::vector<std::string>{"", "BEEP"}));
  EXPECT_EQ(Analyse({"DIM A", "PRONT A"}).inconnues, std::vector<std::string>{"PRONT A"});
  // A command that the block declares is known; one it does not declare is not.
  EXPECT_EQ(Analyse({"LIBRARY 1, \"m.dll\"", "COMMAND \"Ring\", \"ring\", 1, \"I\", \"CDECL\"", "RING 3", "RANG 3"}).inconnues,
            std::vector<std::string>{"RANG 3"});
  EXPECT_EQ(Analyse({"FOR I = 1 TO 3", "PRINT I"}).boites, std::vector<std::string>{"(10) More FOR than NEXT"});
}

TEST_F(Aide_Exemples_Documents, EveryProgramOfTheHelpDocumentsPassesTheAnalysis) {
  for (const Modele_Aide& m : kModeles_Aide) {
    for (const std::string nom : {m.document_anglais, m.document_francais}) {
      std::string html;
      ASSERT_TRUE(Lit_Document_Aide(nom, html)) << nom;
      for (const std::vector<std::string>& bloc : Blocs_Pre(html)) {
        const Analyse_Programme a = Analyse(bloc);
        const std::string debut = bloc.size() > 1 ? bloc[1] : std::string();
        EXPECT_TRUE(a.boites.empty()) << nom << " [" << debut << "]: " << (a.boites.empty() ? "" : a.boites[0]);
        for (const std::string& i : a.inconnues) ADD_FAILURE() << nom << " [" << debut << "]: not recognised: " << i;
      }
    }
  }
}
