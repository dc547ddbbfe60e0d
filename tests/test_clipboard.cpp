// The clipboard statements on real widgets, and the clipboard's text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <string>

#include "interpreter/core/dobjos.h"
#include "interpreter/core/error.h"
#include "interpreter/core/expression.h"
#include "interpreter/core/objets_qt.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "tests/harness.h"

namespace {

// Looks up the widget created for an object type and number. The cast gives null for an empty slot
// or a widget of another class, so the tests assert the pointers before using them.
template <class T>
T* Objet(int32_t type, int32_t n) {
  return qobject_cast<T*>(Instances_Objets[static_cast<size_t>(type)][static_cast<size_t>(n)]);
}

// Runs statements on the objects the last run left.
Execution Instructions(const std::vector<std::string>& lignes) {
  // Each statement is put straight into Instruction_Courante and executed, with no new program
  // run, so the widgets and their selections survive. An error does not stop the loop, and the
  // boxes of the whole list are gathered in one result.
  return Capture([&] {
    for (const std::string& l : lignes) {
      Form1->Instruction_Courante = l;
      Execute_Instruction();
    }
  });
}

// Two-colour checkerboard: (0,0) has an even sum and gets 0xFFFFFF00, (1,0) gets 0xFF2040A0. The
// tests use unequal sides, so swapped dimensions would show.
QImage Damier(int l, int h) {
  QImage image(l, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < l; ++x) image.setPixel(x, y, (x + y) % 2 ? 0xFF2040A0u : 0xFFFFFF00u);
  return image;
}

// The first setPosition moves anchor and cursor together, the second moves the cursor alone, which
// selects debut up to but not including fin. Equal values just place the caret. textCursor()
// returns a copy, hence the final setTextCursor.
void Selectionne(QPlainTextEdit* m, int debut, int fin) {
  QTextCursor c = m->textCursor();
  c.setPosition(debut);
  c.setPosition(fin, QTextCursor::KeepAnchor);
  m->setTextCursor(c);
}

}  // namespace

TEST(Clipboard, MemoCutCopyPasteTheSelection) {
  ASSERT_EQ(Lance("MEMO 1\nMEMO 2").Boite(), "");
  auto* m1 = Objet<QPlainTextEdit>(kMEMO, 1);
  auto* m2 = Objet<QPlainTextEdit>(kMEMO, 2);
  ASSERT_TRUE(m1 && m2);
  m1->setPlainText(QString::fromUtf8("caf\u00e9 noir"));
  Selectionne(m1, 0, 4);
  m2->setPlainText("[]");
  // An empty selection between the brackets: the paste must insert there and keep both.
  Selectionne(m2, 1, 1);
  EXPECT_EQ(Instructions({"CLIPBOARD_COPY 1", "CLIPBOARD_PASTE 2"}).Boite(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\u00e9"));
  EXPECT_EQ(m1->toPlainText(), QString::fromUtf8("caf\u00e9 noir"));
  EXPECT_EQ(m2->toPlainText(), QString::fromUtf8("[caf\u00e9]"));
  // Positions 4 to 9 hold " noir" with its leading space, so the cut leaves the four letters
  // before it.
  Selectionne(m1, 4, 9);
  EXPECT_EQ(Instructions({"CLIPBOARD_CUT 1"}).Boite(), "");
  EXPECT_EQ(m1->toPlainText(), QString::fromUtf8("caf\u00e9"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), " noir");
  // A text of the program's becomes the clipboard's text and reads back.
  EXPECT_EQ(Instructions({"CLIPBOARD_STRING_COPY \"l\xE0\" + \"-bas\"", "PASTE 2"}).Boite().substr(0, 4), "(32)");
  // The program's byte E0 must arrive as the Unicode letter U+00E0. The refused PASTE 2 leaves the
  // clipboard as it was.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("l\u00e0-bas"));
  // The evaluator is called directly below, so its error flag is reset by hand first.
  Erreur_Evaluation = 0;
  EXPECT_EQ(Evalue_Expression_Chaine("CLIPBOARD_STRING_PASTE$"), "l\xE0-bas");
  Selectionne(m2, 0, 0);
  EXPECT_EQ(Instructions({"CLIPBOARD_PASTE 2"}).Boite(), "");
  EXPECT_EQ(m2->toPlainText(), QString::fromUtf8("l\u00e0-bas[caf\u00e9]"));
}

TEST(Clipboard, PictureAndImageCopyAndPasteBitmaps) {
  ASSERT_EQ(Lance("PICTURE 1\nIMAGE 2\nPICTURE 3").Boite(), "");
  auto* p1 = Objet<TImage_Objet>(kPICTURE, 1);
  auto* p3 = Objet<TImage_Objet>(kPICTURE, 3);
  TImage_Memoire* i2 = Image_Memoire(2);
  ASSERT_TRUE(p1 && p3 && i2);
  const QImage damier = Damier(7, 5);
  p1->Remplace_Image(damier);
  EXPECT_EQ(Instructions({"CLIPBOARD_COPY 1", "CLIPBOARD_PASTE 2"}).Boite(), "");
  // QImage equality also compares formats, so both sides are brought to RGB32.
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), damier);
  // A paste converts the bitmap to the image's own format instead of adopting the clipboard's.
  EXPECT_EQ(i2->Image.format(), i2->Format);
  EXPECT_EQ(i2->Image.convertToFormat(QImage::Format_RGB32), damier);
  // From the image to the other picture, which takes its size.
  i2->Image = Damier(3, 9).convertToFormat(i2->Format);
  EXPECT_EQ(Instructions({"CLIPBOARD_COPY 2", "CLIPBOARD_PASTE 3"}).Boite(), "");
  EXPECT_EQ(p3->Image_Actuelle().convertToFormat(QImage::Format_RGB32), Damier(3, 9));
  // Text in the clipboard pastes nothing into a bitmap.
  EXPECT_EQ(Instructions({"CLIPBOARD_STRING_COPY \"text\"", "CLIPBOARD_PASTE 3", "CLIPBOARD_PASTE 2"}).Boite(), "");
  EXPECT_EQ(p3->Image_Actuelle().convertToFormat(QImage::Format_RGB32), Damier(3, 9));
  EXPECT_EQ(i2->Image.convertToFormat(QImage::Format_RGB32), Damier(3, 9));
}

TEST(Clipboard, ObjectChecksThenKind) {
  // The cases fix the order of the checks. 1.4 reaches object 1, yet -0.4 is out of range while 0
  // gives error 50, so the range is tested before rounding. A bitmap accepts copy and paste but
  // refuses a cut.
  Verifie_Boites({
      {"PICTURE 1\nCLIPBOARD_CUT 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"IMAGE 1\nCLIPBOARD_CUT 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"BUTTON 1\nCLIPBOARD_COPY 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"EDIT 1\nCLIPBOARD_PASTE 1", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"CLIPBOARD_COPY 0", "(50) Not successful command for this kind of OBJECT. Line : 1"},
      {"MEMO 1\nCLIPBOARD_COPY 2", "(51) OBJECT does not exist (Not Created). Line : 2"},
      {"MEMO 1\nCLIPBOARD_COPY 1.4", ""},
      {"BUTTON 1\nCLIPBOARD_COPY 1.4", "(50) Not successful command for this kind of OBJECT. Line : 2"},
      {"MEMO 1\nCLIPBOARD_COPY -0.4", "(47) OBJECT number out of range. Line : 2"},
      {"CLIPBOARD_PASTE 1000000", "(47) OBJECT number out of range. Line : 1"},
      {"CLIPBOARD_CUT 1 +", "(46) Not correct expression in OBJECT number : *"},
      {"CLIPBOARD_STRING_COPY 1 +", "(52) Not correct string expression*"},
  });
}
