// The editor's tool windows: STRINGS, RGB -> COLOR, COLOR -> RGB and its
// colour conversions, CODES on the shared key table, SYSTEM TEST on the
// port, spreadsheet and MIDI layers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/cp1252.h"
#include "editor/outils.h"
#include "platform/midi.h"
#include "platform/port_parallele.h"

namespace {

// Gives the label's text as Windows-1252 bytes, so expected values can be written as plain
// literals with escapes such as \xE9 and compared byte for byte, without depending on the encoding
// of this source.
std::string Texte(const QLabel* l) { return Vers_1252(l->text()); }

// Reads the colour set in the frame's palette, not a painted pixel, so the window need not be
// shown.
QColor Fond(const QFrame* f) { return f->palette().color(QPalette::Window); }

// Sends a lone left-button release straight to the widget. sendEvent delivers it before returning,
// so its effects can be checked on the next line. Qt does no hit test on an event sent this way,
// which lets the tests pass points outside the widget, such as a negative x.
void Relache(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(OutilChaines, CodeOfACharacter) {
  struct Cas {
    QString champ;
    std::string attendu;
  };
  // A QString holds UTF-16, so U+1F600 takes two units and its first one is a lone surrogate with
  // no Windows-1252 byte. The euro sign is U+20AC in Unicode but byte 0x80 in the code page, hence
  // 128.
  const std::vector<Cas> cas = {
      {"A", "ASC(\"A\") = 65"},
      {"AB", "ASC(\"A\") = 65"},  // the first character only
      {" ", "ASC(\" \") = 32"},
      {"?", "ASC(\"?\") = 63"},
      {QString(QChar(0xE9)), "ASC(\"\xE9\") = 233"},
      {QString(QChar(0x20AC)), "ASC(\"\x80\") = 128"},  // the euro sign is a 1252 byte
      {"", "Try again"},
      {QString(QChar(0x4E2D)), "Try again"},             // not in the code page
      {QString::fromUcs4(U"\U0001F600"), "Try again"},  // outside the basic plane
  };
  // The typed text is added to a failure message as UTF-8, since several rows share the same
  // expected "Try again".
  for (const Cas& c : cas) EXPECT_EQ(Texte_Asc(c.champ), c.attendu) << c.champ.toStdString();
}

TEST(OutilChaines, CharacterOfACode) {
  struct Cas {
    QString champ;
    std::string attendu;
  };
  // The result repeats the number as it was read, before it is reduced to a byte: 321 = 256 + 65
  // and -191 = -256 + 65 both give "A" yet keep their own value in the text. A plus sign is
  // accepted but not repeated. Blanks, decimals, trailing letters, double signs and a number
  // beyond 32 bits all end in "Try again".
  const std::vector<Cas> cas = {
      {"65", "CHR$(65) = \"A\""},
      {"321", "CHR$(321) = \"A\""},  // the low 8 bits
      {"-191", "CHR$(-191) = \"A\""},
      {"+66", "CHR$(66) = \"B\""},
      {"128", "CHR$(128) = \"\x80\""},
      {"255", "CHR$(255) = \"\xFF\""},
      {"x", "Try again"},
      {"", "Try again"},
      {"6.5", "Try again"},
      {"12x", "Try again"},
      {" 65", "Try again"},
      {"+-5", "Try again"},
      {"99999999999", "Try again"},
  };
  for (const Cas& c : cas) EXPECT_EQ(Texte_Chr(c.champ), c.attendu) << c.champ.toStdString();
}

TEST(OutilChaines, ButtonsFillTheResultLabelsAndActivationSetsTheLanguage) {
  // The window follows later changes of this variable, as the end of the test shows, so it has to
  // be declared before the form and outlive it. 1 selects English and 0 French.
  uint8_t anglais = 1;
  TForm16 f(anglais, nullptr);
  EXPECT_EQ(f.windowTitle(), "STRINGS");
  f.Edit1->setText("A");
  f.Button1->click();
  EXPECT_EQ(Texte(f.Label2), "ASC(\"A\") = 65");
  // An empty field must replace the earlier good result; leaving the old text there would show an
  // answer to a question no longer asked.
  f.Edit1->clear();
  f.Button1->click();
  EXPECT_EQ(Texte(f.Label2), "Try again");
  f.Edit2->setText("65");
  f.Button2->click();
  EXPECT_EQ(Texte(f.Label4), "CHR$(65) = \"A\"");
  f.Edit2->setText("x");
  f.Button2->click();
  EXPECT_EQ(Texte(f.Label4), "Try again");

  // Changing the variable alone is not what the test relies on: the texts are read after
  // FormActivate, called here directly because the window is never shown.
  anglais = 0;
  f.FormActivate();
  EXPECT_EQ(Texte(f.Label1), "ASC         Tapez un caract\xE8re :");
  EXPECT_EQ(Texte(f.Label3), "CHR$      Taper un nombre (0-255):");
  EXPECT_EQ(f.Button1->text(), "Conversion =>");
  EXPECT_EQ(f.Button2->text(), "Conversion =>");
  EXPECT_EQ(Texte(f.Label4), "Try again");  // results stay
  anglais = 1;
  f.FormActivate();
  EXPECT_EQ(Texte(f.Label1), "ASC         Type a character :");
  EXPECT_EQ(f.Button2->text(), "Convert =>");
}

TEST(OutilCouleurs, HsvToRgb) {
  struct Cas {
    int h, s, v, r, g, b;
  };
  // What is taken off v is truncated, so results lean upwards. For (200, 100, 50), 50 x 100 / 255
  // = 19.6 gives red 50 - 19 = 31, and a third of it, 6.5, gives green 50 - 6 = 44. For hue 359,
  // 255 x 59 / 60 = 250.75 leaves blue at 5. With hue 0 the saturation is ignored and the three
  // components equal v.
  const std::vector<Cas> cas = {
      {360, 255, 255, 255, 0, 0}, {120, 255, 255, 0, 255, 0}, {240, 255, 255, 0, 0, 255},
      {0, 255, 255, 255, 255, 255},  // hue 0 is no hue
      {180, 0, 200, 200, 200, 200},  {90, 255, 0, 0, 0, 0},
      {60, 255, 255, 255, 255, 0},   {30, 255, 255, 255, 128, 0},  // 127.5 truncated off 255
      {200, 100, 50, 31, 44, 50},    {359, 255, 255, 255, 0, 5},
      {400, 255, 255, 0, 0, 0},  // no sector
  };
  for (const Cas& c : cas) {
    // Starting at -1, which no row expects, shows that the function writes all three results, even
    // for a hue that has no sector.
    int r = -1, g = -1, b = -1;
    Hsv_To_Rgb(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({c.r, c.g, c.b}))
        << c.h << "," << c.s << "," << c.v;
  }
}

TEST(OutilCouleurs, RgbToHsv) {
  struct Cas {
    int r, g, b, v, s, h;
  };
  // Pure red is given hue 360, because 0 is kept for greys and black. For (10, 20, 30), s = 20 x
  // 255 / 30 = 170 and h = 240 + (10 - 20) x 60 / 20 = 210. For (20, 10, 19), s = 127.5 is cut to
  // 127 and h = -54 becomes 306. Black has a maximum of 0 and must give s = 0 rather than divide
  // by it.
  const std::vector<Cas> cas = {
      {255, 0, 0, 255, 255, 360}, {0, 0, 0, 0, 0, 0},         {0, 255, 0, 255, 255, 120},
      {0, 0, 255, 255, 255, 240}, {255, 0, 255, 255, 255, 300}, {255, 128, 0, 255, 255, 30},
      {128, 128, 128, 128, 0, 0}, {10, 20, 30, 30, 170, 210},
      // (0 - 1) * 60 div 255 is 0 toward zero, then 360; a floor would give 359.
      {255, 0, 1, 255, 255, 360},
      {20, 10, 19, 20, 127, 306},
  };
  for (const Cas& c : cas) {
    int v = -1, s = -1, h = -1;
    // The results come in the order v, s, h, the reverse of the h, s, v that Hsv_To_Rgb takes; all
    // six are ints, so the compiler would not notice a swap.
    Rgb_To_Hsv(c.r, c.g, c.b, v, s, h);
    EXPECT_EQ(std::vector<int>({v, s, h}), std::vector<int>({c.v, c.s, c.h}))
        << c.r << "," << c.g << "," << c.b;
  }
}

TEST(OutilCouleurs, TrackBarsMixTheColour) {
  uint8_t anglais = 1;
  TForm17 f(anglais, nullptr);
  // Before any slider moves the colour is black, which matches three sliders at 0.
  EXPECT_EQ(Fond(f.Panel1), QColor(0, 0, 0));
  for (QSlider* s : {f.TrackBar1, f.TrackBar2, f.TrackBar3}) {
    EXPECT_EQ(s->minimum(), 0);
    EXPECT_EQ(s->maximum(), 255);
  }
  // Moving a slider from code emits Qt's valueChanged just as a drag does, so the labels and the
  // panel are up to date when setValue returns. Setting a slider to the value it already has emits
  // nothing.
  f.TrackBar1->setValue(255);
  f.TrackBar2->setValue(128);
  f.TrackBar3->setValue(0);
  EXPECT_EQ(Texte(f.Label7), "COLOR = (255,128,0)");
  EXPECT_EQ(Texte(f.Label2), "255");
  EXPECT_EQ(Texte(f.Label4), "128");
  EXPECT_EQ(Texte(f.Label6), "0");
  EXPECT_EQ(Fond(f.Panel1), QColor(255, 128, 0));
  // The public components must agree with the panel and the text, since the result line is rebuilt
  // after a language change without any slider being moved.
  EXPECT_EQ(std::vector<int>({f.red, f.green, f.blue}), std::vector<int>({255, 128, 0}));

  // The language switch's texts, then the activation rebuilds the result.
  f.Applique_Langue(0);
  EXPECT_EQ(f.windowTitle(), "RVB -> COULEUR");
  EXPECT_EQ(Texte(f.Label1) + Texte(f.Label3) + Texte(f.Label5), "ROUGEVERTBLEU");
  // Switching the language puts back the initial text, with an arrow and zeros, although the
  // colour is still (255,128,0). The FormActivate that follows is what restores the real values.
  EXPECT_EQ(Texte(f.Label7), "COULEUR -> (0,0,0)");
  // Applique_Langue took its language as an argument and left this variable at 1, so it has to be
  // changed here before FormActivate can give French.
  anglais = 0;
  f.FormActivate();
  EXPECT_EQ(Texte(f.Label7), "COULEUR = (255,128,0)");
  anglais = 1;
  f.FormActivate();
  EXPECT_EQ(f.windowTitle(), "RGB -> COLOR");
  EXPECT_EQ(Texte(f.Label7), "COLOR = (255,128,0)");
}

TEST(OutilCouleurs, HueStripThenSquareChooseAColour) {
  uint8_t anglais = 1;
  TForm19 f(anglais, nullptr);
  // One column for each hue needs a strip 360 pixels wide. These sizes are asserted because the
  // pixel reads below use coordinates that must lie inside the pictures.
  ASSERT_EQ(f.Image1->Image.size(), QSize(360, 41));
  ASSERT_EQ(f.Image2->Image.size(), QSize(255, 255));
  EXPECT_EQ(f.Image1->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(f.Image2->cursor().shape(), Qt::CrossCursor);
  // The strip: column x in the hue x, on the whole height.
  for (int x : {1, 60, 120, 240, 359})
    for (int y : {0, 40}) {
      // The expected colour comes from Hsv_To_Rgb at full saturation and value, so this checks the
      // layout of the strip and leaves the conversion to its own test. Column 0 is not sampled, as
      // hue 0 would give white there.
      int r = 0, g = 0, b = 0;
      Hsv_To_Rgb(x, 255, 255, r, g, b);
      EXPECT_EQ(f.Image1->Image.pixelColor(x, y), QColor(r, g, b)) << x << "," << y;
    }

  // A release outside a picture reads nothing and changes nothing.
  const QImage avant = f.Image2->Image;
  // The strip is 41 pixels high, so y = 60 falls below it, and x = -3 falls to its left. The copy
  // taken before shares its pixels with the picture until one of them is written, so it still
  // holds the earlier state for the comparison.
  Relache(f.Image1, QPoint(120, 60));
  Relache(f.Image1, QPoint(-3, 10));
  EXPECT_EQ(f.Image2->Image, avant);

  // Hue 120: saturation grows to the right, value falls to the bottom.
  Relache(f.Image1, QPoint(120, 20));
  // Column x stands for saturation x and row y for value 255 - y, both stopping at 254. The upper
  // right corner is thus 255 - 254 = 1 in red and blue, not 0, and the lower left one is (1,1,1),
  // not black.
  EXPECT_EQ(f.Image2->Image.pixelColor(254, 0), QColor(1, 255, 1));
  EXPECT_EQ(f.Image2->Image.pixelColor(0, 0), QColor(255, 255, 255));
  EXPECT_EQ(f.Image2->Image.pixelColor(0, 254), QColor(1, 1, 1));

  Relache(f.Image2, QPoint(254, 0));
  EXPECT_EQ(Texte(f.Label3), "Chosen Color = (1,255,1)");
  EXPECT_EQ(Fond(f.Panel1), QColor(1, 255, 1));
  // The square is 255 pixels wide, so x = 300 is outside, as is y = -1. The text and the stored
  // components must both keep the last valid choice.
  Relache(f.Image2, QPoint(300, 10));
  Relache(f.Image2, QPoint(10, -1));
  EXPECT_EQ(Texte(f.Label3), "Chosen Color = (1,255,1)");
  EXPECT_EQ(std::vector<int>({f.red, f.green, f.blue}), std::vector<int>({1, 255, 1}));

  anglais = 0;
  f.FormActivate();
  EXPECT_EQ(f.windowTitle(), "COULEUR -> RVB");
  EXPECT_EQ(Texte(f.Label1), "1) Choisir une Couleur Brute");
  // The literal is cut in two because c is a hexadecimal digit: written in one piece, the escape
  // would swallow it and no longer mean the single byte \xE9.
  EXPECT_EQ(Texte(f.Label2), "2) Choisir une Couleur Pr\xE9" "cise");
  // The colour chosen before the switch survives it; only the words around the numbers change.
  EXPECT_EQ(Texte(f.Label3), "Couleur Choisie = (1,255,1)");
}

TEST(OutilTouches, CodesOfAKeyAndItsModifiers) {
  uint8_t anglais = 1;
  TForm20 f(anglais, nullptr);
  struct Cas {
    Qt::KeyboardModifiers m;
    int special;
  };
  // Single modifiers give 1 to 3 and pairs 4 to 6. With all three held the result is 6, the same
  // as Alt with Control, so Shift is not told apart in that case.
  const std::vector<Cas> cas = {
      {Qt::NoModifier, 0},
      {Qt::ShiftModifier, 1},
      {Qt::AltModifier, 2},
      {Qt::ControlModifier, 3},
      {Qt::ShiftModifier | Qt::AltModifier, 4},
      {Qt::ShiftModifier | Qt::ControlModifier, 5},
      {Qt::AltModifier | Qt::ControlModifier, 6},
      {Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 6},
  };
  for (const Cas& c : cas) {
    // Events go to the form itself, so neither focus nor a visible window is needed. The key code
    // has to stay 65 whatever the modifiers are, as they are reported on their own line.
    QKeyEvent bas(QEvent::KeyPress, Qt::Key_A, c.m, "a");
    QApplication::sendEvent(&f, &bas);
    EXPECT_EQ(Texte(f.Label2), "KEY_DOWN_CODE = 65");
    EXPECT_EQ(Texte(f.Label3), "KEY_DOWN_SPECIAL = " + std::to_string(c.special)) << c.m.toInt();
    QKeyEvent haut(QEvent::KeyRelease, Qt::Key_A, c.m, "a");
    QApplication::sendEvent(&f, &haut);
    EXPECT_EQ(Texte(f.Label4), "KEY_UP_CODE = 65");
    EXPECT_EQ(Texte(f.Label5), "KEY_UP_SPECIAL = " + std::to_string(c.special)) << c.m.toInt();
  }
}

TEST(OutilTouches, ScancodeIsTheHighestKeyDownOrPressedSinceTheLastReading) {
  uint8_t anglais = 1;
  TForm20 f(anglais, nullptr);
  // This constructor also carries the native scan code, which the test above leaves out. Qt has a
  // single Key_Control and a single Key_Shift for the left and right keys, so the native code is
  // what can tell the two sides apart.
  auto envoie = [&](QEvent::Type t, int touche, Qt::KeyboardModifiers m, quint32 natif) {
    QKeyEvent e(t, touche, m, natif, 0, 0);
    QApplication::sendEvent(&f, &e);
  };
  struct Pas {
    QEvent::Type type;
    int touche;
    Qt::KeyboardModifiers m;
    quint32 natif;
    std::string scancode;  // after a press
  };
  // The steps run in order on one form and build on each other, so one cannot be moved or removed
  // alone. After F1 is released, B gives 66 because A, still held, is only 65. The final Space is
  // the lowest code here: any earlier key wrongly left down would outrank its 32.
  const std::vector<Pas> pas = {
      {QEvent::KeyPress, Qt::Key_A, {}, 38, "SCANCODE = 65"},
      {QEvent::KeyPress, Qt::Key_F1, {}, 67, "SCANCODE = 112"},  // A still held
      {QEvent::KeyRelease, Qt::Key_F1, {}, 67, ""},
      {QEvent::KeyPress, Qt::Key_B, {}, 56, "SCANCODE = 66"},
      {QEvent::KeyRelease, Qt::Key_B, {}, 56, ""},
      {QEvent::KeyRelease, Qt::Key_A, {}, 38, ""},
      // Shift marks its left code (160) as held, which then outranks A.
      {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, "SCANCODE = 160"},
      {QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38, "SCANCODE = 160"},
      {QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, 38, ""},
      {QEvent::KeyRelease, Qt::Key_Shift, {}, 50, ""},
      {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, "SCANCODE = 163"},
      {QEvent::KeyRelease, Qt::Key_Control, {}, 105, ""},
      {QEvent::KeyPress, Qt::Key_Space, {}, 65, "SCANCODE = 32"},
  };
  for (size_t i = 0; i < pas.size(); ++i) {
    const Pas& p = pas[i];
    envoie(p.type, p.touche, p.m, p.natif);
    // Steps that release a key have an empty text and only prepare the state for the next press.
    if (!p.scancode.empty()) {
      EXPECT_EQ(Texte(f.Label6), p.scancode) << "step " << i;
    }
  }
  anglais = 0;
  f.FormActivate();
  EXPECT_EQ(Texte(f.Label1), "Taper sur une touche");
}

namespace {

// Ports claimed by number, with nothing behind them.
class Ports_Test : public Couche_Port_Parallele {
 public:
  explicit Ports_Test(int nombre) : nombre_(nombre) {}

 protected:
  // The number of entries is what the tests vary; with 0 the layer finds no port. No real device
  // is opened, so there is also nothing to give back in Libere_Peripherique.
  std::vector<Peripherique> Reclame_Peripheriques() override {
    std::vector<Peripherique> r;
    for (int i = 0; i < nombre_; ++i) r.push_back({-1, 888});
    return r;
  }
  void Libere_Peripherique(const Peripherique&) override {}

 private:
  int nombre_;
};

class TestSysteme : public ::testing::Test {
 protected:
  // Both layers are global. Putting null back lets the next test reach the machine's own layers,
  // and it runs even when an assertion has stopped the test early.
  void TearDown() override {
    Installe_Port_Parallele(nullptr);
    Installe_Sortie_Midi(nullptr);
  }
  std::vector<std::string> Lignes(const TForm18& f) {
    std::vector<std::string> r;
    // Counting starts at 1, so Label[0] is left out and entry 0 of the result is Label[1]. The
    // expected lists therefore hold 19 lines: 5 for the port, 8 for the spreadsheet and 6 for
    // MIDI.
    for (size_t i = 1; i < f.Label.size(); ++i) r.push_back(Texte(f.Label[i]));
    return r;
  }
};

}  // namespace

TEST_F(TestSysteme, ReportsWhatEachLayerGives) {
  struct Cas {
    bool port, tableur, midi;
    uint8_t anglais;
    std::vector<std::string> lignes;
  };
  // Each layer is seen both present and absent in both languages. In the French rows the
  // spreadsheet is the opposite of the other two, so a line that follows the wrong layer shows up.
  const std::vector<Cas> cas = {
      {false, false, false, 1,
       {"PARALLEL : inpout.dll is not found", "PARALLEL_ON cannot be used", "PARALLEL_OFF cannot be used",
        "PARALLEL_OUT cannot be used", "PARALLEL_INP() cannot be used", "EXCEL is not found",
        "EXCEL_START cannot be used", "EXCEL_STOP cannot be used", "EXCEL_FILE_OPEN cannot be used",
        "EXCEL_FILE_CLOSE cannot be used", "EXCEL_FILE_NEW cannot be used", "EXCEL_WRITE cannot be used",
        "EXCEL_READ$() cannot be used", "No Sound Device for MIDI commands", "MIDI_ON cannot be used",
        "MIDI_PLAY cannot be used", "MIDI_VOLUME cannot be used", "MIDI_OFF cannot be used",
        "MIDI_INSTRUMENT cannot be used"}},
      {true, true, true, 1,
       {"PARALLEL : inpout.dll is found", "PARALLEL_ON can be used", "PARALLEL_OFF can be used",
        "PARALLEL_OUT can be used", "PARALLEL_INP() can be used", "EXCEL is found", "EXCEL_START can be used",
        "EXCEL_STOP can be used", "EXCEL_FILE_OPEN can be used", "EXCEL_FILE_CLOSE can be used",
        "EXCEL_FILE_NEW can be used", "EXCEL_WRITE can be used", "EXCEL_READ$() can be used",
        "Sound Device can use the MIDI commands", "MIDI_ON can be used", "MIDI_PLAY can be used",
        "MIDI_VOLUME can be used", "MIDI_OFF can be used", "MIDI_INSTRUMENT can be used"}},
      {true, false, true, 0,
       {"PARALLEL : inpout.dll a \xE9t\xE9 trouv\xE9", "PARALLEL_ON peut \xEAtre utilis\xE9",
        "PARALLEL_OFF peut \xEAtre utilis\xE9", "PARALLEL_OUT peut \xEAtre utilis\xE9",
        "PARALLEL_INP() peut \xEAtre utilis\xE9", "EXCEL n'a pas \xE9t\xE9 trouv\xE9",
        "EXCEL_START ne peut pas \xEAtre utilis\xE9", "EXCEL_STOP ne peut pas \xEAtre utilis\xE9",
        "EXCEL_FILE_OPEN ne peut pas \xEAtre utilis\xE9", "EXCEL_FILE_CLOSE ne peut pas \xEAtre utilis\xE9",
        "EXCEL_FILE_NEW ne peut pas \xEAtre utilis\xE9", "EXCEL_WRITE ne peut pas \xEAtre utilis\xE9",
        "EXCEL_READ$() ne peut pas \xEAtre utilis\xE9", "Le Hardware Son permet les commandes MIDI",
        "MIDI_ON peut \xEAtre utilis\xE9", "MIDI_PLAY peut \xEAtre utilis\xE9",
        "MIDI_VOLUME peut \xEAtre utilis\xE9", "MIDI_OFF peut \xEAtre utilis\xE9",
        "MIDI_INSTRUMENT peut \xEAtre utilis\xE9"}},
      {false, true, false, 0,
       {"PARALLEL : inpout.dll n'a pas \xE9t\xE9 trouv\xE9", "PARALLEL_ON ne peut pas \xEAtre utilis\xE9",
        "PARALLEL_OFF ne peut pas \xEAtre utilis\xE9", "PARALLEL_OUT ne peut pas \xEAtre utilis\xE9",
        "PARALLEL_INP() ne peut pas \xEAtre utilis\xE9", "EXCEL a \xE9t\xE9 trouv\xE9",
        "EXCEL_START peut \xEAtre utilis\xE9", "EXCEL_STOP peut \xEAtre utilis\xE9",
        "EXCEL_FILE_OPEN peut \xEAtre utilis\xE9", "EXCEL_FILE_CLOSE peut \xEAtre utilis\xE9",
        "EXCEL_FILE_NEW peut \xEAtre utilis\xE9", "EXCEL_WRITE peut \xEAtre utilis\xE9",
        "EXCEL_READ$() peut \xEAtre utilis\xE9", "Pas de Hardware Son pour les commandes MIDI",
        "MIDI_ON ne peut pas \xEAtre utilis\xE9", "MIDI_PLAY ne peut pas \xEAtre utilis\xE9",
        "MIDI_VOLUME ne peut pas \xEAtre utilis\xE9", "MIDI_OFF ne peut pas \xEAtre utilis\xE9",
        "MIDI_INSTRUMENT ne peut pas \xEAtre utilis\xE9"}},
  };
  for (const Cas& c : cas) {
    Installe_Port_Parallele(std::make_unique<Ports_Test>(c.port ? 1 : 0));
    // The MIDI layer is installed by address and stays owned by this loop, whereas the port layer
    // is handed over. It must therefore be uninstalled before the end of the turn, when this
    // object is destroyed.
    Sortie_Midi_Enregistree midi;
    midi.ouverture = c.midi;
    Installe_Sortie_Midi(&midi);
    uint8_t anglais = c.anglais;
    TForm18 f(anglais, nullptr);
    const bool tableur = c.tableur;
    // The spreadsheet check is replaced before FormActivate, which runs the tests, so the answer
    // comes from the table and not from the machine.
    f.Test_Tableur = [tableur] { return tableur; };
    f.FormActivate();
    EXPECT_EQ(Lignes(f), c.lignes);
    EXPECT_EQ(f.windowTitle(), c.anglais == 1 ? "SYSTEM TEST" : "TEST DU SYSTEME");
    // The tests leave nothing open behind them.
    EXPECT_FALSE(Port_Parallele().Ouvert());
    EXPECT_FALSE(midi.ouverte);
    Installe_Sortie_Midi(nullptr);
  }
}

TEST_F(TestSysteme, TheRealLayersAnswerWithoutADevice) {
  // The layers of this machine: ppdev, our spreadsheet, FluidSynth. Whatever
  // they find, the window fills every line and comes back.
  uint8_t anglais = 1;
  TForm18 f(anglais, nullptr);
  f.FormActivate();
  // What is found depends on the machine, so only the presence of a text is required here.
  for (const std::string& l : Lignes(f)) EXPECT_FALSE(l.empty());
  EXPECT_EQ(Texte(f.Label[6]), "EXCEL is found");  // the spreadsheet is our own
  // Without the device file no port can be claimed. When it exists the answer may still depend on
  // access rights or the driver, so nothing is asserted then.
  if (access("/dev/parport0", F_OK) != 0) {
    EXPECT_EQ(Texte(f.Label[1]), "PARALLEL : inpout.dll is not found");
  }
  // Asked again at the next activation.
  f.FormActivate();
  // A second activation has to give the same answer, so the first may not leave anything behind
  // that would disturb it.
  EXPECT_EQ(Texte(f.Label[6]), "EXCEL is found");
}
