#pragma once
// Keyframe animation of a model: ten keyframes a second, positions and
// normals interpolated linearly between neighbouring keyframes. The caller
// drives the clock by telling how many milliseconds have passed.
//
// A fresh animator shows keyframe 0 in mode Aucun. Joue selects an animation
// and a mode: the pose blends from the present one into the animation's
// first keyframe over one keyframe's time, then the animation runs; Une_Fois
// stops on its last keyframe and falls back to Aucun, Boucle wraps from the
// last keyframe to the first. An index beyond the list keeps the current
// animation and its place but still sets the mode. Arrete sets Aucun and
// keeps the pose.
#include <vector>

#include "platform/scene3d/modeles/modele.h"

enum class Mode_Animation { Aucun = 0, Une_Fois = 1, Boucle = 2 };

class Animateur {
 public:
  static constexpr double Duree_Image_Ms = 100.0;

  // The model must outlive the animator.
  explicit Animateur(const Modele_Images_Cles& modele);

  void Joue(int index, Mode_Animation mode);
  void Arrete();
  // A step that is not a positive finite number of milliseconds is ignored.
  void Avance(double millisecondes);

  Mode_Animation Mode() const { return mode_; }
  int Animation() const { return animation_; }
  // The keyframe the pose starts from and how far (0 to 1) it has gone
  // towards the next one; during a blend, the animation's first keyframe.
  int Image() const { return image_; }
  bool En_Transition() const { return transition_restante_ > 0; }

  const std::vector<Vecteur_3>& Positions() const { return positions_; }
  const std::vector<Vecteur_3>& Normales() const { return normales_; }

 private:
  int Premiere() const;
  int Derniere() const;
  int Suivante() const;
  void Calcule_Pose();
  void Melange(const std::vector<Vecteur_3>& pa, const std::vector<Vecteur_3>& na,
               const std::vector<Vecteur_3>& pb, const std::vector<Vecteur_3>& nb, double t);

  const Modele_Images_Cles& modele_;
  Mode_Animation mode_ = Mode_Animation::Aucun;
  int animation_ = 0;
  int image_ = 0;
  double dans_image_ = 0;           // milliseconds spent since image_
  double transition_restante_ = 0;  // milliseconds of blend still to go
  std::vector<Vecteur_3> depart_positions_, depart_normales_;  // pose the blend leaves
  std::vector<Vecteur_3> positions_, normales_;
};
