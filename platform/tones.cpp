// The tones of the beeps: a sine wave with a short fade in and out, 16-bit
// mono PCM in a buffer, played by an audio sink that frees itself at the end.
#include "platform/tones.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int kEchantillons_Par_Seconde = 22050;

QByteArray Onde(const Tonalite& t) {
  const int n = kEchantillons_Par_Seconde * t.duree_ms / 1000;
  const int fondu = kEchantillons_Par_Seconde / 200;  // 5 ms: no click at either end
  QByteArray octets(n * 2, '\0');
  auto* p = reinterpret_cast<int16_t*>(octets.data());
  for (int i = 0; i < n; ++i) {
    double enveloppe = 1.0;
    if (i < fondu) enveloppe = static_cast<double>(i) / fondu;
    if (n - i < fondu) enveloppe = static_cast<double>(n - i) / fondu;
    const double phase = 2.0 * std::numbers::pi * t.frequence * i / kEchantillons_Par_Seconde;
    p[i] = static_cast<int16_t>(std::lround(9000.0 * enveloppe * std::sin(phase)));
  }
  return octets;
}

}  // namespace

Tonalite Tonalite_Bip(Genre_Bip genre) {
  switch (genre) {
    case Genre_Bip::Erreur: return {330, 250};
    case Genre_Bip::Question: return {660, 150};
    case Genre_Bip::Exclamation: return {880, 200};
    case Genre_Bip::Information: return {550, 150};
    case Genre_Bip::Simple: break;
  }
  return {0, 0};
}

void Joue_Bip(Genre_Bip genre) {
  if (genre == Genre_Bip::Simple) {
    QApplication::beep();
    return;
  }
  const QAudioDevice appareil = QMediaDevices::defaultAudioOutput();
  if (appareil.isNull()) return;
  QAudioFormat format;
  format.setSampleRate(kEchantillons_Par_Seconde);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!appareil.isFormatSupported(format)) return;
  auto* sortie = new QAudioSink(appareil, format, qApp);
  auto* tampon = new QBuffer(sortie);
  tampon->setData(Onde(Tonalite_Bip(genre)));
  tampon->open(QIODevice::ReadOnly);
  // The sink goes once its buffer is played out or it failed.
  QObject::connect(sortie, &QAudioSink::stateChanged, sortie, [sortie](QAudio::State etat) {
    if (etat == QAudio::IdleState || etat == QAudio::StoppedState) {
      sortie->disconnect();
      sortie->stop();
      sortie->deleteLater();
    }
  });
  sortie->start(tampon);
}
