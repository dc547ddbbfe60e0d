// The program block of built applications and its key stream.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/program_block.h"

namespace {

std::string Bloc(const std::vector<std::string>& lignes) {
  std::string s;
  EXPECT_TRUE(Ecrit_Program_Block(lignes, s));
  return s;
}

std::vector<std::string> Relit(const std::string& fichier, bool attendu = true) {
  std::vector<std::string> lignes;
  EXPECT_EQ(Lit_Program_Block(fichier, lignes), attendu);
  return lignes;
}

void Ecrit_N(std::string& fichier, uint32_t n) {
  size_t p = fichier.size() - 8;
  for (int i = 0; i < 4; ++i) fichier[p + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

// One step of the walk, in integers.
int32_t Pas(int32_t s) { return static_cast<int32_t>((int64_t{s} + Key_Addend) % Key_Modulus_1); }

}  // namespace

TEST(ProgramBlock, ThreeLinesGiveNineBytesAndReadBack) {
  std::string b = Bloc({"A", "", "BC"});
  ASSERT_EQ(b.size(), 9u + 8u);
  EXPECT_EQ(b.substr(9, 4), std::string("\x09\x00\x00\x00", 4));
  EXPECT_EQ(b.substr(13), "3.BE");
  uint64_t debut = 99;
  std::vector<std::string> lignes;
  ASSERT_TRUE(Lit_Program_Block(b, lignes, &debut));
  EXPECT_EQ(lignes, (std::vector<std::string>{"A", "", "BC"}));
  EXPECT_EQ(debut, 0u);
}

TEST(ProgramBlock, RecordsAreScrambledWithTheRunningKeyStream) {
  // A 300-byte line: length bytes 1 and 44 before scrambling.
  std::string b = Bloc({std::string(300, 'x')});
  Key_State = Key_Seed;
  Next_Key_Byte();
  EXPECT_EQ(static_cast<uint8_t>(b[0]) ^ Key_Byte, 1);
  Next_Key_Byte();
  EXPECT_EQ(static_cast<uint8_t>(b[1]) ^ Key_Byte, 44);
  for (int i = 0; i < 300; ++i) {
    Next_Key_Byte();
    ASSERT_EQ(static_cast<uint8_t>(b[2 + i]) ^ Key_Byte, 'x');
  }
  // The same line twice is stored differently; no text byte stays plain.
  std::string d = Bloc({"PRINT 1", "PRINT 1"});
  EXPECT_NE(d.substr(0, 9), d.substr(9, 9));
  EXPECT_EQ(d.find("PRINT"), std::string::npos);
}

TEST(ProgramBlock, EmptyProgramHasAnEmptyBlock) {
  std::string b = Bloc({});
  EXPECT_EQ(b, std::string("\0\0\0\0" "3.BE", 8));
  auto lignes = Relit("IMAGE" + b);
  EXPECT_TRUE(lignes.empty());
}

TEST(ProgramBlock, RandomLinesRoundTripBehindAnImage) {
  std::mt19937 alea(12345);
  for (int essai = 0; essai < 20; ++essai) {
    std::vector<std::string> lignes(alea() % 12);
    for (auto& l : lignes) {
      size_t n = (alea() % 4 == 0) ? alea() % 3000 : alea() % 40;
      for (size_t i = 0; i < n; ++i) l.push_back(static_cast<char>(alea() & 0xFF));
    }
    std::string image(alea() % 200, '\x7F');
    std::string fichier = image + Bloc(lignes);
    std::vector<std::string> lues;
    uint64_t debut = 0;
    ASSERT_TRUE(Lit_Program_Block(fichier, lues, &debut));
    EXPECT_EQ(lues, lignes);
    EXPECT_EQ(debut, image.size());
  }
  // Every byte value and the longest line.
  std::string tous;
  for (int c = 0; c < 256; ++c) tous.push_back(static_cast<char>(c));
  std::vector<std::string> lignes{tous, std::string(Longueur_Ligne_Max, '\xE9'), ""};
  EXPECT_EQ(Relit(Bloc(lignes)), lignes);
}

TEST(ProgramBlock, ReadsFromAFile) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  std::string chemin = dossier.filePath("app").toStdString();
  std::string image = "\x7F" "ELF and more";
  std::vector<std::string> lignes{"PRINT \"\xE9t\xE9\"", "END"};
  {
    std::ofstream f(chemin, std::ios::binary);
    f << image << Bloc(lignes);
  }
  std::vector<std::string> lues;
  uint64_t debut = 0;
  ASSERT_TRUE(Lit_Program_Block_Fichier(chemin, lues, &debut));
  EXPECT_EQ(lues, lignes);
  EXPECT_EQ(debut, image.size());

  // No marker, an empty file, a missing file: no block.
  {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f << image << "3.be";
  }
  EXPECT_FALSE(Lit_Program_Block_Fichier(chemin, lues, &debut));
  EXPECT_EQ(debut, image.size() + 4);
  { std::ofstream f(chemin, std::ios::binary | std::ios::trunc); }
  EXPECT_FALSE(Lit_Program_Block_Fichier(chemin, lues, &debut));
  EXPECT_FALSE(Lit_Program_Block_Fichier(chemin + ".none", lues, &debut));
  EXPECT_EQ(debut, 0u);
  EXPECT_TRUE(lues.empty());
}

TEST(ProgramBlock, TruncatedFilesHaveNoBlock) {
  std::string complet = "IMAGE" + Bloc({"10 PRINT 1", "", "GOTO 10"});
  for (size_t n = 0; n < complet.size(); ++n) {
    // Cut at the end: the marker is gone.
    std::vector<std::string> lignes{"stale"};
    EXPECT_FALSE(Lit_Program_Block(complet.substr(0, n), lignes));
    EXPECT_TRUE(lignes.empty());
    // Cut at the start: N no longer fits once the image is gone.
    std::string fin = complet.substr(n);
    bool ok = Lit_Program_Block(fin, lignes);
    EXPECT_EQ(ok, n <= 5) << n;
    if (!ok) {
      EXPECT_TRUE(lignes.empty());
    }
  }
}

TEST(ProgramBlock, ForgedCountsAreABadBlock) {
  std::string bon = "IMAGE" + Bloc({"A", "", "BC"});
  const uint32_t forges[] = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu,
                             static_cast<uint32_t>(bon.size() - 7), 8, 1};
  for (uint32_t n : forges) {
    std::string f = bon;
    Ecrit_N(f, n);
    std::vector<std::string> lignes;
    uint64_t debut = 0;
    EXPECT_FALSE(Lit_Program_Block(f, lignes, &debut)) << n;
    EXPECT_TRUE(lignes.empty());
    EXPECT_EQ(debut, f.size());
  }
  // N = E - 8 is allowed: the whole file before the count is the block.
  std::string seul = Bloc({"A"});
  EXPECT_EQ(Relit(seul), std::vector<std::string>{"A"});
  // A record claiming more than what remains of the block.
  std::string f = Bloc({"A", "BC"});
  Key_State = Key_Seed;
  Next_Key_Byte();
  f[0] = static_cast<char>(0xFF ^ Key_Byte);
  Relit(f, false);
  // The block ending inside a record header.
  std::string g = "I" + Bloc({"A"});
  Ecrit_N(g, 4);
  Relit(g, false);
  // Garbage after a marker: whatever it decodes to, reading ends and stays
  // within the file.
  std::mt19937 alea(7);
  for (int essai = 0; essai < 200; ++essai) {
    std::string h(alea() % 300, '\0');
    for (char& c : h) c = static_cast<char>(alea() & 0xFF);
    uint32_t n = alea() % (h.size() + 1);
    h += std::string(4, '\0') + "3.BE";
    Ecrit_N(h, n);
    std::vector<std::string> lignes;
    if (Lit_Program_Block(h, lignes)) {
      size_t total = 0;
      for (auto& l : lignes) total += 2 + l.size();
      EXPECT_EQ(total, n);
    }
  }
}

TEST(ProgramBlock, WriterRefusesALineOver65535Bytes) {
  std::string sortie = "IMAGE";
  size_t refusee = 99;
  EXPECT_FALSE(Ecrit_Program_Block({"ok", std::string(65536, 'a'), "ok"}, sortie, &refusee));
  EXPECT_EQ(refusee, 1u);
  EXPECT_EQ(sortie, "IMAGE");
  EXPECT_TRUE(Ecrit_Program_Block({std::string(65535, 'a')}, sortie));
  EXPECT_EQ(sortie.size(), 5u + 2 + 65535 + 8);
}

TEST(ProgramBlock, KeyStreamEndsFromEveryState) {
  // The walk passes through every state once before it comes back.
  int32_t s = Key_Seed;
  int64_t periode = 0;
  do {
    s = Pas(s);
    ++periode;
  } while (s != Key_Seed && periode <= Key_Modulus_1);
  EXPECT_EQ(periode, Key_Modulus_1);

  // From each state Next_Key_Byte stops at the first following state whose
  // byte is not 0, which is never more than two steps away.
  int max_pas = 0;
  for (int32_t e = 0; e < Key_Modulus_1; ++e) {
    int32_t attendu = Pas(e);
    int pas = 1;
    while (attendu % Key_Modulus_2 == 0) {
      attendu = Pas(attendu);
      ++pas;
    }
    max_pas = std::max(max_pas, pas);
    Key_State = e;
    Next_Key_Byte();
    if (Key_State != attendu || Key_Byte == 0 || Key_Byte != attendu % Key_Modulus_2) {
      ADD_FAILURE() << "state " << e;
      break;
    }
  }
  EXPECT_LE(max_pas, 2);
}

TEST(ProgramBlock, KeyStreamMatchesTheFloatingPointForm) {
  // The stream as the algorithm states it: x - Int(x / M1) * M1 in doubles.
  auto pas_reel = [](int32_t& etat, uint8_t& octet) {
    do {
      double x = static_cast<double>(etat) + Key_Addend;
      double m = Key_Modulus_1;
      etat = static_cast<int32_t>(std::llround(x - std::trunc(x / m) * m));
      octet = static_cast<uint8_t>(etat % Key_Modulus_2);
    } while (octet == 0);
  };
  // From the seed over more than a whole period of the walk, so through
  // every state that can occur.
  int32_t etat = Key_Seed;
  uint8_t octet = 0;
  Key_State = Key_Seed;
  for (int64_t i = 0; i < int64_t{Key_Modulus_1} + 1000; ++i) {
    pas_reel(etat, octet);
    Next_Key_Byte();
    if (Key_State != etat || Key_Byte != octet) {
      ADD_FAILURE() << "step " << i;
      break;
    }
  }
  // And from states a caller could leave behind, negative ones included.
  const int32_t bords[] = {INT32_MIN, INT32_MIN + 1, -Key_Modulus_1, -Key_Addend - 1, -Key_Addend, -1, 0,
                           Key_Modulus_1 - Key_Addend - 1, Key_Modulus_1 - Key_Addend, Key_Modulus_1 - 1,
                           Key_Modulus_1, INT32_MAX - Key_Addend, INT32_MAX};
  for (int32_t b : bords) {
    etat = b;
    Key_State = b;
    for (int i = 0; i < 1000; ++i) {
      pas_reel(etat, octet);
      Next_Key_Byte();
      ASSERT_EQ(Key_State, etat) << b << " step " << i;
      ASSERT_EQ(Key_Byte, octet) << b << " step " << i;
    }
  }
}

TEST(ProgramBlock, FileReaderAgreesWithTheMemoryReader) {
  // The file is read in pieces: a block of several MiB whose records straddle
  // the pieces, good and damaged.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  std::string chemin = dossier.filePath("app").toStdString();
  std::mt19937 alea(99);
  std::vector<std::string> lignes;
  size_t total = 0;
  while (total < (size_t{5} << 20)) {
    std::string l(alea() % 4 == 0 ? Longueur_Ligne_Max - alea() % 7 : alea() % 5000, '\0');
    for (char& c : l) c = static_cast<char>(alea() & 0xFF);
    total += 2 + l.size();
    lignes.push_back(std::move(l));
    if (alea() % 10 == 0) lignes.emplace_back();
  }
  const std::string bon = "\x7F" "ELF" + Bloc(lignes);
  auto lit = [&](const std::string& contenu, std::vector<std::string>& lues, uint64_t& debut) {
    {
      std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
      f << contenu;
    }
    return Lit_Program_Block_Fichier(chemin, lues, &debut);
  };
  std::vector<std::string> lues;
  uint64_t debut = 0;
  ASSERT_TRUE(lit(bon, lues, debut));
  EXPECT_TRUE(lues == lignes);
  EXPECT_EQ(debut, 4u);

  std::vector<std::string> variantes;
  for (uint32_t n : {0x7FFFFFFFu, 0x80000000u, static_cast<uint32_t>(bon.size() - 8),
                     static_cast<uint32_t>(bon.size() - 9), static_cast<uint32_t>(bon.size() - 13), 3u, 0u}) {
    std::string f = bon;
    Ecrit_N(f, n);
    variantes.push_back(f);
  }
  for (size_t p : {size_t{4}, size_t{5}, bon.size() / 2, bon.size() - 9}) {
    std::string f = bon;
    f[p] = static_cast<char>(f[p] ^ 0x5A);
    variantes.push_back(f);
  }
  for (const std::string& v : variantes) {
    std::vector<std::string> en_memoire{"stale"};
    uint64_t debut_memoire = 1;
    bool attendu = Lit_Program_Block(v, en_memoire, &debut_memoire);
    lues = {"stale"};
    EXPECT_EQ(lit(v, lues, debut), attendu);
    EXPECT_TRUE(lues == en_memoire);
    EXPECT_EQ(debut, debut_memoire);
  }
}

// The builder appends the program block to a copy of the interpreter.
TEST(ProgramBlock, BuildToolAppendsTheProgram) {
  std::string outil = std::string(MERIDOLAN_TOOLS_DIR) + "/meridolan-build";
  if (!QFileInfo::exists(QString::fromStdString(outil))) GTEST_SKIP() << "meridolan-build not built";
  QTemporaryDir d;
  QString interp = d.filePath("interp"), bas = d.filePath("p.bas"), sortie = d.filePath("app");
  {
    QFile f(interp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x7F" "ELF image");
    QFile g(bas);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("A\r\n\rBC\n");
  }
  QProcess p;
  p.start(QString::fromStdString(outil), {interp, bas, sortie});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QFile f(sortie);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray tout = f.readAll();
  EXPECT_TRUE(tout.startsWith("\x7F" "ELF image"));
  EXPECT_EQ(tout.size(), 10 + 9 + 8);
  EXPECT_TRUE(tout.endsWith("3.BE"));
  struct stat st {};
  ASSERT_EQ(::stat(sortie.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  std::vector<std::string> lignes;
  uint64_t debut = 0;
  ASSERT_TRUE(Lit_Program_Block_Fichier(sortie.toStdString(), lignes, &debut));
  EXPECT_EQ(lignes, (std::vector<std::string>{"A", "", "BC"}));
  EXPECT_EQ(debut, 10u);

  // A line over 65535 bytes refuses the build and leaves nothing behind.
  {
    QFile g(bas);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
    g.write("A\n" + QByteArray(65536, 'x') + "\n");
  }
  QString refus = d.filePath("refused");
  QProcess q;
  q.start(QString::fromStdString(outil), {interp, bas, refus});
  ASSERT_TRUE(q.waitForFinished(20000));
  EXPECT_EQ(q.exitCode(), 1);
  EXPECT_TRUE(q.readAllStandardError().contains("line 2"));
  EXPECT_FALSE(QFileInfo::exists(refus));
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
