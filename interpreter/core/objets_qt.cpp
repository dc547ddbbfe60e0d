// The platform classes of our object kinds.
#include "interpreter/core/objets_qt.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "common/cp1252.h"
#include "common/erreur_externe.h"

// Builds the Qt widgets behind several object kinds: forms, pictures, grids, sounds, films, and
// the placing of a menu bar. The grid is the largest part: the view changes its model's counts,
// fixed zones and sparse cell store directly, and the model answers Qt from that same state. Count
// changes run between the model's begin and end calls, so that the view's sections stay in step
// with the counts. The sound and film widgets each drive a media player that must be given a file
// before it can play.
TForme_Objet::TForme_Objet(QWidget* proprietaire) : Widget_Canevas(proprietaire, Qt::Window) {}

TImage_Objet::TImage_Objet(QWidget* parent) : Widget_Canevas(parent) { Fixe_Taille_Propre(true); }

void TImage_Objet::paintEvent(QPaintEvent* e) {
  // Without the property the base canvas paints the bitmap at its natural size; an unset property
  // reads as false, so that is the default.
  if (!property("stretch").toBool()) {
    Widget_Canevas::paintEvent(e);
    return;
  }
  QPainter p(this);
  // The background goes first, so a null image still leaves a painted control.
  p.fillRect(rect(), palette().color(QPalette::Window));
  const QImage& image = Image_Actuelle();
  if (!image.isNull()) p.drawImage(rect(), image);
}

Modele_Grille::Modele_Grille(QObject* parent) : QAbstractTableModel(parent) {}

// A table's cells have no children, so a valid parent must report 0 rows; otherwise Qt would treat
// the grid as a tree.
int Modele_Grille::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : lignes_;
}

int Modele_Grille::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : colonnes_;
}

// Looks up the sparse store at each request, with the key in (column, row) order, the reverse of
// Qt's (row, column). A cell without an entry gives an empty variant, so blank cells cost no
// storage.
QVariant Modele_Grille::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) {
    auto i = cellules_.find({index.column(), index.row()});
    if (i == cellules_.end()) return {};
    return Depuis_1252(i->second);
  }
  // One test covers both zones: with 1 fixed row and 1 fixed column, cell (row 0, column 3) and
  // cell (row 3, column 0) are both coloured, while (1, 1) keeps the view's own background.
  if (role == Qt::BackgroundRole &&
      (index.row() < lignes_fixes_ || index.column() < colonnes_fixes_))
    return QBrush(couleur_fixe_);
  return {};
}

// Fixed cells stay enabled so that they are not drawn greyed, but lack the selectable flag. No
// cell has the editable flag.
Qt::ItemFlags Modele_Grille::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.row() < lignes_fixes_ || index.column() < colonnes_fixes_) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

TGrille_Objet::TGrille_Objet(QWidget* parent)
    : QTableView(parent), modele_(new Modele_Grille(this)) {
  modele_->couleur_fixe_ = palette().color(QPalette::Button);
  setModel(modele_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum of 0 lets a section shrink to nothing, which matches the lower bound of a drag in
  // mouseMoveEvent.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(24);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Moves must arrive with no button held, or the cursor could not change when the pointer passes
  // over a line that can be dragged.
  setMouseTracking(true);
}

// Serves both directions through references to the chosen count and fixed count. Stored texts are
// left alone: those of removed sections stay in the map and show again if the grid grows back.
void TGrille_Objet::Change_Compte(bool lignes, int64_t n) {
  if (n > kMaximum_Sections) throw Erreur_Externe("Grid too large for operation");
  // The upper limit was checked above, so the narrowing to int loses nothing.
  const int nouveau = static_cast<int>(std::max<int64_t>(n, 1));
  int& compte = lignes ? modele_->lignes_ : modele_->colonnes_;
  int& fixes = lignes ? modele_->lignes_fixes_ : modele_->colonnes_fixes_;
  if (nouveau == compte) return;
  if (nouveau > compte) {
    // Qt takes inclusive first and last positions: going from 5 to 8 announces 5 to 7, and going
    // from 5 to 3 announces the removal of 3 to 4. The count itself changes between the begin and
    // end calls.
    if (lignes) modele_->beginInsertRows(QModelIndex(), compte, nouveau - 1);
    else modele_->beginInsertColumns(QModelIndex(), compte, nouveau - 1);
    compte = nouveau;
    if (lignes) modele_->endInsertRows();
    else modele_->endInsertColumns();
  } else {
    if (lignes) modele_->beginRemoveRows(QModelIndex(), nouveau, compte - 1);
    else modele_->beginRemoveColumns(QModelIndex(), nouveau, compte - 1);
    compte = nouveau;
    if (lignes) modele_->endRemoveRows();
    else modele_->endRemoveColumns();
  }
  // Keeps at least one section that is not fixed: with 3 fixed rows, a count of 2 lowers them to
  // 1, and a count of 1 lowers them to 0.
  fixes = std::min(fixes, compte - 1);
  viewport()->update();
}

void TGrille_Objet::Fixe_Lignes(int64_t n) { Change_Compte(true, n); }
void TGrille_Objet::Fixe_Colonnes(int64_t n) { Change_Compte(false, n); }

void TGrille_Objet::Fixe_Lignes_Fixes(int n) {
  modele_->lignes_fixes_ = n;
  // A selected cell may now lie in the fixed zone, where selection is not allowed, so the
  // selection is dropped.
  clearSelection();
  viewport()->update();
}

void TGrille_Objet::Fixe_Colonnes_Fixes(int n) {
  modele_->colonnes_fixes_ = n;
  clearSelection();
  viewport()->update();
}

void TGrille_Objet::Fixe_Couleur_Fixe(const QColor& c) {
  modele_->couleur_fixe_ = c;
  viewport()->update();
}

// Uses find rather than the index operator, which would add an empty entry to a store meant to
// hold non-empty texts only. The reference points into the store, or to a shared empty string, so
// it must not be kept across a change of the cells.
const std::string& TGrille_Objet::Cellule(int32_t colonne, int32_t ligne) const {
  static const std::string vide;
  auto i = modele_->cellules_.find({colonne, ligne});
  return i == modele_->cellules_.end() ? vide : i->second;
}

void TGrille_Objet::Ecrit_Cellule(int32_t colonne, int32_t ligne, std::string texte) {
  // Writing an empty text erases the entry, which keeps the rule that stored texts are never
  // empty.
  if (texte.empty()) modele_->cellules_.erase({colonne, ligne});
  else modele_->cellules_[{colonne, ligne}] = std::move(texte);
  // A cell beyond the current size is stored without a signal, since the model has no index for
  // it.
  if (colonne < modele_->colonnes_ && ligne < modele_->lignes_) {
    const QModelIndex i = modele_->index(ligne, colonne);
    emit modele_->dataChanged(i, i, {Qt::DisplayRole});
  }
}

void TGrille_Objet::Efface_Bloc(int64_t colonnes, int64_t lignes) {
  auto& cellules = modele_->cellules_;
  for (auto i = cellules.begin(); i != cellules.end();) {
    if (i->first.first < colonnes && i->first.second < lignes) i = cellules.erase(i);
    else ++i;
  }
  viewport()->update();
}

void TGrille_Objet::Remplit_Bloc(int64_t colonnes, int64_t lignes,
                                 const std::vector<std::string>& textes) {
  if (colonnes <= 0 || lignes <= 0) return;
  // Cells past the texts are emptied: only the stored ones need a visit.
  const int64_t donnees = std::min<int64_t>(static_cast<int64_t>(textes.size()), colonnes * lignes);
  auto& cellules = modele_->cellules_;
  for (auto i = cellules.begin(); i != cellules.end();) {
    const auto [c, r] = i->first;
    if (c < colonnes && r < lignes && int64_t{r} * colonnes + c >= donnees) i = cellules.erase(i);
    else ++i;
  }
  for (int64_t k = 0; k < donnees; ++k)
    Ecrit_Cellule(static_cast<int32_t>(k % colonnes), static_cast<int32_t>(k / colonnes),
                  textes[static_cast<size_t>(k)]);
  // The cells erased directly from the store sent no signal, so the view is repainted as a whole.
  viewport()->update();
}

void TGrille_Objet::Decale(bool lignes, int premier, int dernier, int depuis) {
  // Sections premier..dernier take the texts of premier+depuis..dernier+depuis:
  // copying whole rows (columns) one after the other in the order that reads
  // each source before it is overwritten comes to this simultaneous copy.
  if (premier > dernier) return;
  // The result goes to a new map, so a moved text can never be read again as a source. A cell can
  // be both copied and kept, which is why the copy is made before the move.
  std::map<Modele_Grille::Cle, std::string> resultat;
  for (auto& [cle, texte] : modele_->cellules_) {
    const int32_t pos = lignes ? cle.second : cle.first;
    if (pos >= premier + depuis && pos <= dernier + depuis) {
      Modele_Grille::Cle copie = cle;
      (lignes ? copie.second : copie.first) = pos - depuis;
      resultat[copie] = texte;
    }
    if (pos < premier || pos > dernier) resultat.emplace(cle, std::move(texte));
  }
  modele_->cellules_ = std::move(resultat);
}

void TGrille_Objet::Supprime_Ligne(int r) {
  const int n = modele_->lignes_;
  // With n = 5 and r = 1, rows 1 to 3 take the texts of rows 2 to 4. Row 4 keeps its own and falls
  // outside the count.
  Decale(true, r, n - 2, 1);
  // A grid never loses its last row: with n = 1 the range given to Decale is empty and the count
  // stays.
  if (n > 1) {
    modele_->beginRemoveRows(QModelIndex(), r, r);
    --modele_->lignes_;
    modele_->endRemoveRows();
    modele_->lignes_fixes_ = std::min(modele_->lignes_fixes_, modele_->lignes_ - 1);
  }
  viewport()->update();
}

void TGrille_Objet::Insere_Ligne(int r) {
  const int n = modele_->lignes_;
  if (n >= kMaximum_Sections) throw Erreur_Externe("Grid too large for operation");
  modele_->beginInsertRows(QModelIndex(), r, r);
  ++modele_->lignes_;
  // With n = 5 and r = 2, rows 3 to 5 take the texts of rows 2 to 4. Row 2 still holds its old
  // texts, which the loop below removes within the column count.
  Decale(true, r + 1, n, -1);
  auto& cellules = modele_->cellules_;
  for (auto i = cellules.begin(); i != cellules.end();) {
    if (i->first.second == r && i->first.first < modele_->colonnes_) i = cellules.erase(i);
    else ++i;
  }
  modele_->endInsertRows();
  viewport()->update();
}

void TGrille_Objet::Supprime_Colonne(int c) {
  const int n = modele_->colonnes_;
  // Same steps as Supprime_Ligne, on the first part of the key.
  Decale(false, c, n - 2, 1);
  if (n > 1) {
    modele_->beginRemoveColumns(QModelIndex(), c, c);
    --modele_->colonnes_;
    modele_->endRemoveColumns();
    modele_->colonnes_fixes_ = std::min(modele_->colonnes_fixes_, modele_->colonnes_ - 1);
  }
  viewport()->update();
}

void TGrille_Objet::Insere_Colonne(int c) {
  const int n = modele_->colonnes_;
  if (n >= kMaximum_Sections) throw Erreur_Externe("Grid too large for operation");
  modele_->beginInsertColumns(QModelIndex(), c, c);
  ++modele_->colonnes_;
  // The old last column moves to position n, which exists since the count was raised just above.
  Decale(false, c + 1, n, -1);
  auto& cellules = modele_->cellules_;
  for (auto i = cellules.begin(); i != cellules.end();) {
    if (i->first.first == c && i->first.second < modele_->lignes_) i = cellules.erase(i);
    else ++i;
  }
  modele_->endInsertColumns();
  viewport()->update();
}

// Returns the section to resize and sets its direction in sens, which has a meaning only when the
// result is not negative.
int TGrille_Objet::Ligne_Sous(const QPoint& p, Qt::Orientation& sens) const {
  constexpr int kMarge = 3;
  const int ligne = rowAt(p.y()), colonne = columnAt(p.x());
  if (ligne < 0 || colonne < 0) return -1;
  // A column line within the fixed rows, a row line within the fixed columns.
  if (Colonnes_Dimensionnables && ligne < modele_->lignes_fixes_) {
    const int gauche = columnViewportPosition(colonne);
    const int droite = gauche + columnWidth(colonne);
    sens = Qt::Horizontal;
    // The zone spans both sides of a line. For column 0 from 0 to 64, x = 61 to 63 hits its right
    // edge, and x = 64 to 67 lies in column 1 but still gives column 0. The left edge of column 0
    // has no section before it.
    if (droite - p.x() <= kMarge) return colonne;
    if (p.x() - gauche <= kMarge && colonne > 0) return colonne - 1;
  }
  if (Lignes_Dimensionnables && colonne < modele_->colonnes_fixes_) {
    const int haut = rowViewportPosition(ligne);
    const int bas = haut + rowHeight(ligne);
    sens = Qt::Vertical;
    if (bas - p.y() <= kMarge) return ligne;
    if (p.y() - haut <= kMarge && ligne > 0) return ligne - 1;
  }
  return -1;
}

void TGrille_Objet::mousePressEvent(QMouseEvent* e) {
  Qt::Orientation sens = Qt::Horizontal;
  const int s = e->button() == Qt::LeftButton ? Ligne_Sous(e->position().toPoint(), sens) : -1;
  if (s < 0) {
    // Presses away from a line keep the view's normal handling; a press that starts a drag is
    // withheld from it, so it selects nothing.
    QTableView::mousePressEvent(e);
    return;
  }
  glisse_ = s;
  sens_glisse_ = sens;
  // The size follows the pointer from where the drag started.
  const QPoint p = e->position().toPoint();
  // With a width of 64 and a press at x = 62, the origin is -2; moving to x = 82 gives 84, so the
  // edge does not jump to the pointer.
  origine_glisse_ = sens == Qt::Horizontal ? p.x() - columnWidth(s) : p.y() - rowHeight(s);
  e->accept();
}

void TGrille_Objet::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // A running drag comes first: the pointer may leave the line, or the fixed cells, without ending
  // it.
  if (glisse_ >= 0) {
    const int taille = std::clamp((sens_glisse_ == Qt::Horizontal ? p.x() : p.y()) - origine_glisse_,
                                  0, kMaximum_Pixels);
    if (sens_glisse_ == Qt::Horizontal) setColumnWidth(glisse_, taille);
    else setRowHeight(glisse_, taille);
    e->accept();
    return;
  }
  Qt::Orientation sens = Qt::Horizontal;
  if (Ligne_Sous(p, sens) >= 0)
    viewport()->setCursor(sens == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
  else
    viewport()->unsetCursor();
  QTableView::mouseMoveEvent(e);
}

void TGrille_Objet::mouseReleaseEvent(QMouseEvent* e) {
  if (glisse_ >= 0) {
    glisse_ = -1;
    e->accept();
    return;
  }
  QTableView::mouseReleaseEvent(e);
}

TSon_Objet::TSon_Objet(QWidget* parent)
    : QWidget(parent), lecteur_(new QMediaPlayer(this)), sortie_(new QAudioOutput(this)) {
  lecteur_->setAudioOutput(sortie_);
  // The output follows the system's default device as it comes and goes.
  auto* appareils = new QMediaDevices(this);
  connect(appareils, &QMediaDevices::audioOutputsChanged, this,
          [this] { sortie_->setDevice(QMediaDevices::defaultAudioOutput()); });
}

void TSon_Objet::Ouvre(const QString& chemin) {
  fichier_ = chemin;
  // Playback of the former file ends before the source is replaced.
  lecteur_->stop();
  lecteur_->setSource(QUrl::fromLocalFile(chemin));
}

// Checks both the player's error and its media status, as a source that cannot be used may show in
// either.
bool TSon_Objet::En_Erreur() const {
  return lecteur_->error() != QMediaPlayer::NoError ||
         lecteur_->mediaStatus() == QMediaPlayer::InvalidMedia;
}

// The player loads its source asynchronously, so true means that no error is known yet; later
// failures show through En_Erreur and Joue_Encore.
bool TSon_Objet::Joue() {
  if (!Ouvert() || En_Erreur()) return false;
  if (lecteur_->mediaStatus() == QMediaPlayer::EndOfMedia) lecteur_->setPosition(0);
  lecteur_->play();
  return !En_Erreur();
}

// A paused or stopped player counts as not playing, like one that has failed or reached the end.
bool TSon_Objet::Joue_Encore() const {
  return !En_Erreur() && lecteur_->playbackState() == QMediaPlayer::PlayingState &&
         lecteur_->mediaStatus() != QMediaPlayer::EndOfMedia;
}

TFilm_Objet::TFilm_Objet(QWidget* parent) : QVideoWidget(parent), lecteur_(new QMediaPlayer(this)) {
  // No audio output: the film is silent.
  lecteur_->setVideoOutput(this);
  lecteur_->setLoops(QMediaPlayer::Infinite);
}

void TFilm_Objet::Ouvre(const QString& chemin) {
  lecteur_->stop();
  lecteur_->setSource(QUrl::fromLocalFile(chemin));
}

void TFilm_Objet::Joue_En_Boucle() {
  // Rewinding first restarts a film that was already under way; the repeats come from the loop
  // count set in the constructor.
  lecteur_->setPosition(0);
  lecteur_->play();
}

void Installe_Barre_Menu(QWidget* forme, QMenuBar* barre) {
  // An empty layout only places the menu bar; the form's controls keep the
  // positions the program gives them.
  QLayout* disposition = forme->layout();
  // A layout already on the form is reused, since a widget can hold only one; a later call then
  // just changes the menu bar.
  if (disposition == nullptr) {
    disposition = new QVBoxLayout(forme);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // Without this the layout could impose a minimum size on the form.
    disposition->setSizeConstraint(QLayout::SetNoConstraint);
  }
  disposition->setMenuBar(barre);
  // A child added to a form already on screen stays hidden until it is shown explicitly.
  barre->show();
}
