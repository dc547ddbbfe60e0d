// The path layer: program names (drive letters, backslashes, case fallback,
// Windows-1252 names) to Linux paths and back, and the file and folder tests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/paths.h"
#include "tests/harness.h"

namespace {

// Restores MERIDOLAN_DRIVES and the current directory after each test.
class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("MERIDOLAN_DRIVES")) ancien_ = v;
    ici_ = QDir::currentPath();
    // A scratch tree; its canonical path, as the current directory reads back.
    s_ = QDir(QString::fromStdString(Dossier_Temporaire())).canonicalPath().toStdString();
    QDir d(QString::fromStdString(s_));
    ASSERT_TRUE(d.mkpath("Dir/Sub"));
    ASSERT_TRUE(d.mkpath("dir2"));
    Cree("Dir/Sub/File.txt");
    Cree("abc");
    Cree("ABC");
    Cree("caf\xC3\xA9.txt");  // UTF-8 on disk
  }
  void TearDown() override {
    if (ancien_)
      setenv("MERIDOLAN_DRIVES", ancien_->c_str(), 1);
    else
      unsetenv("MERIDOLAN_DRIVES");
    QDir::setCurrent(ici_);
  }
  void Cree(const std::string& relatif) {
    QFile f(QFile::decodeName((s_ + "/" + relatif).c_str()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The scratch folder as a program names it on drive C:.
  std::string Sur_C(const std::string& relatif) const {
    std::string r = "C:" + s_ + "\\" + relatif;
    for (char& c : r)
      if (c == '/') c = '\\';
    return r;
  }

  std::string s_;
  std::optional<std::string> ancien_;
  QString ici_;
};

constexpr const char* kRien = "<nothing>";

std::string Linux(const std::string& nom) {
  std::string chemin;
  return Chemin_Linux(nom, chemin) ? chemin : kRien;
}

TEST_F(Paths, ProgramNamesMapToLinuxPaths) {
  setenv("MERIDOLAN_DRIVES", (" D = " + s_ + " ;e=" + s_ + "/Dir/;Q=relative;F=;C=/nope;G").c_str(), 1);
  const std::string s = s_;
  struct Cas {
    std::string nom, chemin;
  } cas[] = {
      {"D:\\Dir\\Sub\\File.txt", s + "/Dir/Sub/File.txt"},
      {"d:/dir/SUB/file.TXT", s + "/Dir/Sub/File.txt"},             // case fallback, '/' too
      {"D:\\DIR\\Sub\\New.TXT", s + "/Dir/Sub/New.TXT"},             // a new file keeps its name
      {"D:\\Missing\\SUB\\x", s + "/Missing/SUB/x"},                 // nothing found: as written
      {"D:\\abc", s + "/abc"},                                       // the exact name first
      {"D:\\Abc", s + "/ABC"},                                       // else the first in byte order
      {"D:\\DIR2", s + "/dir2"},
      {"D:\\Dir\\", s + "/Dir/"},                                    // a trailing separator stays
      {"D:\\Dir\\\\Sub//", s + "/Dir/Sub/"},
      {"D:\\.\\Dir\\x\\..\\Sub", s + "/Dir/Sub"},
      {"D:\\..\\..", s},                                             // never above the drive's root
      {"D:", s},
      {"D:\\", s},
      {"E:Sub\\file.txt", s + "/Dir/Sub/File.txt"},                  // "X:name" from the root
      {"E:\\..\\Sub", s + "/Dir/Sub"},
      {"C:\\", "/"},
      {"c:", "/"},
      {Sur_C("dir\\sub"), s + "/Dir/Sub"},
      {"D:\\caf\xE9.txt", s + "/caf\xC3\xA9.txt"},                   // 1252 accents to UTF-8
      {"D:\\CAF\xC9.TXT", s + "/CAF\xC3\x89.TXT"},                   // only A-Z fold
      {"\\\\server\\share\\f.txt", kRien},
      {"//server/share", kRien},
      {"\\/x", kRien},
      {"H:\\x", kRien},                                              // unmapped
      {"Q:\\x", kRien},                                              // a relative folder is no root
      {"F:\\x", kRien},
      {"G:x", kRien},
      {"", kRien},
      {std::string("D:\\a\0b", 6), kRien},
  };
  for (const Cas& c : cas) EXPECT_EQ(Linux(c.nom), c.chemin) << c.nom;
}

TEST_F(Paths, RelativeNamesStartAtTheCurrentDirectory) {
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(s_ + "/Dir")));
  const std::string parent = s_.substr(0, s_.rfind('/'));
  EXPECT_EQ(Linux("sub\\FILE.txt"), s_ + "/Dir/Sub/File.txt");
  EXPECT_EQ(Linux("."), s_ + "/Dir");
  EXPECT_EQ(Linux("..\\ABC"), s_ + "/ABC");
  EXPECT_EQ(Linux("..\\..\\x"), parent + "/x");
  EXPECT_EQ(Linux("\\etc"), "/etc");  // the root of the current drive
}

TEST_F(Paths, LinuxPathsGiveProgramNames) {
  setenv("MERIDOLAN_DRIVES", ("D=" + s_ + ";E=" + s_ + "/Dir").c_str(), 1);
  struct Cas {
    std::string chemin, nom;
  } cas[] = {
      {"/home/u/a.txt", "C:\\home\\u\\a.txt"},
      {"/", "C:\\"},
      {"//home//u/", "C:\\home\\u\\"},
      {s_, "D:\\"},
      {s_ + "/abc", "D:\\abc"},
      {s_ + "/Dir/Sub/File.txt", "E:\\Sub\\File.txt"},  // the longest root wins
      {s_ + "/Dir", "E:\\"},
      {s_ + "/Dirx", "D:\\Dirx"},                       // a root holds whole parts only
      {s_ + "/caf\xC3\xA9.txt", "D:\\caf\xE9.txt"},
      {"rel/a.txt", "rel\\a.txt"},
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(Chemin_Programme(c.chemin), c.nom) << c.chemin;
  // Back and forth.
  EXPECT_EQ(Linux(Chemin_Programme(s_ + "/Dir/Sub/File.txt")), s_ + "/Dir/Sub/File.txt");
}

TEST_F(Paths, DriveTable) {
  setenv("MERIDOLAN_DRIVES", "D=/a;d=/b//;E = /srv/ ;X=rel;Y;=/z;ZZ=/z", 1);
  struct Cas {
    char lettre;
    const char* racine;
  } cas[] = {{'C', "/"}, {'c', "/"}, {'D', "/b"}, {'e', "/srv"}, {'X', kRien},
             {'Y', kRien}, {'Z', kRien}, {'1', kRien}, {':', kRien}, {'\xE9', kRien}};
  for (const Cas& c : cas) {
    std::string r;
    EXPECT_EQ(Racine_Lecteur(c.lettre, r) ? r : kRien, c.racine) << c.lettre;
  }
  unsetenv("MERIDOLAN_DRIVES");
  std::string r;
  EXPECT_FALSE(Racine_Lecteur('D', r));
  EXPECT_TRUE(Racine_Lecteur('C', r));
}

TEST_F(Paths, AFileIsNeverAFolder) {
  setenv("MERIDOLAN_DRIVES", ("D=" + s_).c_str(), 1);
  struct Cas {
    std::string nom;
    bool fichier, dossier;
  } cas[] = {
      {"D:\\Dir\\Sub\\File.txt", true, false},
      {"d:\\DIR\\sub\\FILE.TXT", true, false},
      {"D:\\Dir\\Sub\\File.txt\\", false, false},
      {"D:\\Dir", false, true},
      {"D:\\dir\\", false, true},
      {"D:\\", false, true},
      {"D:\\nothing", false, false},
      {"D:\\caf\xE9.txt", true, false},
      {Sur_C("abc"), true, false},
      {"\\\\server\\share", false, false},
      {"H:\\", false, false},
      {"", false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Fichier_Existe(c.nom), c.fichier) << c.nom;
    EXPECT_EQ(Dossier_Existe(c.nom), c.dossier) << c.nom;
  }
}

}  // namespace
