// Pictures: loading, saving, pixel adjustments and whole-pixel stretching.
#include "interpreter/core/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "common/cp1252.h"
#include "common/erreur_externe.h"
#include "common/executable_file.h"
#include "interpreter/core/canvas.h"
#include "interpreter/core/ressources_programme.h"
#include "platform/paths.h"

namespace {

// Decodes into a local image first, so data that fail to load leave the caller's image untouched.
// Any type other than kRessource_Jpeg is read as BMP. The size limit protects the cast to int, and
// the result is in RGB32, one 32-bit value per pixel.
bool Decode(const std::string& octets, std::string_view type, QImage& image) {
  if (octets.empty() || octets.size() > static_cast<size_t>(INT_MAX)) return false;
  const char* format = type == kRessource_Jpeg ? "JPEG" : "BMP";
  QImage lue;
  if (!lue.loadFromData(reinterpret_cast<const uchar*>(octets.data()), static_cast<int>(octets.size()),
                        format) ||
      lue.isNull())
    return false;
  image = lue.convertToFormat(QImage::Format_RGB32);
  return !image.isNull();
}

int Borne_Canal(int v) { return std::clamp(v, 0, 255); }

// Entry i: sqrt(i / 255) x 255 rounded to the nearest integer.
const std::array<int, 256>& Table_Gamma() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    // The root of 255 x i equals the formula above in one step: i = 64 gives 127.75, stored as
    // 128.
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<int>(std::nearbyint(std::sqrt(255.0 * i)));
    return t;
  }();
  return table;
}

}  // namespace

std::string_view Type_Image_Du_Nom(std::string_view nom_fichier) {
  // The length test keeps the subtraction from wrapping on short names. A name ending in ".jpeg"
  // yields "JPEG" without its dot, so it matches neither type.
  const std::string fin = nom_fichier.size() >= 4 ? Majuscules(nom_fichier.substr(nom_fichier.size() - 4)) : "";
  if (fin == ".BMP") return kRessource_Bitmap;
  if (fin == ".JPG") return kRessource_Jpeg;
  return {};
}

// Each source must be both read and decoded to count, so a bad resource falls through to the disk.
// The image is reset at the end because a failed decode may have assigned it.
bool Charge_Image(const std::string& nom_fichier, std::string_view type, QImage& image) {
  image = QImage();
  std::string octets;
  if (Lit_Ressource_Programme(nom_fichier, type, octets) && Decode(octets, type, image)) return true;
  std::string chemin;
  if (Chemin_Linux(nom_fichier, chemin) && Lit_Fichier_Entier(chemin, octets) &&
      Decode(octets, type, image))
    return true;
  image = QImage();
  return false;
}

bool Sauve_Image_BMP(const QImage& image, const std::string& nom_fichier) {
  return Sauve_Image(image, nom_fichier, "BMP");
}

bool Sauve_Image(const QImage& image, const std::string& nom_fichier, const char* format) {
  if (image.isNull()) return false;
  std::string chemin;
  if (!Chemin_Linux(nom_fichier, chemin)) return false;
  // QSaveFile writes to a temporary file and replaces the target only at commit, so each early
  // return leaves an existing file as it was.
  QSaveFile fichier(QString::fromUtf8(chemin.data(), static_cast<qsizetype>(chemin.size())));
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  if (!image.convertToFormat(QImage::Format_RGB888).save(&fichier, format)) {
    fichier.cancelWriting();
    return false;
  }
  return fichier.commit();
}

void Ajuste_Pixels(QImage& image, Ajustement ajustement, int32_t p) {
  // p = 50 gives 128, half of the 256 used as unit, and p = -50 gives -128. Only p = 0 gives 0, as
  // p = 1 already gives 2.
  const int k = (p * 256) / 100;  // truncates towards zero
  if (k == 0 || image.isNull()) return;
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  const auto& gamma = Table_Gamma();
  for (int y = 0; y < image.height(); ++y) {
    // QImage shares its data between copies; the non-const scanLine detaches this one, so other
    // copies keep their pixels.
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = ligne[x];
      int r = qRed(c), g = qGreen(c), b = qBlue(c);
      // This matters for a negative contrast: with k = -128, a channel of 0 would otherwise rise
      // to 63.
      if (r == 0 && g == 0 && b == 0) continue;
      switch (ajustement) {
        case Ajustement::Gamma: {
          // One offset for all three channels: grey 64 with k = 128 reads 128 from the table, adds
          // 64 and becomes 128.
          const int d = (gamma[static_cast<size_t>((r + g + b) / 3)] * k) / 256;
          r += d;
          g += d;
          b += d;
          break;
        }
        case Ajustement::Contraste:
          // Channels move away from 127, or towards it when k is negative: with k = 128, 200
          // becomes 236 and 100 becomes 87.
          r += ((r - 127) * k) / 256;
          g += ((g - 127) * k) / 256;
          b += ((b - 127) * k) / 256;
          break;
        case Ajustement::Luminosite: {
          // Adding 2 rounds the average up: channels 10, 20 and 31 sum to 61 and give 21.
          const int d = (((r + g + b + 2) / 3) * k) / 256;
          r += d;
          g += d;
          b += d;
          break;
        }
      }
      ligne[x] = qRgb(Borne_Canal(r), Borne_Canal(g), Borne_Canal(b));
    }
  }
}

QImage Etire_Image(const QImage& source, int64_t largeur, int64_t hauteur) {
  if (largeur <= 0 || hauteur <= 0 || source.isNull()) return QImage();
  // Tested before the sizes are narrowed to int.
  if (largeur > kCoordonnee_Max || hauteur > kCoordonnee_Max) throw Erreur_Externe("Out of system resources");
  const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  QImage dst = Image_Bornee(static_cast<int>(largeur), static_cast<int>(hauteur), QImage::Format_RGB32);
  const int64_t ls = src.width(), hs = src.height();
  std::vector<int> colonnes(static_cast<size_t>(largeur));
  // Source columns are worked out once for all rows. From 2 to 5 pixels wide, they are 0, 0, 0, 1,
  // 1; as x stays below largeur, the result stays below the source width.
  for (int64_t x = 0; x < largeur; ++x) colonnes[static_cast<size_t>(x)] = static_cast<int>(x * ls / largeur);
  for (int64_t y = 0; y < hauteur; ++y) {
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(y * hs / hauteur)));
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(static_cast<int>(y)));
    for (int64_t x = 0; x < largeur; ++x) d[x] = s[colonnes[static_cast<size_t>(x)]];
  }
  return dst;
}
