// Unit5: building executables. A stand-alone executable is the interpreter
// image with the program block of the source in front; an application also
// carries the pictures and text files of the current folder as resources.
// The whole file is made in memory and written under a temporary name, so a
// failed build leaves nothing runnable behind.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/cp1252.h"
#include "common/program_block.h"
#include "common/resources.h"
#include "common/string_list.h"
#include "editor/fichiers_editeur.h"
#include "editor/unit5.h"
#include "platform/dialogs.h"

namespace {

// Assembles an executable in a single string and writes it to disk as the last step.
// Construit_Executable asks for the target, reads the interpreter image, adds the resources of an
// application, expands the includes into Source_List and has the program block written into the
// image. Source_List belongs to the form and is also filled by a run, so it is emptied once the
// build has used it. A step that fails shows a message and the target is not written.
constexpr const char* kPas_Possible = "Not Possible To Create Stand-Alone Application";

// A picture loaded and saved again in its own format; false with the error
// text when it cannot be loaded.
bool Image_Resauvee(const std::string& octets, const char* format, std::string& sortie, std::string& erreur) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(octets.data()), static_cast<int>(octets.size()),
                          format)) {
    // The caller passes only "BMP" or "JPEG", so whatever is not "BMP" gets the JPEG text.
    erreur = std::string(format) == "BMP" ? "Bitmap image is not valid" : "JPEG error #42";
    return false;
  }
  QByteArray donnees;
  QBuffer tampon(&donnees);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, format)) {
    erreur = "Out of system resources";
    return false;
  }
  // The length is passed explicitly because picture data holds zero bytes, which would end a plain
  // C string early.
  sortie.assign(donnees.constData(), static_cast<size_t>(donnees.size()));
  return true;
}

}  // namespace

bool TForm5::Choisit_Fichier_Executable(std::string& chemin) {
  // Slot 0 means that no tab is in front, so there is nothing to build.
  if (FActiveSlot == 0) return false;
  std::string propose = Caption_Slot(FActiveSlot);
  // The star that marks a changed source goes first, otherwise the test for .BAS would miss it:
  // "prog.bas*" becomes "prog.bas", then "prog", and "prog.exe" is proposed.
  if (Finit_Par(propose, "*")) propose.pop_back();
  if (propose.size() >= 4 && Majuscules(propose.substr(propose.size() - 4)) == ".BAS")
    propose.resize(propose.size() - 4);
  propose += ".exe";
  std::string choisi;
  if (!Choisit_Fichier(true, "Exe Files (*.exe)", propose, choisi)) return false;
  if (choisi.size() < 4 || Majuscules(choisi.substr(choisi.size() - 4)) != ".EXE") {
    // Another three-letter extension is replaced and anything else is kept: "prog.txt" gives
    // "prog.exe", while "prog.c" gives "prog.c.exe".
    if (choisi.size() >= 4 && choisi[choisi.size() - 4] == '.') choisi.resize(choisi.size() - 4);
    choisi += ".exe";
  }
  // The question about replacing a file comes after the extension is settled, since the final name
  // may differ from the one picked in the dialog.
  if (!Remplacement_Accepte(choisi)) return false;
  chemin = choisi;
  return true;
}

void TForm5::Construit_Executable(bool application) {
  std::string cible;
  if (!Choisit_Fichier_Executable(cible)) return;
  std::string fichier;
  if (!Image_Interpreteur(fichier)) {
    Boite(kPas_Possible);
    return;
  }
  if (application) {
    Form10->show();
    Form10->setWindowTitle(Depuis_1252(Texte(
        "The following files are included in your APPLICATION (in executable file) :",
        "Les fichiers suivants sont inclus votre APPLICATION (en fichier executable) :")));
    Form10->Memo1->clear();
    Form10->Button1->hide();
    QDir ici(QDir::currentPath());
    // Hidden and system files count too, and sorting by name without regard to case fixes the
    // order in which resources are added.
    const QFileInfoList entrees =
        ici.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entree : entrees) {
      std::string nom = Vers_1252(entree.fileName());
      size_t point = nom.rfind('.');
      std::string ext = point == std::string::npos ? std::string() : Majuscules(nom.substr(point));
      const char* type = nullptr;
      if (ext == ".BMP") type = "BITMAP";
      else if (ext == ".JPG") type = "JPEG";
      else if (ext == ".TXT") type = "RCDATA";
      else if (ext != ".3DS" && ext != ".MD2" && ext != ".WAV") continue;
      if (type) {
        std::string octets, erreur, donnees;
        if (!Lit_Fichier_Source(entree.absoluteFilePath().toStdString(), octets, erreur)) {
          Boite(erreur);
          return;
        }
        if (ext == ".TXT") {
          // Splitting and joining again gives the text the line ends that Joint_Lignes writes,
          // whatever the file had.
          donnees = Joint_Lignes(Decoupe_Lignes(octets));
        } else if (!Image_Resauvee(octets, ext == ".BMP" ? "BMP" : "JPEG", donnees, erreur)) {
          Boite(erreur);
          return;
        }
        Ajoute_Ressource(fichier, Nom_Ressource(nom), type, donnees);
      }
      Form10->Memo1->appendPlainText(Depuis_1252(nom));
    }
    Form10->Button1->setText(Depuis_1252(Texte("CLICK TO CONTINUE", "CLIQUER POUR CONTINUER")));
    Form10->Button1->show();
  }
  if (!Expand_Includes()) {
    Boite(kPas_Possible);
  } else {
    size_t refusee = 0;
    if (!Ecrit_Program_Block(Source_List, fichier, &refusee)) {
      // Two length bytes hold no more than 65535 bytes a line.
      Boite(Texte("Line too long (more than 65535 characters) : ",
                  "Ligne trop longue (plus de 65535 caract\xE8res) : ") +
            std::to_string(refusee + 1));
      Boite(kPas_Possible);
    } else {
      std::string erreur;
      if (!Ecrit_Fichier_Sur(cible, fichier, true, erreur)) Boite(kPas_Possible);
    }
  }
  Source_List.clear();
  if (application) show();
}

void TForm5::StandAloneexe1Click() { Construit_Executable(false); }

void TForm5::BuildApplicationexe1Click() { Construit_Executable(true); }
