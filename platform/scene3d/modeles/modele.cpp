/*
 * Turns an indexed pose into a flat triangle list and computes vertex normals from faces,
 * tolerating indices outside the given lists.
 */
#include "platform/scene3d/modeles/modele.h"

Modele_Maillage Maillage_De_Pose(const Modele_Images_Cles& modele,
                                 const std::vector<Vecteur_3>& positions,
                                 const std::vector<Vecteur_3>& normales) {
  Modele_Maillage m;
  const size_t coins = modele.sommets.size();
  m.positions.reserve(coins);
  m.normales.reserve(coins);
  for (size_t i = 0; i < coins; ++i) {
    const uint32_t s = modele.sommets[i];
    // A missing position becomes the origin and a missing normal +Z; skipping the corner instead
    // would put the four lists out of step.
    m.positions.push_back(s < positions.size() ? positions[s] : Vecteur_3{});
    m.normales.push_back(s < normales.size() ? normales[s] : Vecteur_3{0, 0, 1});
  }
  m.coordonnees_texture = modele.coordonnees_texture;
  // Pads with (0, 0) or cuts, so that there is one pair per corner.
  m.coordonnees_texture.resize(coins);
  m.couleurs.assign(coins, Couleur_4{});
  return m;
}

std::vector<Vecteur_3> Normales_De_Sommets(const std::vector<uint32_t>& sommets,
                                           const std::vector<Vecteur_3>& positions) {
  std::vector<Vecteur_3> somme(positions.size());
  // Leftover indices are ignored: 7 of them make two triangles.
  for (size_t t = 0; t + 2 < sommets.size(); t += 3) {
    const uint32_t a = sommets[t], b = sommets[t + 1], c = sommets[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    const Vecteur_3 n = Produit_Vectoriel(positions[b] - positions[a], positions[c] - positions[a]);
    somme[a] += n;
    somme[b] += n;
    somme[c] += n;
  }
  // A vertex without faces, or whose face normals cancel out, gets (0, 0, 1).
  for (Vecteur_3& n : somme) n = Normalise(n);
  return somme;
}
