// The resource table of built executables: writer, readers, and how they
// treat damaged tables.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "common/executable_file.h"
#include "common/program_block.h"
#include "common/resources.h"

namespace {

// The length is given by hand because the text holds a NUL, at which the plain constructor would
// stop. 19 counts 0x7F, the 14 characters of "ELF fake image", the bytes 0, 1 and 2, and the
// literal's own ending NUL, so the image is 219 bytes long. The literal is split after \x7f
// because the E that follows would otherwise be read as one more hex digit.
const std::string kImage = std::string("\x7f" "ELF fake image\0\1\2", 19) + std::string(200, 'i');

// Truncation lets a test write a shorter file over a longer one at the same path without old bytes
// staying at the end, where the readers look for the marker.
void Ecrit_Fichier(const std::string& chemin, const std::string& octets) {
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// Reads with the end of the string as the end of the table, so it suits only files without a
// program block behind it. A wrong result is recorded without stopping the test, so callers check
// the size of the vector before they index it.
std::vector<Ressource> Relit(const std::string& fichier, bool attendu = true) {
  std::vector<Ressource> r;
  EXPECT_EQ(Lit_Ressources(fichier, fichier.size(), r), attendu);
  return r;
}

// The image with three resources.
std::string Trois() {
  std::string e = kImage;
  // Explicit length again: 2 letters, 2 NULs and 6 letters make 10 bytes, where a plain literal
  // would be stored as "BM".
  Ajoute_Ressource(e, "title.bmp", "bitmap", std::string("BM\0\0pixels", 10));
  Ajoute_Ressource(e, "NOTES.TXT", "RCDATA", "a\r\nb\r\n");
  // A resource of zero bytes is a real entry, and the tests expect to find it rather than have it
  // dropped.
  Ajoute_Ressource(e, "empty.txt", "RCDATA", "");
  return e;
}

// Overwrites four bytes in place, lowest byte first, whatever the host's byte order: 0x01020304
// becomes 04 03 02 01. The string does not grow, so p + 4 must not exceed its size.
void Ecrit_U32(std::string& s, size_t p, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[p + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Ecrit_U64(std::string& s, size_t p, uint64_t v) {
  for (int i = 0; i < 8; ++i) s[p + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// A failed read marks the test as failed but still returns the string, so a caller can go on with
// incomplete bytes.
std::string Lit(const std::string& chemin) {
  std::string octets;
  EXPECT_TRUE(Lit_Fichier_Entier(chemin, octets)) << chemin;
  return octets;
}

// Runs meridolan-resource; gives its exit code.
int Outil(const QStringList& arguments, QString* erreurs = nullptr) {
  QProcess p;
  p.start(QString(MERIDOLAN_TOOLS_DIR) + "/meridolan-resource", arguments);
  // Covers a tool that does not start as well as one still running after 20 seconds. Returning
  // here leaves `erreurs` untouched, so a message printed from it can be empty.
  if (!p.waitForFinished(20000)) return -1;
  if (erreurs) *erreurs = QString::fromLocal8Bit(p.readAllStandardError());
  // A crash gives -1 too, which keeps it apart from the exit code 1 that the refusal tests expect.
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The inverse of Ecrit_U32. Each byte goes through unsigned char first, since a byte such as 0xFF
// in a signed char would be -1 and could not stand for 255 when widened.
uint32_t Lit_U32(const std::string& s, size_t p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(s[p + i])} << (8 * i);
  return v;
}

}  // namespace

TEST(Resources, NamesAreUpperCasedOnAsciiLettersOnly) {
  EXPECT_EQ(Nom_Ressource("notes.txt"), "NOTES.TXT");
  // Digits, signs and the bytes 0xE9 and 0xFF come through as they are, so a name outside ASCII
  // keeps its encoding and two such names can be compared byte for byte.
  EXPECT_EQ(Nom_Ressource("a-z_09\xe9\xff"), "A-Z_09\xe9\xff");
  EXPECT_EQ(Nom_Ressource(""), "");
}

TEST(Resources, SeveralResourcesRoundTrip) {
  std::string e = Trois();
  auto r = Relit(e);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].type, "BITMAP");
  EXPECT_EQ(r[0].nom, "TITLE.BMP");
  EXPECT_EQ(r[0].octets, std::string("BM\0\0pixels", 10));
  EXPECT_EQ(r[1].nom, "NOTES.TXT");
  EXPECT_EQ(r[1].octets, "a\r\nb\r\n");
  EXPECT_EQ(r[2].nom, "EMPTY.TXT");
  EXPECT_EQ(r[2].octets, "");
  // The marker is the very end of the table, which is why a reader has to be told where the table
  // ends and works backward from there.
  EXPECT_EQ(e.substr(e.size() - 4), "MRES");
  EXPECT_EQ(Image_Sans_Ressources(e, e.size()), kImage);
}

TEST(Resources, SameTypeAndNameReplacesTheEntry) {
  std::string e = Trois();
  Ajoute_Ressource(e, "Notes.Txt", "rcdata", "new");
  // Same name, other type: a separate resource.
  Ajoute_Ressource(e, "notes.txt", "JPEG", "jpeg bytes");
  auto r = Relit(e);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].nom, "NOTES.TXT");
  EXPECT_EQ(r[1].type, "RCDATA");
  // The entry keeps its place when its bytes change: three entries, one replaced and one added,
  // give four, with the new type and name pair last.
  EXPECT_EQ(r[1].octets, "new");
  EXPECT_EQ(r[0].octets, std::string("BM\0\0pixels", 10));
  EXPECT_EQ(r[3].type, "JPEG");
  // Adding to a file that already has a table leaves one table only. Were the new one put behind
  // the old, stripping would give back the image plus the first table.
  EXPECT_EQ(Image_Sans_Ressources(e, e.size()), kImage);
  // Replacing again with the same bytes gives the same file.
  std::string f = e;
  Ajoute_Ressource(f, "NOTES.TXT", "RCDATA", "new");
  EXPECT_EQ(f, e);
}

TEST(Resources, TableBeforeAProgramBlock) {
  std::string e = Trois();
  std::string avec_bloc = e;
  ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1", "", "END"}, avec_bloc));
  std::vector<std::string> lignes;
  uint64_t fin = 0;
  ASSERT_TRUE(Lit_Program_Block(avec_bloc, lignes, &fin));
  // The block reader reports where its block starts, and that is where the table ends. Passing
  // this value on is what lets the two parts share one file: image, table, block.
  EXPECT_EQ(fin, e.size());
  std::vector<Ressource> r;
  ASSERT_TRUE(Lit_Ressources(avec_bloc, fin, r));
  EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(Image_Sans_Ressources(avec_bloc, fin), kImage);
  // Looking at the end of the file finds the block, not a table.
  EXPECT_FALSE(Lit_Ressources(avec_bloc, avec_bloc.size(), r));
  // `r` still held three entries from the read above, so this shows that a failed read also clears
  // what the caller passed in.
  EXPECT_TRUE(r.empty());
}

TEST(Resources, NoTable) {
  // The inputs are an empty file, a marker with nothing before it, an image without a marker, and
  // 7 bytes, one fewer than the directory size and marker take together.
  for (const std::string& f : {std::string(), std::string("MRES"), kImage, std::string(7, 'x')}) {
    std::vector<Ressource> r;
    EXPECT_FALSE(Lit_Ressources(f, f.size(), r));
    EXPECT_EQ(Image_Sans_Ressources(f, f.size()), f);
  }
  // A `fin` past the bytes held is clamped.
  std::vector<Ressource> r;
  // 1u << 30 lies far past a file of a few hundred bytes. The clamp brings it back to the real
  // end, so the table is found as if the exact size had been given.
  EXPECT_TRUE(Lit_Ressources(Trois(), 1u << 30, r));
  EXPECT_EQ(Image_Sans_Ressources(kImage, 1u << 30), kImage);
}

TEST(Resources, TruncatedTablesAreNoTable) {
  std::string e = Trois();
  // Every cut of the file has no table (none of the bytes spell "MRES").
  for (size_t n = 0; n < e.size(); ++n) {
    std::string t = e.substr(0, n);
    std::vector<Ressource> r;
    EXPECT_FALSE(Lit_Ressources(t, t.size(), r)) << n;
    // Without a readable table nothing is stripped, so a cut file keeps all of its n bytes even
    // when part of a table is still in it.
    EXPECT_EQ(Image_Sans_Ressources(t, t.size()).size(), n);
  }
  // Cuts from the start: the part does not depend on where it lies, so it
  // reads as long as all of its data is there.
  const size_t partie = e.size() - kImage.size();
  for (size_t garde : {partie, partie - 1}) {
    std::string t = e.substr(e.size() - garde);
    std::vector<Ressource> r;
    // With the whole part kept, the image is gone and the table still reads. One byte less takes
    // away the first byte of the part, and the table is refused although its directory and marker
    // are intact.
    EXPECT_EQ(Lit_Ressources(t, t.size(), r), garde == partie);
    // When the table reads, nothing lies in front of it and the image is empty; when it does not,
    // the bytes stay as they were.
    EXPECT_EQ(Image_Sans_Ressources(t, t.size()).size(), garde == partie ? 0u : garde);
  }
}

TEST(Resources, ForgedFieldsAreNoTable) {
  const std::string e = Trois();
  // The last 8 bytes are the directory's size and the marker, 4 bytes each. The directory ends
  // just before them, so its start is found by going back by that size.
  const size_t taille_rep = Lit_U32(e, e.size() - 8);
  const size_t rep = e.size() - 8 - taille_rep;
  // Offsets of the first entry's fields: D, C, then type length, type
  // ("BITMAP"), name length, name ("TITLE.BMP"), offset, size.
  const size_t d = rep, c = rep + 8, lt = rep + 12, ln = lt + 4 + 6, off = ln + 4 + 9,
               sz = off + 8;
  // One damaged table: `forge` changes a copy of the valid file in place without altering its
  // length, so the offsets worked out above hold for each case.
  struct Cas {
    const char* nom;
    std::function<void(std::string&)> forge;
  };
  // The first entry's fields lie at rep + 12, 22, 35 and 43. The wrapping offset is 2^64 - 3;
  // added to the entry's size of 10 it comes round to 7, which a plain test of the sum against the
  // data size would accept. Counts of 4 and 2 stand in for 3, and so do not agree with the
  // directory's length.
  const std::vector<Cas> cas = {
      {"directory size zero", [&](std::string& s) { Ecrit_U32(s, s.size() - 8, 0); }},
      {"directory size past the file", [&](std::string& s) { Ecrit_U32(s, s.size() - 8, 0xFFFFFFFF); }},
      {"directory size one short", [&](std::string& s) { Ecrit_U32(s, s.size() - 8, taille_rep - 1); }},
      {"directory size one more", [&](std::string& s) { Ecrit_U32(s, s.size() - 8, taille_rep + 1); }},
      {"marker case", [&](std::string& s) { s[s.size() - 1] = 's'; }},
      {"data size past the image", [&](std::string& s) { Ecrit_U64(s, d, rep + 1); }},
      {"huge data size", [&](std::string& s) { Ecrit_U64(s, d, ~uint64_t{0}); }},
      {"huge count", [&](std::string& s) { Ecrit_U32(s, c, 0xFFFFFFFF); }},
      {"count one more", [&](std::string& s) { Ecrit_U32(s, c, 4); }},
      {"count one less", [&](std::string& s) { Ecrit_U32(s, c, 2); }},
      {"type length past the directory", [&](std::string& s) { Ecrit_U32(s, lt, 0xFFFFFFF0); }},
      {"name length past the directory", [&](std::string& s) { Ecrit_U32(s, ln, taille_rep); }},
      {"offset past the data", [&](std::string& s) { Ecrit_U64(s, off, 1u << 20); }},
      {"offset wrapping", [&](std::string& s) { Ecrit_U64(s, off, ~uint64_t{0} - 2); }},
      {"size past the data", [&](std::string& s) { Ecrit_U64(s, sz, 1u << 20); }},
      {"size wrapping", [&](std::string& s) { Ecrit_U64(s, sz, ~uint64_t{0}); }},
  };
  for (const Cas& k : cas) {
    std::string f = e;
    k.forge(f);
    std::vector<Ressource> r;
    EXPECT_FALSE(Lit_Ressources(f, f.size(), r)) << k.nom;
    EXPECT_TRUE(r.empty()) << k.nom;
    // A refusal is complete: no entry is handed out and no byte is stripped, even where only one
    // of three entries is damaged.
    EXPECT_EQ(Image_Sans_Ressources(f, f.size()), f) << k.nom;
    // The writer starts a fresh table after the bytes it cannot read.
    std::string g = f;
    Ajoute_Ressource(g, "X", "RCDATA", "x");
    ASSERT_TRUE(Lit_Ressources(g, g.size(), r)) << k.nom;
    EXPECT_EQ(r.size(), 1u) << k.nom;
    // Stripping takes off the new table alone. The damaged one now counts as part of the image, so
    // its resources are not recovered by adding another.
    EXPECT_EQ(Image_Sans_Ressources(g, g.size()), f) << k.nom;
  }
}

TEST(Resources, DamagedDirectoriesNeverReadOutside) {
  // A valid table with a few of its directory's bytes changed at random: the
  // reader either refuses it or gives data that lies inside the file.
  const std::string e = Trois();
  const size_t taille_rep = Lit_U32(e, e.size() - 8);
  const size_t rep = e.size() - 8 - taille_rep;
  // The fixed seed gives the same 5000 damaged files on each run, so a failing one can be produced
  // again.
  std::mt19937 gen(7);
  for (int i = 0; i < 5000; ++i) {
    std::string f = e;
    // Changes one to three bytes. The range covers the directory and the 8 bytes behind it. A byte
    // may be hit twice or be given the value it had, so a changed file can still be valid.
    for (int k = 1 + static_cast<int>(gen() % 3); k > 0; --k)
      f[rep + gen() % (taille_rep + 8)] = static_cast<char>(gen());
    std::vector<Ressource> r;
    if (Lit_Ressources(f, f.size(), r)) {
      // The data lies before the directory, so no entry can rightly hold more than the `rep` bytes
      // found there.
      for (const Ressource& x : r) EXPECT_LE(x.octets.size(), rep);
    }
    EXPECT_LE(Image_Sans_Ressources(f, f.size()).size(), f.size());
  }
}

TEST(Resources, ReadsFromAFileAndSkipsItsBlock) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const std::string base = dossier.path().toStdString();
  std::string e = Trois();
  std::string avec_bloc = e;
  ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1"}, avec_bloc));
  // The same lookups run on a file that ends with its table and on one that ends with a block, as
  // a caller of the file reader passes no end position.
  for (const std::string* contenu : {&e, &avec_bloc}) {
    const std::string chemin = base + "/app";
    Ecrit_Fichier(chemin, *contenu);
    // Starts with other content so that a successful read has to replace it, not add to it.
    std::string octets = "old";
    EXPECT_TRUE(Lit_Ressource_Fichier(chemin, "notes.txt", "rcdata", octets));
    EXPECT_EQ(octets, "a\r\nb\r\n");
    EXPECT_TRUE(Lit_Ressource_Fichier(chemin, "EMPTY.TXT", "RCDATA", octets));
    EXPECT_EQ(octets, "");
    // The name exists but under another type; both must match.
    EXPECT_FALSE(Lit_Ressource_Fichier(chemin, "NOTES.TXT", "BITMAP", octets));
    EXPECT_FALSE(Lit_Ressource_Fichier(chemin, "MISSING", "RCDATA", octets));
    EXPECT_EQ(octets, "");
  }
  // The file reader agrees with the memory reader on every cut of the file.
  for (size_t n = e.size() - 60; n <= e.size(); ++n) {
    const std::string chemin = base + "/cut";
    Ecrit_Fichier(chemin, e.substr(0, n));
    std::string octets;
    // The 61 files range from 60 bytes short to complete. These cuts fall behind the data, so the
    // bytes of TITLE.BMP are still present, yet they must not be given without a whole directory
    // and marker.
    EXPECT_EQ(Lit_Ressource_Fichier(chemin, "TITLE.BMP", "BITMAP", octets), n == e.size()) << n;
  }
  std::string octets;
  EXPECT_FALSE(Lit_Ressource_Fichier(base + "/none", "NOTES.TXT", "RCDATA", octets));
  // On Linux a folder can be opened for reading and fails only when it is read, so this is a
  // different failure from the missing file above.
  EXPECT_FALSE(Lit_Ressource_Fichier(base, "NOTES.TXT", "RCDATA", octets));  // a folder
}

TEST(Resources, ToolAddsAResourceAndKeepsTheBlock) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const std::string exe = d.filePath("exe").toStdString(), donnees = d.filePath("data").toStdString(),
                    sortie = d.filePath("out").toStdString();
  std::string avec_bloc = kImage;
  ASSERT_TRUE(Ecrit_Program_Block({"PRINT 1", "END"}, avec_bloc));
  Ecrit_Fichier(exe, avec_bloc);
  Ecrit_Fichier(donnees, std::string("x\0y", 3));
  QString erreurs;
  ASSERT_EQ(Outil({d.filePath("exe"), "notes.txt", "rcdata", d.filePath("data"), d.filePath("out")},
                  &erreurs), 0) << erreurs.toStdString();
  std::string octets;
  ASSERT_TRUE(Lit_Ressource_Fichier(sortie, "NOTES.TXT", "RCDATA", octets));
  EXPECT_EQ(octets, std::string("x\0y", 3));
  std::vector<std::string> lignes;
  uint64_t fin = 0;
  // The tool has to put the table in front of the block, since the block is looked for at the end
  // of the file.
  ASSERT_TRUE(Lit_Program_Block_Fichier(sortie, lignes, &fin));
  EXPECT_EQ(lignes, (std::vector<std::string>{"PRINT 1", "END"}));
  std::string tout = Lit(sortie);
  EXPECT_EQ(Image_Sans_Ressources(tout, fin), kImage);
  struct stat st {};
  ASSERT_EQ(::stat(sortie.c_str(), &st), 0);
  // The input was written by a plain ofstream, which gives no execute permission, so the tool sets
  // this mode itself instead of copying it. The mask 07777 also shows that no special bit is set.
  EXPECT_EQ(st.st_mode & 07777, 0755u);

  // In place, a second resource and then a replacement of the first.
  Ecrit_Fichier(donnees, "second");
  // Input and output are the same path here, so the tool must have read all it needs before the
  // old content is lost.
  ASSERT_EQ(Outil({d.filePath("out"), "B.BMP", "BITMAP", d.filePath("data"), d.filePath("out")}), 0);
  Ecrit_Fichier(donnees, "replaced");
  ASSERT_EQ(Outil({d.filePath("out"), "Notes.Txt", "RCDATA", d.filePath("data"), d.filePath("out")}), 0);
  tout = Lit(sortie);
  // `fin` has to be read again: the table has grown and the block behind it has moved.
  ASSERT_TRUE(Lit_Program_Block(tout, lignes, &fin));
  std::vector<Ressource> r;
  ASSERT_TRUE(Lit_Ressources(tout, fin, r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].nom, "NOTES.TXT");
  EXPECT_EQ(r[0].octets, "replaced");
  EXPECT_EQ(r[1].nom, "B.BMP");
  EXPECT_EQ(r[1].octets, "second");

  // A missing data file fails and leaves nothing behind.
  EXPECT_EQ(Outil({d.filePath("exe"), "N", "RCDATA", d.filePath("none"), d.filePath("new")}), 1);
  EXPECT_FALSE(QFileInfo::exists(d.filePath("new")));
  // The three files are exe, data and out. Hidden files are counted as well, so a temporary file
  // left by the failed run would show.
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// One run of the tool adds several resources, in order; an incomplete triple
// is refused before anything is written.
TEST(Resources, ToolAddsSeveralResourcesAtOnce) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  Ecrit_Fichier(d.filePath("exe").toStdString(), kImage);
  Ecrit_Fichier(d.filePath("a").toStdString(), "first");
  Ecrit_Fichier(d.filePath("b").toStdString(), "second");
  QString erreurs;
  // Three triples of name, type and data file stand between the input and the output. The third
  // repeats the first one's key in another case, so two resources result, still in first-seen
  // order.
  ASSERT_EQ(Outil({d.filePath("exe"), "Doc_A", "RCDATA", d.filePath("a"), "DOC_B", "rcdata", d.filePath("b"),
                   "doc_a", "RCDATA", d.filePath("b"), d.filePath("out")},
                  &erreurs), 0) << erreurs.toStdString();
  const std::string tout = Lit(d.filePath("out").toStdString());
  std::vector<Ressource> r;
  ASSERT_TRUE(Lit_Ressources(tout, tout.size(), r));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].nom, "DOC_A");
  EXPECT_EQ(r[0].octets, "second");  // the later triple replaces the earlier one
  EXPECT_EQ(r[1].nom, "DOC_B");
  EXPECT_EQ(r[1].octets, "second");
  // Between input and output the first list has four arguments and the second five, neither a
  // multiple of three. The third has two full triples, but the second of them has an empty name.
  for (const QStringList& mauvais :
       {QStringList{d.filePath("exe"), "N", "RCDATA", d.filePath("a"), "M", d.filePath("new")},
        QStringList{d.filePath("exe"), "N", "RCDATA", d.filePath("a"), "M", "RCDATA", d.filePath("new")},
        QStringList{d.filePath("exe"), "N", "RCDATA", d.filePath("a"), "", "RCDATA", d.filePath("b"),
                    d.filePath("new")}}) {
    EXPECT_EQ(Outil(mauvais), 1) << mauvais.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(d.filePath("new")));
  }
}

// The editor's file is the linked editor with the interpreter as its
// resource MERIDOLAN.
TEST(Resources, EditorCarriesTheInterpreter) {
  const std::string editeur = Lit(MERIDOLAN_EDITOR_BINARY);
  const std::string interpreteur = Lit(MERIDOLAN_BINARY);
  ASSERT_FALSE(interpreteur.empty());
  std::string octets;
  ASSERT_TRUE(Lit_Ressource_Fichier(MERIDOLAN_EDITOR_BINARY, "MERIDOLAN", "RCDATA", octets));
  // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the content of two
  // executables.
  EXPECT_TRUE(octets == interpreteur) << octets.size() << " bytes, the interpreter has "
                                      << interpreteur.size();
  EXPECT_TRUE(Image_Sans_Ressources(editeur, editeur.size()) == Lit(MERIDOLAN_EDITOR_BARE_BINARY));
  std::vector<Ressource> r;
  ASSERT_TRUE(Lit_Ressources(editeur, editeur.size(), r));
  // Each resource once: the interpreter, the keyword base, and the help
  // documents, each the bytes of its file editor/aide/<NAME>.html.
  std::map<std::string, const Ressource*> par_nom;
  // emplace refuses a key it already has, so a repeated name fails even if the types differ. The
  // map points into `r`, which must therefore stay unchanged while the map is used.
  for (const Ressource& x : r) EXPECT_TRUE(par_nom.emplace(x.nom, &x).second) << x.nom;
  EXPECT_EQ(par_nom.count("MERIDOLAN"), 1u);
  // Stops the test if the entry is missing, because operator[] below would then insert a null
  // pointer and follow it.
  ASSERT_EQ(par_nom.count("KEYWORDS"), 1u);
  EXPECT_EQ(par_nom["KEYWORDS"]->type, "RCDATA");
  EXPECT_TRUE(par_nom["KEYWORDS"]->octets == Lit(MERIDOLAN_KEYWORDS_FILE));
  const QStringList documents =
      QDir(QString(MERIDOLAN_SOURCE_DIR) + "/editor/aide").entryList({"*.html"}, QDir::Files);
  // Adding or removing a help document means changing this number. It also keeps a wrong folder
  // from passing, since an empty list would skip the loop below.
  EXPECT_EQ(documents.size(), 18);
  for (const QString& f : documents) {
    // Only the last suffix is removed. Stored names are in capitals and the map is searched by
    // exact bytes, so the file's base name must be in capitals too.
    const std::string nom = QFileInfo(f).completeBaseName().toStdString();
    ASSERT_EQ(par_nom.count(nom), 1u) << nom;
    EXPECT_EQ(par_nom[nom]->type, "RCDATA");
    EXPECT_TRUE(par_nom[nom]->octets == Lit(std::string(MERIDOLAN_SOURCE_DIR) + "/editor/aide/" + f.toStdString()))
        << nom;
  }
  struct stat st {};
  ASSERT_EQ(::stat(MERIDOLAN_EDITOR_BINARY, &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0111u);
}
