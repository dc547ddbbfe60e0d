/*
 * Moves a pose through a model's keyframes and writes the mixed positions and normals. Avance
 * first spends the step on the blend begun by Joue, then gives the remainder to the running
 * animation by moving image_ and dans_image_. Calcule_Pose then mixes that keyframe with the one
 * Suivante names, through Melange.
 */
#include "platform/scene3d/modeles/animation_3d.h"

#include <algorithm>
#include <cmath>

Animateur::Animateur(const Modele_Images_Cles& modele) : modele_(modele) {
  if (!modele_.images.empty()) {
    positions_ = modele_.images[0].positions;
    normales_ = modele_.images[0].normales;
  }
}

// With no animation in the model, this and Derniere span all its keyframes.
int Animateur::Premiere() const {
  if (animation_ < int(modele_.animations.size())) return modele_.animations[size_t(animation_)].premiere;
  return 0;
}

int Animateur::Derniere() const {
  if (animation_ < int(modele_.animations.size())) return modele_.animations[size_t(animation_)].derniere;
  return int(modele_.images.size()) - 1;
}

// Outside a loop the last keyframe follows itself, so the mix stays on it.
int Animateur::Suivante() const {
  if (image_ < Derniere()) return image_ + 1;
  return mode_ == Mode_Animation::Boucle ? Premiere() : image_;
}

void Animateur::Joue(int index, Mode_Animation mode) {
  mode_ = mode;
  if (index < 0 || index >= int(modele_.animations.size()) || modele_.images.empty()) return;
  const Modele_Animation& a = modele_.animations[size_t(index)];
  // Avance indexes the images without checking again, so a range outside them is refused here and
  // the present animation keeps its place.
  if (a.premiere < 0 || a.derniere < a.premiere || a.derniere >= int(modele_.images.size())) return;
  animation_ = index;
  image_ = a.premiere;
  dans_image_ = 0;
  // Copies the pose as shown, even halfway through another blend, so a new start does not jump.
  depart_positions_ = positions_;
  depart_normales_ = normales_;
  transition_restante_ = Duree_Image_Ms;
}

void Animateur::Arrete() { mode_ = Mode_Animation::Aucun; }

void Animateur::Avance(double millisecondes) {
  if (mode_ == Mode_Animation::Aucun || modele_.images.empty() || !(millisecondes > 0) ||
      !std::isfinite(millisecondes))
    return;
  if (transition_restante_ > 0) {
    // With 30 ms of blend left, a step of 50 ms ends it and passes 20 ms on.
    const double pris = std::min(millisecondes, transition_restante_);
    transition_restante_ -= pris;
    millisecondes -= pris;
    if (transition_restante_ > 0) {
      const Modele_Image& cible = modele_.images[size_t(image_)];
      Melange(depart_positions_, depart_normales_, cible.positions, cible.normales,
              1.0 - transition_restante_ / Duree_Image_Ms);
      return;
    }
    depart_positions_.clear();
    depart_normales_.clear();
  }
  dans_image_ += millisecondes;
  const int premiere = Premiere(), derniere = Derniere();
  if (mode_ == Mode_Animation::Boucle) {
    // A long step wraps whole turns at once.
    const double tour = double(derniere - premiere + 1) * Duree_Image_Ms;
    const double deja = double(image_ - premiere) * Duree_Image_Ms + dans_image_;
    const double place = std::fmod(deja, tour);
    image_ = premiere + std::min(int(place / Duree_Image_Ms), derniere - premiere);
    dans_image_ = place - double(image_ - premiere) * Duree_Image_Ms;
  } else {
    while (dans_image_ >= Duree_Image_Ms && image_ < derniere) {
      dans_image_ -= Duree_Image_Ms;
      ++image_;
    }
  }
  if (mode_ == Mode_Animation::Une_Fois && image_ >= derniere) {
    image_ = derniere;
    dans_image_ = 0;
    // Cleared before the pose is computed.
    mode_ = Mode_Animation::Aucun;
  }
  Calcule_Pose();
}

void Animateur::Calcule_Pose() {
  const Modele_Image& a = modele_.images[size_t(image_)];
  const Modele_Image& b = modele_.images[size_t(Suivante())];
  Melange(a.positions, a.normales, b.positions, b.normales, dans_image_ / Duree_Image_Ms);
}

void Animateur::Melange(const std::vector<Vecteur_3>& pa, const std::vector<Vecteur_3>& na,
                        const std::vector<Vecteur_3>& pb, const std::vector<Vecteur_3>& nb,
                        double t) {
  const float u = float(std::clamp(t, 0.0, 1.0));
  // The target sets the vertex count; vertices absent from the source start at their target. The
  // inputs must not be positions_ or normales_, which are overwritten during the loop.
  const size_t n = pb.size();
  positions_.resize(n);
  normales_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vecteur_3 p0 = i < pa.size() ? pa[i] : pb[i];
    const Vecteur_3 n0 = i < na.size() ? na[i] : (i < nb.size() ? nb[i] : Vecteur_3{0, 0, 1});
    const Vecteur_3 n1 = i < nb.size() ? nb[i] : n0;
    positions_[i] = p0 + (pb[i] - p0) * u;
    normales_[i] = Normalise(n0 + (n1 - n0) * u, n1);
  }
}
