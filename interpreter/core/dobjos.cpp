// DObjOS: the object table (registry, per-kind instances, creation and deletion).
#include "interpreter/core/dobjos.h"

#include "interpreter/core/unit1.h"

std::vector<Tableau_Objets> Registre_Objets;
int32_t Nombre_Objets = 0;
std::vector<int32_t> Nombre_Objets_Type(kNombre_Types_Objets + 1, 0);
std::vector<std::vector<QObject*>> Instances_Objets(kNombre_Types_Objets + 1);

bool Not_Object(int32_t n) {
  if (n < 0 || static_cast<size_t>(n) >= Registre_Objets.size()) return true;
  return Registre_Objets[static_cast<size_t>(n)].Numero != n;
}

void Nouvel_Objet(int32_t, int32_t) {}
void Supprime_Objet(int32_t) {}
void Supprime_Objets() {}

void Init_Table_Objets() {
  TForm1& f = *Form1;
  Nombre_Objets = 0;
  for (auto& c : Nombre_Objets_Type) c = 0;
  for (size_t i = 0; i < Registre_Objets.size() && i <= static_cast<size_t>(f.Capacite_Objets); ++i)
    Registre_Objets[i] = Tableau_Objets{};
  if (Registre_Objets.empty()) Registre_Objets.resize(1);
  Registre_Objets[0].Instance = Form1;
  f.Cible_Sprite = f.Cible_3D = f.Cible_2D = f.Cible_Commandes = f.Source_Saisie = 0;
}

int32_t Numero_Objet(QObject* sender) { return sender == Form1 ? 0 : -1; }

void Dimensionne_Objets() {
  const TForm1& f = *Form1;
  if (Registre_Objets.size() > 2) Registre_Objets.resize(2);
  Registre_Objets.resize(static_cast<size_t>(f.Capacite_Objets) + 1);
  for (int k = 1; k <= kNombre_Types_Objets; ++k)
    Instances_Objets[static_cast<size_t>(k)].resize(static_cast<size_t>(f.Capacites_Objets_Type[k]) + 1);
}
