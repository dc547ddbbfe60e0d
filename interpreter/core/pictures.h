#pragma once
// Pictures: the one loader of picture files (the running program's resources
// first, then the disk) and the pixel adjustments shared by the sprites and
// the picture filters.
#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

// Reads the picture `nom_fichier` as the program wrote it: the resource of the
// running executable of that name upper-cased and of type `type`
// (kRessource_Bitmap or kRessource_Jpeg), else the file on disk; the data are
// decoded in the format of the type (BMP, JPEG), whatever the name's suffix.
// A resource that cannot be decoded counts as missing. False (`image` null)
// when nothing could be read and decoded.
bool Charge_Image(const std::string& nom_fichier, std::string_view type, QImage& image);
// The resource type a picture's name chooses by its last four characters in
// any case: kRessource_Bitmap for ".BMP", kRessource_Jpeg for ".JPG", else
// empty (the statements then give their own error).
std::string_view Type_Image_Du_Nom(std::string_view nom_fichier);

// Saves a picture as a BMP file (whatever the name's suffix) through a safe
// writer: a failed write keeps the old file. `nom_fichier` is the program's
// name (through the path layer). False on any failure.
bool Sauve_Image_BMP(const QImage& image, const std::string& nom_fichier);
// The same in a file format of Qt's ("BMP", "JPEG"), whatever the suffix.
bool Sauve_Image(const QImage& image, const std::string& nom_fichier, const char* format);

// The three adjustments of a picture's pixels, by a value p of -128 .. 127
// (already rounded): k = p x 256 div 100; black pixels never change; every
// division truncates towards zero; channels are clamped to 0 .. 255.
enum class Ajustement : uint8_t { Gamma, Contraste, Luminosite };
void Ajuste_Pixels(QImage& image, Ajustement ajustement, int32_t p);

// The picture drawn into a w x h rectangle pixel by pixel (no smoothing): the
// destination pixel x takes the source pixel x * width div w. Throws
// Erreur_Externe ("Out of system resources") when that size cannot be held;
// a size of 0 gives a null picture.
QImage Etire_Image(const QImage& source, int64_t largeur, int64_t hauteur);
