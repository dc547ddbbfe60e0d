// The platform classes of our object kinds.
#include "interpreter/core/objets_qt.h"

#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

TForme_Objet::TForme_Objet(QWidget* proprietaire) : Widget_Canevas(proprietaire, Qt::Window) {}

TImage_Objet::TImage_Objet(QWidget* parent) : Widget_Canevas(parent) { Fixe_Taille_Propre(true); }

void TImage_Objet::paintEvent(QPaintEvent* e) {
  if (!property("stretch").toBool()) {
    Widget_Canevas::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QImage& image = Image_Actuelle();
  if (!image.isNull()) p.drawImage(rect(), image);
}

TGrille_Objet::TGrille_Objet(QWidget* parent) : QTableWidget(5, 5, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  Applique_Cellules_Fixes();
}

void TGrille_Objet::Applique_Cellules_Fixes() {
  const QBrush fixe = palette().brush(QPalette::Button);
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* cellule = item(r, c);
      if (cellule == nullptr) {
        cellule = new QTableWidgetItem;
        setItem(r, c, cellule);
      }
      if (r < Lignes_Fixes || c < Colonnes_Fixes) {
        cellule->setFlags(Qt::ItemIsEnabled);
        cellule->setBackground(fixe);
      } else {
        cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        cellule->setBackground(QBrush());
      }
    }
  }
}

TSon_Objet::TSon_Objet(QWidget* parent) : QWidget(parent) {}

TFilm_Objet::TFilm_Objet(QWidget* parent) : QWidget(parent) {}

void Installe_Barre_Menu(QWidget* forme, QMenuBar* barre) {
  // An empty layout only places the menu bar; the form's controls keep the
  // positions the program gives them.
  QLayout* disposition = forme->layout();
  if (disposition == nullptr) {
    disposition = new QVBoxLayout(forme);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->setSizeConstraint(QLayout::SetNoConstraint);
  }
  disposition->setMenuBar(barre);
  barre->show();
}
