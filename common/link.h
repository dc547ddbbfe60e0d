#pragma once
// The link between the editor and the interpreter: the messages they send each
// other's main window, found by its caption.
//
// A window that others may find listens on a local stream socket
//   <folder>/w-<sha1 hex of the caption's Windows-1252 bytes>.sock
// where <folder> is $XDG_RUNTIME_DIR/meridolan, or /tmp/meridolan-<uid> when
// XDG_RUNTIME_DIR is unset. The folder is created with mode 0700; when it is
// not a real folder owned by the user without group or other write access,
// nothing listens and nothing is sent. A peer of another user is dropped.
//
// Every message is one frame, little-endian:
//   "MLK1", uint8 kind, uint32 wParam, uint32 dwData, uint32 length, bytes
// and the receiver answers "MLKR", int32 result once its handler has returned,
// so every send is synchronous (SendMessage).
//
// Receivers read their sockets from the Qt event loop only: a frame is handled
// where the program pumps messages (QCoreApplication::processEvents or its
// event loop). A sender waiting for its answer serves the frames that arrive at
// the listening windows of its own process, and nothing else, as a thread
// blocked in SendMessage does; so a handler that sends back to a window blocked
// in sending to it (the report "-2/Close" during WM_CLOSE) cannot deadlock.
//
// Finding a window works as FindWindow does: the first live window of a
// caption is the one found. A socket file is live when connecting to it
// succeeds or finds its backlog full; a file whose connection is refused is
// stale and may be replaced. So a window never removes nor replaces the socket
// of a live window of another process: when Ecoute finds its caption held by
// one, the window waits, not findable under that caption, and tries again
// every Intervalle_Reprise_Caption_Ms (from the Qt event loop, and while this
// process waits in a send) until the name is free (that window ended or took
// another caption); then it listens. Within one process the newest window to
// listen under a caption takes it, and the one it displaced waits the same
// way. A process unlinks a socket file only when it is stale, or when it
// created it itself (same device and inode) and it still listens.
//
// Limits of the receiving side, so that no peer can make a window deaf:
// - a listener holds at most Connexions_Max connections; while full it takes
//   no more (they wait in the backlog) until one of its connections closes;
// - when accepting fails for lack of descriptors or memory, the listener is
//   left alone (no polling) until a connection of the process closes, or a
//   tenth of a second has passed, then tries again;
// - the bytes of the frames being received or handled, over all connections
//   of the process, stay within Octets_Tampons_Max(): a connection whose frame
//   would pass it is dropped when its header arrives;
// - a connection that makes no progress toward a complete frame for
//   Delai_Inactivite_Ms() is closed; one whose frame is being handled, or
//   whose complete frame waits to be read, never is.
//
// All of it runs on the thread of the Qt application (one UI thread); the
// event-loop side needs a QCoreApplication to exist before Ecoute.
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Frame kinds.
enum : uint8_t {
  Trame_Copydata = 1,  // WM_COPYDATA: dwData, the bytes
  Trame_Close = 2,     // WM_CLOSE
  Trame_Rapport = 3,   // "Message pour erreur dans le source": bytes = the atom's name
  Trame_User = 4,      // the user event: wParam, dwData = lParam
  Trame_Top = 5,       // BringWindowToTop
};

// dwData of a program sent by WM_COPYDATA.
inline constexpr uint32_t Dwdata_Programme = 40;
// Longest frame body accepted; a longer one drops the connection.
inline constexpr uint32_t Longueur_Trame_Max = 64u << 20;
// Longest atom name; a longer report goes out with an empty name (atom 0).
inline constexpr size_t Longueur_Atome_Max = 255;
// Connections one listening window holds at most.
inline constexpr size_t Connexions_Max = 64;
// Default limit of the bytes held for frames over all connections of the
// process: about two frames of the greatest length.
inline constexpr size_t Octets_Tampons_Max_Defaut = size_t{128} << 20;
// Default time after which a connection without progress is closed.
inline constexpr int Delai_Inactivite_Defaut_Ms = 10000;
// How often a window waiting for its caption tries to take it.
inline constexpr int Intervalle_Reprise_Caption_Ms = 500;

struct Trame {
  uint8_t kind = 0;
  uint32_t wParam = 0;
  uint32_t dwData = 0;
  std::string octets;
};

// One window that others may find by its caption.
class Lien_Fenetre : public QObject {
 public:
  explicit Lien_Fenetre(QObject* parent = nullptr);
  ~Lien_Fenetre() override;

  // Listens under `caption` (Windows-1252 bytes), after ceasing to listen
  // under the former caption (or to wait for it). When a live window of
  // another process holds the caption, waits for it (see above) and still
  // returns true. False when nothing can listen (unsafe folder...).
  bool Ecoute(const std::string& caption);
  // Ceases to listen (or to wait) and drops the connections not being handled.
  void Arrete();
  // Listening now, so found under Caption().
  bool Ecoute_Active() const;
  // The caption listened under or waited for ("" after Arrete).
  std::string Caption() const;

  // Called for each frame of kinds 1 to 5 (others are answered 0), from the
  // Qt event loop or from inside a send of this process that waits for its
  // answer; its result is the answer. It may pump messages, send frames, stop
  // or destroy its window. Must not throw: an exception escaping it is dropped
  // and the answer is 0.
  std::function<int32_t(const Trame&)> Gestionnaire;

  struct Interne;

 private:
  std::shared_ptr<Interne> interne_;
};

// The private folder of the sockets, created when missing; "" when unsafe.
std::string Dossier_Lien();
// The socket path of a caption; "" when the folder is unsafe.
std::string Chemin_Fenetre(const std::string& caption);

// FindWindow: a window listens under `caption`.
bool Fenetre_Existe(const std::string& caption);

// SendMessage: sends `t` to the window of `caption` and waits for its answer,
// meanwhile serving the frames sent to this process's own windows. False when
// no such window exists (or the body exceeds Longueur_Trame_Max): nothing was
// sent. True otherwise; *resultat receives the answer, 0 when the receiver
// went away without answering.
bool Envoie_Trame(const std::string& caption, const Trame& t, int32_t* resultat = nullptr);
// The same, for a window of another process only: when the window found under
// `caption` is one of this process's own, nothing is sent (false). The
// interpreter's reports to the editor go this way, so that an interpreter
// that took the editor's caption never receives its own report.
bool Envoie_Trame_Externe(const std::string& caption, const Trame& t, int32_t* resultat = nullptr);

// The outcome of a send that gives up after a delay.
enum class Issue_Envoi {
  Absente,        // no such window: nothing was sent
  Repondue,       // the receiver answered (*resultat)
  Sans_Reponse,   // the receiver went away without answering
  Delai_Depasse,  // no answer within the delay; the frame may still be taken
};
// SendMessage that waits at most `delai_ms` for the answer (serving this
// process's windows meanwhile, as Envoie_Trame does). *pid receives the
// process of the window that was reached (0 when none).
Issue_Envoi Envoie_Trame_Limitee(const std::string& caption, const Trame& t, int delai_ms,
                                 int32_t* resultat = nullptr, int64_t* pid = nullptr);

// Creates the folder `d` with mode 0700 when it is missing; true when it is a
// real folder of this user without group or other write access.
bool Dossier_Prive(const std::string& d);

// The receiving side's limits (see above); settable for tests.
size_t Octets_Tampons_Max();
void Fixe_Octets_Tampons_Max(size_t octets);
int Delai_Inactivite_Ms();
void Fixe_Delai_Inactivite_Ms(int ms);

// The report frame for a text "code/text": kind 3, the text as the atom's
// name, empty when longer than Longueur_Atome_Max bytes.
Trame Trame_Rapport_De(const std::string& texte);
// The atom's name as the editor reads it (at most 254 bytes; "" = no name).
std::string Nom_Atome(const Trame& t);
// The WM_COPYDATA frame of a program: CR LF after every line, dwData 40.
Trame Trame_Programme(const std::vector<std::string>& lignes);
