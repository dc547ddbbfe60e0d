#include "platform/shell.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cerrno>

#include "common/cp1252.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace {
Couche_Bureau g_defaut;
Couche_Bureau* g_couche = &g_defaut;

bool Fichier_Executable(const QString& chemin) {
  const QFileInfo f(chemin);
  return f.isFile() && f.isExecutable();
}

// Starts the program detached, with its standard input empty and our output
// and error channels (a detached child inherits them, so no pipe of ours can
// fill up). pid receives its process id.
bool Demarre(const std::string& chemin, std::string_view parametres, qint64& pid) {
  QProcess p;
  p.setProgram(QString::fromStdString(chemin));
  QStringList arguments;
  if (!parametres.empty()) arguments << Depuis_1252(parametres);
  p.setArguments(arguments);
  p.setStandardInputFile(QProcess::nullDevice());
  pid = 0;
  return p.startDetached(&pid);
}

// The URL a document name stands for: a text with a scheme ("http://...")
// as it is, else the absolute file URL of an existing file or folder.
bool Url_Document(std::string_view nom, QUrl& url) {
  const QString texte = Depuis_1252(nom);
  if (texte.contains(QLatin1String("://"))) {
    url = QUrl(texte, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return true;
  }
  std::string chemin;
  if (!Chemin_Linux(nom, chemin)) return false;
  const QFileInfo f(QString::fromStdString(chemin));
  if (!f.exists()) return false;
  url = QUrl::fromLocalFile(f.absoluteFilePath());
  return true;
}

bool Ouvre_Document(std::string_view nom) {
  QUrl url;
  return Url_Document(nom, url) && Bureau().Ouvre_Url(url);
}

// Serves the message queue until the process pid ends or the application
// must terminate. A pidfd tells the end of a process that is not our child;
// without one, its existence is polled.
void Attend_Processus(qint64 pid) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0 && errno == ESRCH) return;  // already ended
  bool fini = false;
  QSocketNotifier* notifier = nullptr;
  QTimer sondage;
  if (fd >= 0) {
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [&fini] { fini = true; });
    // It may have ended before the notifier was made.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) fini = true;
  } else {
    QObject::connect(&sondage, &QTimer::timeout, [&fini, pid] {
      if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fini = true;
    });
    sondage.start(10);
  }
  // Wakes the loop now and then so that a request to terminate made outside
  // an event is seen too.
  QTimer reveil;
  reveil.start(100);
  while (!fini && !Terminaison_Demandee())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  delete notifier;
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool Couche_Bureau::Ouvre_Url(const QUrl& url) { return QDesktopServices::openUrl(url); }

Couche_Bureau& Bureau() { return *g_couche; }
void Installe_Bureau(Couche_Bureau* couche) { g_couche = couche ? couche : &g_defaut; }

bool Programme_Executable(std::string_view nom, std::string& chemin) {
  if (nom.empty()) return false;
  std::string linux_;
  if (Chemin_Linux(nom, linux_) && Fichier_Executable(QString::fromStdString(linux_))) {
    chemin = QFileInfo(QString::fromStdString(linux_)).absoluteFilePath().toStdString();
    return true;
  }
  // A bare name is looked for on the search path, with and without ".exe".
  const QString texte = Depuis_1252(nom);
  if (texte.contains(QLatin1Char('/')) || texte.contains(QLatin1Char('\\'))) return false;
  QStringList noms{texte};
  if (texte.size() > 4 && texte.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
    noms << texte.left(texte.size() - 4);
  for (const QString& n : noms) {
    const QString trouve = QStandardPaths::findExecutable(n);
    if (!trouve.isEmpty()) {
      chemin = trouve.toStdString();
      return true;
    }
  }
  return false;
}

bool Lance_Detache(std::string_view nom, std::string_view parametres) {
  std::string chemin;
  qint64 pid;
  if (Programme_Executable(nom, chemin)) return Demarre(chemin, parametres, pid);
  return Ouvre_Document(nom);
}

bool Lance_Et_Attend(std::string_view nom, std::string_view parametres) {
  std::string chemin;
  if (!Programme_Executable(nom, chemin)) return Ouvre_Document(nom);
  qint64 pid;
  if (!Demarre(chemin, parametres, pid)) return false;
  if (pid > 0) Attend_Processus(pid);
  return true;
}
