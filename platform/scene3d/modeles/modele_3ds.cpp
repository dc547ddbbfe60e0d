/*
 * Imports a 3DS file with Assimp and flattens its node tree into one list of triangle corners.
 * Lit_3ds checks the signature, runs the importer, then lets Ajoute_Noeud walk down from the root,
 * handing each node's accumulated transform to its children. Each accepted corner adds one entry
 * to all four lists of the mesh, which keeps them the same length. Failures, exceptions included,
 * empty the mesh and give a reason.
 */
#include "platform/scene3d/modeles/modele_3ds.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <exception>
#include <fstream>

namespace {

bool Refuse(Modele_Maillage& maillage, std::string& raison, const std::string& texte) {
  maillage = Modele_Maillage{};
  raison = texte;
  return false;
}

// Stays at the default white when the material index is out of range or the material has no
// diffuse colour.
Couleur_4 Couleur_Diffuse(const aiScene* scene, const aiMesh* mesh) {
  Couleur_4 c;
  if (mesh->mMaterialIndex < scene->mNumMaterials) {
    aiColor4D d;
    if (scene->mMaterials[mesh->mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, d) == AI_SUCCESS)
      c = {d.r, d.g, d.b, d.a};
  }
  return c;
}

void Ajoute_Noeud(const aiScene* scene, const aiNode* noeud, const aiMatrix4x4& parent,
                  Modele_Maillage& m, int profondeur) {
  if (profondeur > 256) return;  // a malformed hierarchy: no unbounded recursion
  // At depth 0 the root's own matrix is skipped. Deeper, the node's matrix stands on the right, so
  // a vertex goes through it first and through the ancestors' afterwards.
  const aiMatrix4x4 transformation =
      profondeur == 0 ? parent : parent * noeud->mTransformation;
  // The inverse transpose keeps normals perpendicular under uneven scaling: scale (2, 1, 1) turns
  // (1, 1, 0) into (0.5, 1, 0), before normalising.
  aiMatrix3x3 normale(transformation);
  normale.Inverse().Transpose();
  // A mirroring transform turns the faces inside out: swap two corners so
  // they still face outward.
  const bool miroir = aiMatrix3x3(transformation).Determinant() < 0;

  for (unsigned i = 0; i < noeud->mNumMeshes; ++i) {
    if (noeud->mMeshes[i] >= scene->mNumMeshes) continue;
    const aiMesh* mesh = scene->mMeshes[noeud->mMeshes[i]];
    const Couleur_4 diffuse = Couleur_Diffuse(scene, mesh);
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (face.mNumIndices != 3) continue;  // points and lines are not drawn
      // The whole face is dropped before anything is pushed, so the lists keep a multiple of three
      // corners.
      if (face.mIndices[0] >= mesh->mNumVertices || face.mIndices[1] >= mesh->mNumVertices ||
          face.mIndices[2] >= mesh->mNumVertices)
        continue;
      for (int k = 0; k < 3; ++k) {
        // Mirrored, k = 0, 1, 2 reads corners 0, 2, 1, which reverses the winding.
        const unsigned v = face.mIndices[miroir ? (3 - k) % 3 : k];
        const aiVector3D p = transformation * mesh->mVertices[v];
        m.positions.push_back({p.x, p.y, p.z});
        Vecteur_3 n{0, 0, 1};
        if (mesh->mNormals) {
          const aiVector3D q = normale * mesh->mNormals[v];
          n = Normalise({q.x, q.y, q.z});
        }
        m.normales.push_back(n);
        // Only the first coordinate channel is kept; corners without one still push (0, 0).
        if (mesh->HasTextureCoords(0))
          m.coordonnees_texture.push_back({mesh->mTextureCoords[0][v].x,
                                           mesh->mTextureCoords[0][v].y});
        else
          m.coordonnees_texture.push_back({});
        // Per-vertex colours take precedence over the material's diffuse colour.
        if (mesh->HasVertexColors(0)) {
          const aiColor4D& c = mesh->mColors[0][v];
          m.couleurs.push_back({c.r, c.g, c.b, c.a});
        } else {
          m.couleurs.push_back(diffuse);
        }
      }
    }
  }
  for (unsigned i = 0; i < noeud->mNumChildren; ++i)
    Ajoute_Noeud(scene, noeud->mChildren[i], transformation, m, profondeur + 1);
}

}  // namespace

bool Lit_3ds(const std::string& chemin, Modele_Maillage& maillage, std::string& raison) {
  maillage = Modele_Maillage{};
  // A 3DS file opens with its main chunk, 0x4D4D: anything else is another
  // format, which the importer might otherwise accept by its content.
  {
    std::ifstream f(chemin, std::ios::binary);
    char debut[2] = {0, 0};
    // A file of fewer than two bytes also fails here.
    if (!f || !f.read(debut, 2)) return Refuse(maillage, raison, "cannot read the 3DS file");
    if (debut[0] != 0x4D || debut[1] != 0x4D) return Refuse(maillage, raison, "not a 3DS file");
  }
  try {
    // The importer owns the scene, so the traversal has to finish before it goes out of scope.
    Assimp::Importer importeur;
    const aiScene* scene = importeur.ReadFile(
        chemin, aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_JoinIdenticalVertices |
                    aiProcess_ValidateDataStructure);
    if (scene == nullptr || scene->mRootNode == nullptr ||
        (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
      return Refuse(maillage, raison, std::string("cannot read the 3DS file: ") +
                                          importeur.GetErrorString());
    // The importer's root turns the file's Z-up axes into Y-up ones: its own
    // transform is left out so the model keeps the file's coordinates.
    Ajoute_Noeud(scene, scene->mRootNode, aiMatrix4x4(), maillage, 0);
  } catch (const std::exception& e) {
    // The mesh may already be partly filled when an exception arrives; Refuse clears it.
    return Refuse(maillage, raison, std::string("cannot read the 3DS file: ") + e.what());
  } catch (...) {
    return Refuse(maillage, raison, "cannot read the 3DS file");
  }
  // A file that imports well but yields no usable triangle still counts as a failure.
  if (maillage.positions.empty()) return Refuse(maillage, raison, "the 3DS file holds no triangle");
  raison.clear();
  return true;
}
