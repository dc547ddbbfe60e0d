// ZIP archives: made, extracted and compared byte for byte; crafted archives
// refused with nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zip.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

// Makes a string literal for the program text. Quotes inside s are not doubled, so it suits only
// names without them.
std::string Texte(const std::string& s) { return "\"" + s + "\""; }

// A time of even seconds (ZIP keeps two-second steps), local as ZIP stores it.
time_t Date(int jour) {
  // Years count from 1900 and months from 0, so Date(4) is 4 March 2020, 10:20:30 local time. The
  // -1 lets mktime find out whether summer time applies.
  std::tm t{};
  t.tm_year = 120;
  t.tm_mon = 2;
  t.tm_mday = jour;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

void Fixe_Date(const std::string& chemin, time_t date) {
  const utimbuf u{date, date};
  // A failed ASSERT leaves this helper only; the caller goes on, though the test is marked as
  // failed.
  ASSERT_EQ(::utime(chemin.c_str(), &u), 0) << chemin;
}

// The default values describe a path that does not exist, and Etat_De returns them unchanged when
// lstat fails.
struct Etat {
  bool existe = false, dossier = false, lien = false;
  time_t date = 0;
};
Etat Etat_De(const std::string& chemin) {
  // lstat describes a link itself, not its target. So a link to a folder gives lien and not
  // dossier, and a link with a missing target still counts as existing.
  struct stat s {};
  Etat e;
  if (::lstat(chemin.c_str(), &s) != 0) return e;
  e.existe = true;
  e.dossier = S_ISDIR(s.st_mode);
  e.lien = S_ISLNK(s.st_mode);
  e.date = s.st_mtime;
  return e;
}

struct Entree_Zip {
  std::string octets;
  time_t date = 0;
};
// The entries of an archive by name.
std::map<std::string, Entree_Zip> Entrees(const std::string& archive) {
  std::map<std::string, Entree_Zip> r;
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  // An archive that cannot be opened gives the same empty map as one without entries; a test that
  // expects no entries needs a second check to tell them apart.
  if (z == nullptr) return r;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    Entree_Zip e;
    e.date = st.mtime;
    // The buffer takes the size recorded in the archive before the read, because zip_fread writes
    // straight into it.
    e.octets.resize(st.size);
    if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
      zip_fread(f, e.octets.data(), st.size);
      zip_fclose(f);
    }
    // The name belongs to the open archive, so it is copied into the key before zip_discard. If a
    // name occurs twice, the later entry replaces the earlier.
    r[st.name] = e;
  }
  // Closes without writing anything, which is enough for an archive opened to be read.
  zip_discard(z);
  return r;
}

struct Entree_Fabriquee {
  std::string nom, octets;
  bool lien = false;
};
// An archive made entry by entry, names as they are.
void Fabrique(const std::string& archive, const std::vector<Entree_Fabriquee>& entrees) {
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const Entree_Fabriquee& e : entrees) {
    // The last argument, 0, leaves the bytes with the caller. libzip reads them when zip_close
    // writes the archive, so entrees must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(z, e.octets.data(), e.octets.size(), 0);
    const zip_int64_t i = zip_file_add(z, e.nom.c_str(), s, ZIP_FL_ENC_RAW);
    ASSERT_GE(i, 0) << e.nom;
    // The Unix mode goes in the upper 16 bits of the attributes: S_IFLNK | 0777 is A1FF in
    // hexadecimal, shifted to A1FF0000. The entry's bytes then serve as the link's target.
    if (e.lien)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// The length is given because the first byte is zero: without it the string would end there and be
// empty. The 11 bytes include the zero at the end.
const std::string kBinaire("\x00\x01\xFF\r\n\x80 zip\x00", 11);

class Archives : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = Dossier_Temporaire();
    src_ = d_ + "/src";
    ::mkdir(src_.c_str(), 0755);
    ::mkdir((src_ + "/sub").c_str(), 0755);
    ::mkdir((src_ + "/sub/deep").c_str(), 0755);
    ::mkdir((src_ + "/empty").c_str(), 0755);
    ::mkdir((d_ + "/outside").c_str(), 0755);
    Ecrit_Fichier_Test(d_ + "/outside/o.txt", "outside");
    Ecrit_Fichier_Test(src_ + "/a.txt", "alpha\r\n");
    Ecrit_Fichier_Test(src_ + "/sub/b.bin", kBinaire);
    Ecrit_Fichier_Test(src_ + "/sub/deep/c.txt", std::string(100000, 'c'));
    // A link to a folder is not followed; a link to a file gives its contents.
    ::symlink((d_ + "/outside").c_str(), (src_ + "/to_folder").c_str());
    ::symlink((d_ + "/outside/o.txt").c_str(), (src_ + "/to_file").c_str());
    // Dates come after all the files and links are made, since adding a name to a folder changes
    // that folder's own time. Setting a file's date does not touch its parent, so the folder dates
    // that follow hold.
    Fixe_Date(src_ + "/a.txt", Date(1));
    Fixe_Date(src_ + "/sub/b.bin", Date(2));
    Fixe_Date(src_ + "/sub/deep/c.txt", Date(3));
    Fixe_Date(src_ + "/sub/deep", Date(4));
    Fixe_Date(src_ + "/sub", Date(5));
    Fixe_Date(src_ + "/empty", Date(6));
  }
  std::string d_, src_;
};

// Names are relative to the archived folder, and folders end with a slash and have no bytes.
// to_folder is absent because that link is not followed, while to_file has the bytes of its
// target.
const std::map<std::string, std::string> kContenu = {
    {"a.txt", "alpha\r\n"}, {"empty/", ""}, {"sub/", ""}, {"sub/b.bin", kBinaire},
    {"sub/deep/", ""}, {"sub/deep/c.txt", std::string(100000, 'c')}, {"to_file", "outside"}};

}  // namespace

TEST_F(Archives, AddThenExtractGivesTheSameTree) {
  // The archive inside the folder it archives is left out of it, also when
  // made again over the first one.
  for (int fois = 0; fois < 2; ++fois) {
    // On the second pass out.zip already lies in the source folder, so this run shows that neither
    // the old archive nor the one being written becomes an entry.
    Execution r = Lance("ARCHIVER_ON\nARCHIVER_ADD " + Texte(src_) + ", " + Texte(src_ + "/out.zip") +
                        "\nARCHIVER_OFF");
    ASSERT_EQ(r.Boite(), "");
  }
  const auto entrees = Entrees(src_ + "/out.zip");
  std::map<std::string, std::string> contenu;
  for (const auto& [nom, e] : entrees) contenu[nom] = e.octets;
  EXPECT_EQ(contenu, kContenu);
  EXPECT_EQ(entrees.at("a.txt").date, Date(1));
  EXPECT_EQ(entrees.at("sub/deep/").date, Date(4));

  // Without ARCHIVER_ON, into a folder made with its parents; files there are replaced.
  const std::string dest = d_ + "/x/y";
  ::mkdir((d_ + "/x").c_str(), 0755);
  ::mkdir(dest.c_str(), 0755);
  // Longer than the seven new bytes, so writing over it without cutting the file would leave a
  // tail that the comparison finds.
  Ecrit_Fichier_Test(dest + "/a.txt", "old contents, longer than the new");
  ::symlink((d_ + "/outside/o.txt").c_str(), (dest + "/to_file").c_str());
  ASSERT_EQ(Lance("ARCHIVER_EXTRACT " + Texte(src_ + "/out.zip") + ", " + Texte(dest) + "\nARCHIVER_OFF").Boite(), "");
  for (const auto& [nom, octets] : kContenu) {
    const Etat e = Etat_De(dest + "/" + nom);
    EXPECT_TRUE(e.existe) << nom;
    // to_file was a link in the destination before the extraction; finding none here means that it
    // was replaced, not written through.
    EXPECT_FALSE(e.lien) << nom;
    if (nom.back() != '/') {
      EXPECT_EQ(Lit_Fichier_Test(dest + "/" + nom), octets) << nom;
    }
  }
  EXPECT_EQ(Lit_Fichier_Test(d_ + "/outside/o.txt"), "outside");
  EXPECT_FALSE(Etat_De(dest + "/to_folder").existe);
  EXPECT_FALSE(Etat_De(dest + "/out.zip").existe);
  EXPECT_EQ(Etat_De(dest + "/a.txt").date, Date(1));
  EXPECT_EQ(Etat_De(dest + "/sub/deep/c.txt").date, Date(3));
  // Writing a file into a folder renews the folder's time, so these dates match only if they are
  // set after the contents are in place.
  EXPECT_EQ(Etat_De(dest + "/sub/deep").date, Date(4));
  EXPECT_EQ(Etat_De(dest + "/sub").date, Date(5));
  EXPECT_EQ(Etat_De(dest + "/empty").date, Date(6));
}

TEST_F(Archives, ProgramNamesAndAnEmptyFolder) {
  const std::string vide = d_ + "/Nothing";
  ::mkdir(vide.c_str(), 0755);
  // Mixes a drive letter, a backslash and another case: the folder on disk is "Nothing". Followed
  // by "\..\E.zip", the name leads back to d_ and gives d_/E.zip.
  const std::string nom = "C:" + d_ + "\\nothing";
  ASSERT_EQ(Lance("ARCHIVER_ADD " + Texte(nom) + ", " + Texte(nom + "\\..\\E.zip")).Boite(), "");
  EXPECT_TRUE(Entrees(d_ + "/E.zip").empty());
  // A ZIP without entries is just its 22-byte end record. This size also proves that the archive
  // exists, which the empty map above does not.
  EXPECT_EQ(Lit_Fichier_Test(d_ + "/E.zip").size(), 22u);
  // "e.ZIP" must find E.zip in spite of the case. Repeated ARCHIVER_ON and ARCHIVER_OFF must raise
  // no box.
  ASSERT_EQ(Lance("ARCHIVER_ON\nARCHIVER_ON\nARCHIVER_EXTRACT " + Texte(nom + "\\..\\e.ZIP") + ", " +
                  Texte(d_ + "\\made\\here") + "\nARCHIVER_OFF\nARCHIVER_OFF")
                .Boite(),
            "");
  EXPECT_TRUE(Etat_De(d_ + "/made/here").dossier);
}

TEST_F(Archives, Faults) {
  Ecrit_Fichier_Test(d_ + "/old.zip", "old");
  Ecrit_Fichier_Test(d_ + "/bad.zip", "not an archive");
  const std::string externe = "Erreur Externe \r\nLigne = 1\r\n";
  // The second case names an existing file where a folder is required and gets the same error 161
  // as a missing path. The cases with "1 +" and "\"a\" +" break one argument at a time.
  Verifie_Boites({
      {"ARCHIVER_ADD " + Texte(d_ + "/missing") + ", " + Texte(d_ + "/m.zip"), "(161) Unknown directory. Line : 1"},
      {"ARCHIVER_ADD " + Texte(d_ + "/old.zip") + ", " + Texte(d_ + "/m.zip"), "(161) Unknown directory. Line : 1"},
      {"ARCHIVER_ADD 1 +, " + Texte(d_ + "/m.zip"), "(52) Not correct string expression*"},
      {"ARCHIVER_ADD " + Texte(src_) + ", 1 +", "(52) Not correct string expression*"},
      {"ARCHIVER_EXTRACT " + Texte(d_ + "/m.zip") + ", \"a\" +", "(52) Not correct string expression*"},
      {"ARCHIVER_ADD " + Texte(src_) + ", " + Texte(d_ + "/no/such/m.zip"),
       externe + "Cannot create the archive \"" + d_ + "/no/such/m.zip\"*"},
      {"ARCHIVER_ADD " + Texte(src_) + ", " + Texte("Q:\\m.zip"), externe + "Cannot reach \"Q:\\m.zip\"*"},
      {"ARCHIVER_ADD " + Texte(src_) + ", " + Texte(d_), externe + "Cannot create the archive \"" + d_ + "\"*"},
      {"ARCHIVER_EXTRACT " + Texte(d_ + "/none.zip") + ", " + Texte(d_ + "/e"),
       externe + "Cannot open the archive \"" + d_ + "/none.zip\"*"},
      {"ARCHIVER_EXTRACT " + Texte(d_ + "/bad.zip") + ", " + Texte(d_ + "/e"),
       externe + "Cannot open the archive \"" + d_ + "/bad.zip\"*"},
  });
  // The faults above must leave nothing behind, neither a partial archive nor a destination folder
  // made before the archive was opened.
  EXPECT_FALSE(Etat_De(d_ + "/m.zip").existe);
  EXPECT_FALSE(Etat_De(d_ + "/e").existe);
  // A file that cannot be read fails the new archive; the old file stays.
  ::symlink("/proc/self/mem", (src_ + "/unreadable").c_str());
  // Links to files are archived by contents, so the added link makes the program read
  // /proc/self/mem, which fails at its start. The target is the existing old.zip, to see whether a
  // failure spoils it.
  Verifie_Boites({{"ARCHIVER_ADD " + Texte(src_) + ", " + Texte(d_ + "/old.zip"),
                   externe + "Cannot create the archive \"" + d_ + "/old.zip\"*"}});
  EXPECT_EQ(Lit_Fichier_Test(d_ + "/old.zip"), "old");
  // No temporary file is left beside it.
  int fichiers = 0;
  // Counts the regular files directly in d_, whatever their names, so a leftover is noticed
  // without knowing how a temporary file would be called.
  for (const auto& e : std::filesystem::directory_iterator(d_)) fichiers += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(fichiers, 2);  // old.zip, bad.zip
}

// Every entry is checked first: one that would land outside the destination
// refuses the archive and nothing is written.
TEST_F(Archives, CraftedArchivesAreRefused) {
  ::symlink((d_ + "/outside").c_str(), (d_ + "/dest_link").c_str());
  const std::string dest = d_ + "/dest";
  // "a/../../x" leads from dest to d_/x, and so does its form with backslashes. "in/../x" would
  // end inside the destination and is refused all the same, so a ".." part is not accepted even
  // where it does no harm.
  struct Cas {
    std::string entree;
    bool par_lien;  // the destination holds a link "out" to the outside folder
  } cas[] = {{"../x", false},      {"a/../../x", false}, {"a\\..\\..\\x", false}, {"/x", false},
             {"\\x", false},       {"C:\\x", false},     {"c:x", false},          {"out/x", true},
             {"out/new/x", true},  {"in/../x", false},   {"..", false}};
  // The destination is made afresh and removed for each case. rmdir takes only an empty folder, so
  // the earlier checks that nothing was written are also what lets the next case start clean.
  for (const Cas& c : cas) {
    ::mkdir(dest.c_str(), 0755);
    if (c.par_lien) ::symlink((d_ + "/outside").c_str(), (dest + "/out").c_str());
    const std::string zip = d_ + "/crafted.zip";
    // The bad entry comes last on purpose: if entries were checked while being extracted, ok.txt
    // and dir would already be on disk.
    Fabrique(zip, {{"ok.txt", "ok"}, {"dir/", ""}, {c.entree, "bad"}});
    Execution r = Lance("ARCHIVER_EXTRACT " + Texte(zip) + ", " + Texte(dest));
    EXPECT_EQ(r.Boite(), "Erreur Externe \r\nLigne = 1\r\nUnsafe entry \"" + c.entree + "\" in the archive \"" + zip + "\"")
        << c.entree;
    EXPECT_FALSE(Etat_De(dest + "/ok.txt").existe) << c.entree;
    EXPECT_FALSE(Etat_De(dest + "/dir").existe) << c.entree;
    // The places where the entries would land: "../x" in d_, "out/x" in the outside folder, and
    // "out/new/x" would first create a folder there.
    EXPECT_FALSE(Etat_De(d_ + "/x").existe) << c.entree;
    EXPECT_FALSE(Etat_De(d_ + "/outside/x").existe) << c.entree;
    EXPECT_FALSE(Etat_De(d_ + "/outside/new").existe) << c.entree;
    ::unlink((dest + "/out").c_str());
    ::rmdir(dest.c_str());
  }
  // A link inside the destination that stays inside it is followed.
  ::mkdir(dest.c_str(), 0755);
  ::mkdir((dest + "/real").c_str(), 0755);
  ::symlink("real", (dest + "/alias").c_str());
  // alias points to real by a relative link, so the entry lands in dest/real/x. Refusing every
  // link in a path would break this case.
  Fabrique(d_ + "/inside.zip", {{"alias/x", "x"}});
  EXPECT_EQ(Lance("ARCHIVER_EXTRACT " + Texte(d_ + "/inside.zip") + ", " + Texte(dest)).Boite(), "");
  EXPECT_EQ(Lit_Fichier_Test(dest + "/real/x"), "x");
}

// Stored links are not created: a file stored under the link's name later
// lands in a real folder of the destination.
TEST_F(Archives, StoredLinksAreNotCreated) {
  const std::string dest = d_ + "/dest";
  // The first entry is a link whose bytes name the outside folder. Were it created, "lien/x" would
  // be written through it to outside/x. The last entry shows that extraction goes on after the
  // skipped link.
  Fabrique(d_ + "/links.zip", {{"lien", d_ + "/outside", true}, {"lien/x", "x"}, {"f", "f"}});
  EXPECT_EQ(Lance("ARCHIVER_EXTRACT " + Texte(d_ + "/links.zip") + ", " + Texte(dest)).Boite(), "");
  // Etat_De does not follow links, so dossier is true only for a real folder, made here for the
  // sake of "lien/x".
  EXPECT_TRUE(Etat_De(dest + "/lien").dossier);
  EXPECT_EQ(Lit_Fichier_Test(dest + "/lien/x"), "x");
  EXPECT_EQ(Lit_Fichier_Test(dest + "/f"), "f");
  EXPECT_FALSE(Etat_De(d_ + "/outside/x").existe);
  Fabrique(d_ + "/link.zip", {{"seul", "/etc/passwd", true}});
  EXPECT_EQ(Lance("ARCHIVER_EXTRACT " + Texte(d_ + "/link.zip") + ", " + Texte(d_ + "/d2")).Boite(), "");
  // With no later entry under its name, a stored link leaves nothing at all; lstat would report
  // even a link whose target is missing.
  EXPECT_FALSE(Etat_De(d_ + "/d2/seul").existe);
}
