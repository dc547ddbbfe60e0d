#pragma once
// Starting programs and opening documents and URLs. A program runs by
// QProcess with an argument vector, never through a shell: its standard
// input is empty, its output and errors go where ours go. Documents, URLs
// and mailto texts go to the desktop's handler; tests install a layer of
// their own to read the URLs that would have been opened.
#include <string>
#include <string_view>

class QUrl;

class Couche_Bureau {
 public:
  virtual ~Couche_Bureau() = default;
  // Hands the URL to the desktop's handler (QDesktopServices::openUrl):
  // false when no handler takes it.
  virtual bool Ouvre_Url(const QUrl& url);
};

Couche_Bureau& Bureau();
// Installs another layer (tests); nullptr restores the default one.
void Installe_Bureau(Couche_Bureau* couche);

// The program a name stands for: an executable file named through the path
// layer, else a name the executable search path finds (also without a
// trailing ".exe", any case). False when neither applies. Names are
// Windows-1252 texts; the path is the Linux one.
bool Programme_Executable(std::string_view nom, std::string& chemin);

// Starts what nom names with one argument, or none when parametres is
// empty: a program (detached), else the document (or URL) opened by the
// desktop's handler. Nothing is waited for. False when nothing started.
bool Lance_Detache(std::string_view nom, std::string_view parametres);

// The same, then serves the message queue (without spinning the processor)
// until the program ends or the application must terminate; the program is
// left running then. A document is only opened. False when nothing started.
bool Lance_Et_Attend(std::string_view nom, std::string_view parametres);
