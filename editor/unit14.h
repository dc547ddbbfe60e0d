#pragma once
// The About box TForm14 and the splash window TForm9 of the editor.
#include <QWidget>

class QLabel;
class QPushButton;

// The editor's picture, drawn (no artwork file): used by the splash and About.
QPixmap Dessin_Meridolan(const QSize& taille);

class TForm14 : public QWidget {
 public:
  explicit TForm14(QWidget* parent = nullptr);
  QLabel *Image1, *Label1, *Label2;
  QPushButton* Button1;
  void Applique_Langue(int lang);
  void Button1Click();
};

class TForm9 : public QWidget {
 public:
  static constexpr int kLargeur = 839;
  static constexpr int kHauteur = 386;
  explicit TForm9(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};
