// meridolan-link: plays the editor's side of the editor link, for tests and
// scripts. It listens as "MERIDOLAN EDITOR" and prints every report it
// receives on stdout, one per line, as "REPORT " followed by the atom's name
// (raw Windows-1252 bytes: code "/" text; nothing after the blank for atom 0).
//
//   meridolan-link send <program.bas> [--caption C] [--wait-ms N]
//       brings the interpreter window to the top and sends it the program
//       (lines + CR LF, dwData 40); then serves reports for at most N ms
//       (default 10000).
//   meridolan-link close [--caption C] [--wait-ms N]      sends WM_CLOSE
//   meridolan-link user <wParam> <lParam> [--caption C] [--wait-ms N]
//       sends the user event
//   meridolan-link listen [--wait-ms N]                   only prints reports
//
// --caption C: the caption of the interpreter window to send to (default
// "MERIDOLAN V 0.9.27"; a report "-3/<caption>" moves it to the new caption).
// --wait-ms N: how long to serve reports after the send; close and user wait
// 0 ms by default, listen forever.
//
// The sending commands print "RESULT <answer>" once their send returns, or
// "NOWINDOW" and exit with 2 when no window has the caption. Every mode ends
// at once when "-2/Close" arrives, and as soon as the interpreter has
// reported an error (code -1 or a line number) and its window is gone. Exit 1:
// bad arguments or unreadable program file.
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/erreur_externe.h"
#include "common/link.h"
#include "common/string_list.h"

namespace {

void Ligne(const std::string& texte) {
  std::fwrite(texte.data(), 1, texte.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr,
               "usage: meridolan-link send <program.bas> [--caption C] [--wait-ms N]\n"
               "       meridolan-link close [--caption C] [--wait-ms N]\n"
               "       meridolan-link user <wParam> <lParam> [--caption C] [--wait-ms N]\n"
               "       meridolan-link listen [--wait-ms N]\n");
  return 1;
}

bool Entier(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* fin = nullptr;
  v = std::strtoll(s.c_str(), &fin, 10);
  return fin && *fin == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<std::string> positionnels;
  std::string caption = "MERIDOLAN V 0.9.27";
  long long attente = -2;  // -2: the mode's default
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--caption" && i + 1 < argc) {
      caption = argv[++i];
    } else if (a == "--wait-ms" && i + 1 < argc) {
      if (!Entier(argv[++i], attente) || attente < 0) return Usage();
    } else {
      positionnels.push_back(a);
    }
  }
  if (positionnels.empty()) return Usage();
  const std::string mode = positionnels[0];

  Trame premiere, trame;
  bool envoi = true;
  if (mode == "send" && positionnels.size() == 2) {
    std::vector<std::string> lignes;
    try {
      lignes = Charge_Lignes(positionnels[1]);
    } catch (const Erreur_Externe& e) {
      std::fprintf(stderr, "meridolan-link: %s\n", e.what());
      return 1;
    }
    premiere.kind = Trame_Top;
    trame = Trame_Programme(lignes);
    if (attente == -2) attente = 10000;
  } else if (mode == "close" && positionnels.size() == 1) {
    trame.kind = Trame_Close;
    if (attente == -2) attente = 0;
  } else if (mode == "user" && positionnels.size() == 3) {
    long long w = 0, l = 0;
    if (!Entier(positionnels[1], w) || !Entier(positionnels[2], l)) return Usage();
    trame.kind = Trame_User;
    trame.wParam = static_cast<uint32_t>(w);
    trame.dwData = static_cast<uint32_t>(l);
    if (attente == -2) attente = 0;
  } else if (mode == "listen" && positionnels.size() == 1) {
    envoi = false;
    if (attente == -2) attente = -1;
  } else {
    return Usage();
  }

  bool ferme = false;
  // After an error report the interpreter ends: once its window is gone
  // nothing more can come.
  QTimer guet;
  guet.setInterval(20);
  QObject::connect(&guet, &QTimer::timeout, [&] {
    if (!Fenetre_Existe(caption)) {
      ferme = true;
      QCoreApplication::quit();
    }
  });
  Lien_Fenetre editeur;
  editeur.Gestionnaire = [&](const Trame& t) -> int32_t {
    if (t.kind == Trame_Rapport) {
      Ligne("REPORT " + t.octets);
      const std::string nom = t.octets;
      const size_t barre = nom.find('/');
      const std::string code = barre == std::string::npos ? std::string() : nom.substr(0, barre);
      long long numero = 0;
      if (nom == "-2/Close") {
        ferme = true;
        QCoreApplication::quit();
      } else if (code == "-3") {
        caption = nom.substr(barre + 1);
      } else if (Entier(code, numero) && numero >= -1) {
        guet.start();
      }
    }
    return 0;
  };
  if (!editeur.Ecoute("MERIDOLAN EDITOR")) {
    std::fprintf(stderr, "meridolan-link: cannot listen as \"MERIDOLAN EDITOR\"\n");
    if (!envoi) return 1;
  }

  if (envoi) {
    int32_t resultat = 0;
    bool trouve = premiere.kind ? Envoie_Trame(caption, premiere) : true;
    if (trouve) trouve = Envoie_Trame(caption, trame, &resultat);
    if (!trouve) {
      Ligne("NOWINDOW");
      return 2;
    }
    Ligne("RESULT " + std::to_string(resultat));
  }
  if (ferme || attente == 0) return 0;
  if (attente > 0) QTimer::singleShot(static_cast<int>(std::min<long long>(attente, 2000000000)), &app,
                                      &QCoreApplication::quit);
  app.exec();
  return 0;
}
