#pragma once
// The editor's tool windows: STRINGS (TForm16), RGB -> COLOR (TForm17),
// SYSTEM TEST (TForm18), COLOR -> RGB (TForm19) and CODES (TForm20).
//
// Each is created hidden and shown, not modally, by its Tools menu item; each
// sets its texts in the editor's language when it is activated (the language
// is read from the byte the window was given, the editor's FEnglish).
// Applique_Langue gives a window the texts the language switch sets.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The colour conversions of COLOR -> RGB on integers, every division
// truncating toward zero. The hue runs from 1 to 360 (360 is red); hue 0,
// saturation 0 or value 0 give the grey of the value.
void Hsv_To_Rgb(int h, int s, int v, int& r, int& g, int& b);
// Results in the order value, saturation, hue.
void Rgb_To_Hsv(int r, int g, int b, int& v, int& s, int& h);

// The texts of the STRINGS window's two conversions ("Try again" for a
// field it cannot convert).
std::string Texte_Asc(const QString& champ);
std::string Texte_Chr(const QString& champ);

// A picture of fixed size that reports the releases of a mouse button over it.
class Image_Outil : public QWidget {
 public:
  Image_Outil(int largeur, int hauteur, QWidget* parent);
  QImage Image;
  // Called with the point of a release inside the picture; a release outside
  // it (the button was pressed inside and the mouse left) is not reported.
  std::function<void(QPoint)> Sur_Relachement;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A tool window: the activation runs FormActivate (also when shown, so the
// texts are right even where the platform activates no window).
class Fenetre_Outil : public QWidget {
 public:
  Fenetre_Outil(const uint8_t& anglais, QWidget* parent);
  virtual void FormActivate() = 0;
  virtual void Applique_Langue(int lang) = 0;
  // Shows the window and brings it to the front (the menu items' handlers).
  void Montre_Devant();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  std::string Texte(const char* anglais, const char* francais) const;
  const uint8_t& FEnglish;
};

class TForm16 : public Fenetre_Outil {
 public:
  TForm16(const uint8_t& anglais, QWidget* parent);
  QLabel *Label1, *Label2, *Label3, *Label4;
  QLineEdit *Edit1, *Edit2;
  QPushButton *Button1, *Button2;
  void Button1Click();
  void Button2Click();
  void FormActivate() override;
  void Applique_Langue(int lang) override;
};

class TForm17 : public Fenetre_Outil {
 public:
  TForm17(const uint8_t& anglais, QWidget* parent);
  int red = 0, green = 0, blue = 0;
  QSlider *TrackBar1, *TrackBar2, *TrackBar3;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QFrame* Panel1;
  void TrackBar1Change();
  void TrackBar2Change();
  void TrackBar3Change();
  void FormActivate() override;
  void Applique_Langue(int lang) override;

 private:
  void Montre_Couleur();
};

class TForm18 : public Fenetre_Outil {
 public:
  TForm18(const uint8_t& anglais, QWidget* parent);
  std::array<QLabel*, 20> Label{};  // Label1..Label19
  void FormActivate() override;
  void Applique_Langue(int lang) override;
  // The three tests, asked at every activation (each can be replaced).
  std::function<bool()> Test_Port, Test_Tableur, Test_Midi;
  static bool Port_Disponible();
  static bool Tableur_Disponible();
  static bool Midi_Disponible();
};

class TForm19 : public Fenetre_Outil {
 public:
  TForm19(const uint8_t& anglais, QWidget* parent);
  int red = 0, green = 0, blue = 0;  // the chosen colour
  Image_Outil *Image1, *Image2;
  QFrame* Panel1;
  QLabel *Label1, *Label2, *Label3;
  void Draw_Hue_Strip();
  void Image1MouseUp(QPoint p);
  void Image2MouseUp(QPoint p);
  void FormActivate() override;
  void Applique_Langue(int lang) override;

 private:
  void Montre_Choix();
};

class TForm20 : public Fenetre_Outil {
 public:
  TForm20(const uint8_t& anglais, QWidget* parent);
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  void FormKeyDown(const QKeyEvent& e);
  void FormKeyUp(const QKeyEvent& e);
  void FormActivate() override;
  void Applique_Langue(int lang) override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  // The highest code down now or pressed since the last reading (0: none);
  // the reading forgets the presses.
  int Code_Balayage();
  std::array<uint8_t, 256> enfoncees_{};
  std::array<uint8_t, 256> appuyees_{};
};
