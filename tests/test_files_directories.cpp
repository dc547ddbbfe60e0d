// Folders, file copies, moves, renames, deletions and attributes, run as
// programs in a scratch folder that is the current folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/core/variables.h"
#include "platform/attributes.h"
#include "tests/harness.h"

namespace {

// The contents of a file; nullopt when it is not a readable file.
std::optional<std::string> Lit(const std::string& chemin) {
  struct stat s {};
  // Folders are ruled out first, because on Linux a folder can be opened for reading and would
  // then look like an empty file.
  if (::stat(chemin.c_str(), &s) != 0 || S_ISDIR(s.st_mode)) return std::nullopt;
  std::ifstream f(chemin, std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  return t.str();
}

bool Est_Dossier(const std::string& chemin) {
  struct stat s {};
  return ::stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The extended attribute of the attributes, as stored; nullopt when absent.
std::optional<std::string> Attribut_Etendu(const std::string& chemin) {
  char t[64];
  const ssize_t n = ::getxattr(chemin.c_str(), kNom_Attribut_Etendu, t, sizeof t);
  // Absence is not the only failure: a value longer than the 64 bytes of t also gives nullopt. A
  // stored value has no closing zero, so the length n must be used below.
  if (n < 0) return std::nullopt;
  return std::string(t, static_cast<size_t>(n));
}

// The scratch folder's file system takes user extended attributes.
bool Attributs_Etendus_Possibles(const std::string& dossier) {
  // Support depends on the file system, so an attribute is set on a real file there. The probe is
  // removed before returning, which leaves the scratch tree as SetUp made it.
  const std::string f = dossier + "/probe";
  Ecrit_Fichier_Test(f, "");
  const bool ok = ::setxattr(f.c_str(), "user.probe", "1", 1, 0) == 0;
  ::unlink(f.c_str());
  return ok;
}

mode_t Mode(const std::string& chemin) {
  struct stat s {};
  ::stat(chemin.c_str(), &s);
  // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
  // leaves s zeroed, so the result is then 0.
  return s.st_mode & 07777;
}

// A program's name for a Linux path: "C:" and backslashes.
std::string Nom_Windows(const std::string& chemin) {
  std::string r = "C:" + chemin;
  for (char& c : r)
    if (c == '/') c = '\\';
  return r;
}

// The scratch folder, current while the test lasts: a.txt ("A"), b.txt
// ("B"), Sub/inner.txt, and the empty folder Empty.
class FichiersDossiers : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = Dossier_Temporaire();
    Ecrit_Fichier_Test(d_ + "/a.txt", "A");
    Ecrit_Fichier_Test(d_ + "/b.txt", "B");
    ASSERT_EQ(::mkdir((d_ + "/Sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((d_ + "/Empty").c_str(), 0755), 0);
    Ecrit_Fichier_Test(d_ + "/Sub/inner.txt", "I");
    // Made last, once d_ is known and the tree is there; hence a pointer and not a plain member.
    ici_ = std::make_unique<Dossier_Courant>(d_);
  }
  void TearDown() override {
    ici_.reset();
    // Keeps the drive table set by DrivesMapThroughTheTable from reaching a later test, even when
    // that test stops at an ASSERT, since TearDown still runs.
    unsetenv("MERIDOLAN_DRIVES");
  }
  // Skips a test that needs user extended attributes where there are none.
  bool Sans_Attributs_Etendus() const { return !Attributs_Etendus_Possibles(d_); }
  std::string P(const std::string& nom) const { return d_ + "/" + nom; }
  // The scratch tree is as it was set up.
  void Intact() const {
    EXPECT_EQ(Lit(P("a.txt")), "A");
    EXPECT_EQ(Lit(P("b.txt")), "B");
    EXPECT_EQ(Lit(P("Sub/inner.txt")), "I");
    EXPECT_TRUE(Est_Dossier(P("Empty")));
    // The four are a.txt, b.txt, Sub and Empty. Hidden entries count too, so a leftover file with
    // a dotted name is caught.
    EXPECT_EQ(QDir(QString::fromStdString(d_)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 4);
  }
  std::string d_;
  std::unique_ptr<Dossier_Courant> ici_;
};

// The checks at the end hold only if each refused or silent statement changed nothing. Rows with
// two mistakes fix the order: renaming none.txt to b.txt gives 113 for the existing target and not
// 93 for the missing source. Names match in any case, so B.TXT counts as the existing b.txt.
// FILE_MOVE onto an existing file gives no error at all, where FILE_COPY gives 113.
TEST_F(FichiersDossiers, ErrorsInTheirOrderLeaveEverythingAsItWas) {
  Verifie_Boites({
      // The string arguments first, in order.
      {"DIR_MAKE \"x\" +", "(52) Not correct string expression : *"},
      {"FILE_COPY \"a.txt\" +, \"b.txt\"", "(52) Not correct string expression : *"},
      {"FILE_RENAME \"none\", \"b.txt\" +", "(52) Not correct string expression : *"},
      {"FILE_HIDE \"none\" +", "(52) Not correct string expression : *"},
      // Folders.
      {"DIR_MAKE \"Sub\"", "(102) Impossible to create directory*"},
      {"DIR_MAKE \"a.txt\"", "(102) Impossible to create directory*"},
      {"DIR_MAKE \"no\\deep\"", "(102) Impossible to create directory*"},
      {"DIR_MAKE \"Q:\\new\"", "(102) Impossible to create directory*"},
      {"DIR_CHANGE \"none\"", "(161) Unknown directory*"},
      {"DIR_CHANGE \"a.txt\"", "(161) Unknown directory*"},
      {"DIR_REMOVE \"none\"", "(139) Impossible to remove directory (not empty or protected)*"},
      {"RMDIR \"a.txt\"", "(139) Impossible to remove directory (not empty or protected)*"},
      {"RMDIR \"\\\\server\\share\"", "(139) Impossible to remove directory (not empty or protected)*"},
      {"RMDIR \"Sub\"", "Erreur Externe*"},
      // Copies: any failure.
      {"FILE_COPY \"none.txt\", \"new.txt\"", "(113) FILE already exists*"},
      {"FILE_COPY \"a.txt\", \"b.txt\"", "(113) FILE already exists*"},
      {"FILE_COPY \"a.txt\", \"B.TXT\"", "(113) FILE already exists*"},
      {"FILE_COPY \"a.txt\", \"Sub\"", "(113) FILE already exists*"},
      {"FILE_COPY \"Sub\", \"new.txt\"", "(113) FILE already exists*"},
      {"FILE_COPY \"a.txt\", \"none\\new.txt\"", "(113) FILE already exists*"},
      // Renames: the target is tested first; folders are not files.
      {"FILE_RENAME \"none.txt\", \"b.txt\"", "(113) FILE already exists*"},
      {"FILE_RENAME \"a.txt\", \"B.Txt\"", "(113) FILE already exists*"},
      {"FILE_RENAME \"none.txt\", \"new.txt\"", "(93) FILE does not exist (not created)*"},
      {"FILE_RENAME \"Sub\", \"new\"", "(93) FILE does not exist (not created)*"},
      // Deletions.
      {"FILE_DELETE \"none.txt\"", "(93) FILE does not exist (not created)*"},
      {"FILE_DELETE \"Sub\"", "(93) FILE does not exist (not created)*"},
      {"FILE_DELETE \"Q:\\a.txt\"", "(93) FILE does not exist (not created)*"},
      {"FILE_DELETE \"\\\\server\\share\\a.txt\"", "(93) FILE does not exist (not created)*"},
      // Silent: unreported results, missing files for the attributes, no search.
      {"FILE_MOVE \"a.txt\", \"b.txt\"", ""},
      {"FILE_MOVE \"none.txt\", \"new.txt\"", ""},
      {"FILE_MOVE \"a.txt\", \"Sub\"", ""},
      {"FILE_RENAME \"a.txt\", \"Sub\"", ""},
      {"FILE_HIDE \"none.txt\"\nFILE_HIDE_OFF \"none.txt\"\nFILE_SYSTEM_OFF \"none.txt\"", ""},
      {"FILE_ARCHIVE_OFF \"none.txt\"\nFILE_READ_ONLY \"none.txt\"\nFILE_READ_ONLY_OFF \"none.txt\"", ""},
      {"FILE_FIND_CLOSE", ""},
  });
  Intact();
  EXPECT_EQ(QDir::currentPath().toStdString(), d_);
}

TEST_F(FichiersDossiers, FoldersAreMadeChangedAndRemoved) {
  ASSERT_EQ(Lance("DIR_MAKE \"New\"\nDIR_MAKE \"new\\Inner\"\nRMDIR \"empty\"\nDIR_REMOVE \"New\\inner\"").Boite(), "");
  EXPECT_TRUE(Est_Dossier(P("New")));
  EXPECT_FALSE(Est_Dossier(P("New/Inner")));
  EXPECT_FALSE(Est_Dossier(P("Empty")));
  // The current folder follows, by any name of the folder; a failed change keeps it.
  Execution r = Lance("DIM A$\nDIR_CHANGE \"" + Nom_Windows(d_) + "\\SUB\"\nA$ = DIR_CURRENT$\nDIR_CHANGE \"none\"");
  // The closing DIR_CHANGE is meant to fail; A$ and the current folder were set before it and are
  // still read afterwards.
  EXPECT_EQ(r.Boite().substr(0, 5), "(161)");
  EXPECT_EQ(QDir::currentPath().toStdString(), P("Sub"));
  EXPECT_EQ(Valeur_Chaine("A$"), P("Sub"));
  // The current folder outlasts a run, so this one starts in Sub and needs .. before b.txt can be
  // found by its bare name.
  ASSERT_EQ(Lance("DIR_CHANGE \"..\"\nFILE_DELETE \"b.txt\"").Boite(), "");
  EXPECT_FALSE(Lit(P("b.txt")));
}

TEST_F(FichiersDossiers, CopyKeepsContentsModeTimesAndAttributesAndNeverReplaces) {
  if (Sans_Attributs_Etendus()) GTEST_SKIP() << "no user extended attributes here";
  // A zero byte, a byte above 127 and a CR LF pair would show up a copy that treats the file as
  // text.
  Ecrit_Fichier_Test(P("a.txt"), std::string("A\0\xff\r\n", 5));
  ASSERT_EQ(::chmod(P("a.txt").c_str(), 0640), 0);
  // The first entry is the access time, the second the modification time. They are set after the
  // content, because writing it would move the modification time to now.
  const timespec temps[2] = {{1000000000, 5}, {1200000000, 7}};
  ASSERT_EQ(::utimensat(AT_FDCWD, P("a.txt").c_str(), temps, 0), 0);
  ASSERT_EQ(Lance("FILE_HIDE \"a.txt\"\nFILE_COPY \"A.TXT\", \"sub\\Copy.TXT\"").Boite(), "");
  const std::string copie = P("Sub/Copy.TXT");  // a new file keeps its name as written
  EXPECT_EQ(Lit(copie), Lit(P("a.txt")));
  EXPECT_EQ(Mode(copie), 0640u);
  // 34 is archive, 32, plus hidden, 2.
  EXPECT_EQ(Attribut_Etendu(copie), "34");
  struct stat s {};
  ASSERT_EQ(::stat(copie.c_str(), &s), 0);
  EXPECT_EQ(s.st_mtim.tv_sec, 1200000000);
  EXPECT_EQ(s.st_mtim.tv_nsec, 7);
  // Onto an existing file: 113, and neither file changes.
  EXPECT_EQ(Lance("FILE_COPY \"b.txt\", \"Sub\\copy.txt\"").Boite().substr(0, 5), "(113)");
  EXPECT_EQ(Lit(copie), Lit(P("a.txt")));
  EXPECT_EQ(Lit(P("b.txt")), "B");
}

TEST_F(FichiersDossiers, MovesAndRenamesNeverReplace) {
  // The first three statements take effect, and show that FILE_MOVE takes folders as well as
  // files. The last two aim at names already taken, a file and a folder, and must do nothing
  // without an error, so c.txt still holds B.
  ASSERT_EQ(Lance("FILE_MOVE \"a.txt\", \"sub\\moved.txt\"\nFILE_RENAME \"B.TXT\", \"c.txt\"\n"
                  "FILE_MOVE \"Empty\", \"Sub\\Folder\"\nFILE_MOVE \"c.txt\", \"Sub\\inner.txt\"\n"
                  "FILE_RENAME \"c.txt\", \"Sub\\Folder\"")
                .Boite(),
            "");
  EXPECT_FALSE(Lit(P("a.txt")));
  EXPECT_EQ(Lit(P("Sub/moved.txt")), "A");
  EXPECT_FALSE(Lit(P("b.txt")));
  EXPECT_EQ(Lit(P("c.txt")), "B");
  EXPECT_EQ(Lit(P("Sub/inner.txt")), "I");
  EXPECT_TRUE(Est_Dossier(P("Sub/Folder")));
  EXPECT_FALSE(Est_Dossier(P("Empty")));
}

TEST_F(FichiersDossiers, MoveToAnotherFileSystemCopiesThenDeletes) {
  // /dev/shm is usually a memory file system of its own. A rename cannot cross file systems, so a
  // move to it has to copy and delete.
  QTemporaryDir ailleurs(QStringLiteral("/dev/shm/meridolan-XXXXXX"));
  struct stat ici {}, la {};
  // Equal device numbers mean a single file system, where the test would pass without reaching the
  // copy.
  if (!ailleurs.isValid() || ::stat(d_.c_str(), &ici) != 0 ||
      ::stat(ailleurs.path().toLocal8Bit().constData(), &la) != 0 || ici.st_dev == la.st_dev)
    GTEST_SKIP() << "no second file system";
  const std::string autre = ailleurs.path().toStdString();
  // The target of the second move already exists, under another case, so both files must keep
  // their own content.
  Ecrit_Fichier_Test(autre + "/b.txt", "other");
  ASSERT_EQ(Lance("FILE_MOVE \"a.txt\", \"" + autre + "/a.txt\"\nFILE_MOVE \"b.txt\", \"" + autre +
                  "\\B.txt\"")
                .Boite(),
            "");
  EXPECT_FALSE(Lit(P("a.txt")));
  EXPECT_EQ(Lit(autre + "/a.txt"), "A");
  EXPECT_EQ(Lit(P("b.txt")), "B");
  EXPECT_EQ(Lit(autre + "/b.txt"), "other");
}

TEST_F(FichiersDossiers, AttributesAreWrittenOnlyWhenTheyChange) {
  if (Sans_Attributs_Etendus()) GTEST_SKIP() << "no user extended attributes here";
  // attributs is what Attributs_Fichier must report, apres the text stored on the file. They can
  // differ: a file with nothing stored counts as archive, 32, and read-only adds 1 from the mode.
  struct Cas {
    const char* programme;
    std::optional<std::string> avant;  // the extended attribute the file starts with
    int32_t attributs;
    std::optional<std::string> apres;
  };
  // The values add up from 1 read-only, 2 hidden, 4 system and 32 archive. A stored 6 loses system
  // to give 2, then gains archive to give 34. The text 034 is read as decimal 34 and both bits
  // asked for are already there, so nothing is written and the leading zero survives. In the last
  // row 0 plus hidden stores 2, and the mode makes it 3.
  const std::vector<Cas> cas = {
      {"", std::nullopt, kAttribut_Archive, std::nullopt},
      {"FILE_ARCHIVE \"f\"\nFILE_HIDE_OFF \"f\"\nFILE_SYSTEM_OFF \"f\"", std::nullopt, 32, std::nullopt},
      {"FILE_HIDE \"f\"", std::nullopt, 34, "34"},
      {"FILE_HIDE \"F\"\nFILE_SYSTEM \"f\"", std::nullopt, 38, "38"},
      {"FILE_ARCHIVE_OFF \"f\"", std::nullopt, 0, "0"},
      {"FILE_HIDE_OFF \"f\"", "38", 36, "36"},
      {"FILE_SYSTEM_OFF \"f\"\nFILE_ARCHIVE \"f\"", "6", 34, "34"},
      // Already so: the stored text stays as it was written.
      {"FILE_HIDE \"f\"\nFILE_ARCHIVE \"f\"", "034", 34, "034"},
      {"FILE_SYSTEM_OFF \"f\"", "02", 2, "02"},
      // Read-only is the mode, never the extended attribute.
      {"FILE_READ_ONLY \"f\"", std::nullopt, 33, std::nullopt},
      {"FILE_READ_ONLY \"f\"\nFILE_HIDE \"f\"", "0", 3, "2"},
  };
  for (const Cas& c : cas) {
    // The same name serves every row, so the file is deleted and made anew to shed the attribute
    // and mode of the row before.
    const std::string f = P("f");
    ::unlink(f.c_str());
    Ecrit_Fichier_Test(f, "x");
    ::chmod(f.c_str(), 0666);
    if (c.avant) {
      ASSERT_EQ(::setxattr(f.c_str(), kNom_Attribut_Etendu, c.avant->data(), c.avant->size(), 0), 0);
    }
    EXPECT_EQ(Lance(c.programme).Boite(), "") << c.programme;
    EXPECT_EQ(Attributs_Fichier(f), c.attributs) << c.programme;
    EXPECT_EQ(Attribut_Etendu(f), c.apres) << c.programme;
    ::chmod(f.c_str(), 0666);
  }
  // A folder is 16, with what its extended attribute adds.
  EXPECT_EQ(Attributs_Fichier(P("Sub")), kAttribut_Dossier);
  // Folders are found in any case too, and the result is 16 + 2 = 18.
  ASSERT_EQ(Lance("FILE_HIDE \"sub\"").Boite(), "");
  EXPECT_EQ(Attributs_Fichier(P("Sub")), kAttribut_Dossier | kAttribut_Cache);
}

TEST_F(FichiersDossiers, ReadOnlyRemovesEveryWriteBitAndKeepsTheFileFromDeletion) {
  ASSERT_EQ(::chmod(P("a.txt").c_str(), 0666), 0);
  // Deleting a read-only file gives no error, unlike a missing one, which gives 93; only the
  // content check below shows that it was kept.
  ASSERT_EQ(Lance("FILE_READ_ONLY \"" + Nom_Windows(d_) + "\\A.txt\"\nFILE_DELETE \"a.txt\"").Boite(), "");
  EXPECT_EQ(Mode(P("a.txt")), 0444u);
  EXPECT_TRUE(Est_Lecture_Seule(P("a.txt")));
  EXPECT_EQ(Lit(P("a.txt")), "A");  // root too: the layer keeps it
  ASSERT_EQ(Lance("FILE_READ_ONLY_OFF \"a.txt\"").Boite(), "");
  // The write bit comes back for the owner only: 0444 becomes 0644, not the 0666 of the start.
  EXPECT_EQ(Mode(P("a.txt")), 0644u);
  EXPECT_FALSE(Est_Lecture_Seule(P("a.txt")));
  ASSERT_EQ(Lance("FILE_DELETE \"a.txt\"").Boite(), "");
  EXPECT_FALSE(Lit(P("a.txt")));
}

// The last row succeeds because it has nothing to write: with nothing stored the file already
// counts as archive, and its mode has no write bit. The other rows each need a change, which is
// refused.
TEST_F(FichiersDossiers, AnAttributeThatCannotBeWrittenIsError63) {
  // procfs takes no user extended attribute and no mode change.
  Verifie_Boites({
      {"FILE_HIDE \"/proc/self/status\"", "(63) File error*"},
      {"FILE_ARCHIVE_OFF \"C:\\proc\\self\\status\"", "(63) File error*"},
      {"FILE_READ_ONLY_OFF \"/proc/self/status\"", "(63) File error*"},
      {"FILE_ARCHIVE \"/proc/self/status\"\nFILE_READ_ONLY \"/proc/self/status\"", ""},
  });
}

TEST_F(FichiersDossiers, DrivesMapThroughTheTable) {
  // Only D is in the table, so the copy to E: in the last check fails with 113. The drive letter
  // works in either case, and D:sub without a backslash still reaches Sub in the scratch folder.
  setenv("MERIDOLAN_DRIVES", ("D=" + d_).c_str(), 1);
  ASSERT_EQ(Lance("FILE_COPY \"d:\\A.TXT\", \"D:sub\\d.txt\"\nDIR_MAKE \"D:\\Made\"\n"
                  "FILE_RENAME \"D:\\b.txt\", \"d:\\made\\e.txt\"")
                .Boite(),
            "");
  EXPECT_EQ(Lit(P("Sub/d.txt")), "A");
  EXPECT_EQ(Lit(P("Made/e.txt")), "B");
  EXPECT_EQ(Lance("FILE_COPY \"a.txt\", \"E:\\a.txt\"").Boite().substr(0, 5), "(113)");
}

TEST_F(FichiersDossiers, FindCloseEndsTheSearch) {
  // Closing with no search open is no error. FILE_FIND_NEXT$ gives _ once the search is closed,
  // and again on a second call. A new FILE_FIND_FIRST$ starts over, so the name after it is .. and
  // not a later one.
  ASSERT_EQ(Lance("DIM A$, B$, C$, D$, E$\nFILE_FIND_CLOSE\nA$ = FILE_FIND_FIRST$\nFILE_FIND_CLOSE\nB$ = FILE_FIND_NEXT$\n"
                  "C$ = FILE_FIND_NEXT$\nD$ = FILE_FIND_FIRST$\nE$ = FILE_FIND_NEXT$")
                .Boite(),
            "");
  EXPECT_EQ(Valeur_Chaine("A$"), ".");
  EXPECT_EQ(Valeur_Chaine("B$"), "_");
  EXPECT_EQ(Valeur_Chaine("C$"), "_");
  EXPECT_EQ(Valeur_Chaine("D$"), ".");
  EXPECT_EQ(Valeur_Chaine("E$"), "..");
}

}  // namespace
