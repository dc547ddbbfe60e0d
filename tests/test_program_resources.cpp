// The running program's resources and the loaders' rule: the resource first,
// then the file on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/resources.h"
#include "harness.h"
#include "interpreter/core/ressources_programme.h"
#include "platform/paths.h"

namespace {

// Checks that data stored by name and type in an executable is found at run time, and that loaders
// prefer it to a disk file. The fixture builds a small fake executable in a temporary folder,
// gives it two resources and a program block, and names it as the place to look. That name is
// shared by the whole process, so it is set again before a test and put back to "" afterwards.
class RessourcesProgramme : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier_ = Dossier_Temporaire();
    exe_ = dossier_ + "/app";
    std::string e = "\x7f" "ELF image";
    Ajoute_Ressource(e, "NOTES.TXT", "RCDATA", "from the resource\r\n");
    Ajoute_Ressource(e, "TITLE.BMP", "BITMAP", "BM");
    // The program block goes on behind the resources, so the lookups run on a file that ends in a
    // program block.
    ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1"}, e));
    ASSERT_TRUE(Ecrit_Executable(exe_, e));
    Fixe_Executable_Ressources(exe_);
  }
  void TearDown() override { Fixe_Executable_Ressources(""); }

  std::string dossier_, exe_;
};

}  // namespace

TEST_F(RessourcesProgramme, FindsResourcesByUpperCasedNameAndType) {
  std::string octets;
  EXPECT_TRUE(Lit_Ressource_Programme("notes.txt", kRessource_Texte, octets));
  EXPECT_EQ(octets, "from the resource\r\n");
  EXPECT_TRUE(Lit_Ressource_Programme("Title.Bmp", "bitmap", octets));
  EXPECT_EQ(octets, "BM");
  // Name and type must both match: TITLE.BMP exists, but as a BITMAP.
  EXPECT_FALSE(Lit_Ressource_Programme("TITLE.BMP", kRessource_Jpeg, octets));
  EXPECT_FALSE(Lit_Ressource_Programme("other.txt", kRessource_Texte, octets));
  // A failed lookup empties the output; the "BM" read before does not stay in it.
  EXPECT_EQ(octets, "");
}

TEST_F(RessourcesProgramme, TableIsReadOnceUntilTheExecutableIsNamedAgain) {
  std::string octets;
  ASSERT_TRUE(Lit_Ressource_Programme("NOTES.TXT", kRessource_Texte, octets));
  // A new file put in place: the table and data read are still those of the
  // file first opened.
  std::string e = "\x7f" "ELF other";
  // This file has no TITLE.BMP, so the last check of the test fails if the old table is merged
  // with the new one instead of replaced.
  Ajoute_Ressource(e, "NOTES.TXT", "RCDATA", "new");
  ASSERT_TRUE(Ecrit_Executable(exe_, e));
  EXPECT_TRUE(Lit_Ressource_Programme("NOTES.TXT", kRessource_Texte, octets));
  EXPECT_EQ(octets, "from the resource\r\n");
  // Naming the same path again is enough to have the table read afresh.
  Fixe_Executable_Ressources(exe_);
  EXPECT_TRUE(Lit_Ressource_Programme("NOTES.TXT", kRessource_Texte, octets));
  EXPECT_EQ(octets, "new");
  EXPECT_FALSE(Lit_Ressource_Programme("TITLE.BMP", kRessource_Bitmap, octets));
}

TEST_F(RessourcesProgramme, ResourceFirstThenTheDisk) {
  // The content differs from the resource's, which tells the two sources apart. The file name is
  // in lower case while NOTES.TXT is asked for below, so the disk lookup must ignore case.
  Ecrit_Fichier_Test(dossier_ + "/notes.txt", "from the disk");
  Ecrit_Fichier_Test(dossier_ + "/disk.txt", "only on disk");
  const std::string nom = Chemin_Programme(dossier_);  // "C:\...\folder"
  std::string octets;
  EXPECT_TRUE(Resource("notes.txt", kRessource_Texte, octets));
  EXPECT_EQ(octets, "from the resource\r\n");
  // A name with a folder is not the resource's name: the disk file is read.
  EXPECT_TRUE(Resource(nom + "\\NOTES.TXT", kRessource_Texte, octets));
  EXPECT_EQ(octets, "from the disk");
  EXPECT_TRUE(Resource(nom + "\\disk.txt", kRessource_Texte, octets));
  EXPECT_EQ(octets, "only on disk");
  EXPECT_FALSE(Resource(nom + "\\none.txt", kRessource_Texte, octets));
  EXPECT_FALSE(Resource(nom, kRessource_Texte, octets));  // a folder
  EXPECT_EQ(octets, "");
}

TEST_F(RessourcesProgramme, AnExecutableWithoutTableHasNoResource) {
  // Three ways to have no table: an executable without one, a path that does not exist, and a
  // folder.
  for (const std::string& chemin : {std::string(), dossier_ + "/none", dossier_}) {
    Fixe_Executable_Ressources(chemin);  // "" is the test program itself
    std::string octets;
    EXPECT_FALSE(Lit_Ressource_Programme("NOTES.TXT", kRessource_Texte, octets)) << chemin;
  }
}
