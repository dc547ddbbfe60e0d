// Messages, the application title, starting programs and handing mail to
// the system's mail program.
// Keywords: MESSAGE, MESSAGE_SEND, APPLICATION_TITLE, EXECUTE, EXECUTE_WAIT, MAIL_SEND.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <exception>
#include <string>
#include <string_view>

#include "common/cp1252.h"
#include "interpreter/core/error.h"
#include "interpreter/core/unit1.h"
#include "interpreter/executor/executor.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace {

void Bloc_MESSAGE() {
  std::string s;
  if (!Evalue_Argument_Chaine(Form1->Parametre1, s)) return;
  Plateforme().Boite_Message(s, Titre_Application(), Genre_Boite::Aucun, Boutons_Boite::OK);
}

// Takes its four arguments and does nothing else.
void Bloc_MESSAGE_SEND() {}

void Bloc_APPLICATION_TITLE() {
  std::string s;
  if (!Evalue_Argument_Chaine(Form1->Parametre1, s)) return;
  Change_Titre_Application(s);
}

// The program and its one parameter: s split at the first `separateur`.
void Coupe(const std::string& s, char separateur, std::string& programme, std::string& parametres) {
  const size_t i = s.find(separateur);
  programme = s.substr(0, i);
  parametres = i == std::string::npos ? std::string() : s.substr(i + 1);
}

// EXECUTE s: "program|parameters"; started or opened, not checked, not waited for.
void Bloc_EXECUTE() {
  std::string s, programme, parametres;
  if (!Evalue_Argument_Chaine(Form1->Parametre1, s)) return;
  Coupe(s, '|', programme, parametres);
  (void)Lance_Detache(programme, parametres);
}

// EXECUTE_WAIT s: "program parameters"; waits for the program to end.
void Bloc_EXECUTE_WAIT() {
  std::string s, programme, parametres;
  if (!Evalue_Argument_Chaine(Form1->Parametre1, s)) return;
  Coupe(s, ' ', programme, parametres);
  if (!Lance_Et_Attend(programme, parametres)) Erreur_Execution(97);
}

// A value of a mailto URL: its UTF-8 bytes, each one but A-Z a-z 0-9 - . _ ~
// (and those of `garde`) as "%" and two hexadecimal digits.
std::string Encode_Mailto(const std::string& texte_1252, std::string_view garde) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray utf8 = Depuis_1252(texte_1252).toUtf8();
  std::string r;
  r.reserve(static_cast<size_t>(utf8.size()) * 3);
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool libre = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       u == '-' || u == '.' || u == '_' || u == '~' || garde.find(c) != std::string_view::npos;
    if (libre) {
      r += c;
    } else {
      r += '%';
      r += kHex[u >> 4];
      r += kHex[u & 15];
    }
  }
  return r;
}

// MAIL_SEND to, subject, body: the message goes to the system's mail program.
void Bloc_MAIL_SEND() {
  TForm1& f = *Form1;
  std::string a, sujet, corps;
  if (!Evalue_Argument_Chaine(f.Parametre1, a) || !Evalue_Argument_Chaine(f.Parametre2, sujet) ||
      !Evalue_Argument_Chaine(f.Parametre3, corps))
    return;
  if (a.empty() || a.find('@') == std::string::npos) {
    Erreur_Execution(126);
    return;
  }
  const std::string texte = "mailto:" + Encode_Mailto(a, "@") + "?subject=" + Encode_Mailto(sujet, "") +
                            "&body=" + Encode_Mailto(corps, "");
  bool ouvert = false;
  try {
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(texte), QUrl::StrictMode);
    ouvert = url.isValid() && Bureau().Ouvre_Url(url);
  } catch (const std::exception&) {
    ouvert = false;
  }
  if (!ouvert) Erreur_Execution(127);
}

}  // namespace

void Enregistre_Blocs_Systeme() {
  Enregistre_Bloc(7007, Bloc_MESSAGE);
  Enregistre_Bloc(12031, Bloc_MESSAGE_SEND);
  Enregistre_Bloc(17016, Bloc_APPLICATION_TITLE);
  Enregistre_Bloc(7017, Bloc_EXECUTE);
  Enregistre_Bloc(12024, Bloc_EXECUTE_WAIT);
  Enregistre_Bloc(9021, Bloc_MAIL_SEND);
}
