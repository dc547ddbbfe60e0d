#pragma once
// SynHighlighterMeridolan: the syntax highlighter of the editor's tabs.
//
// Analyseur_Meridolan is the scanner: given one line of Windows-1252 bytes it
// gives the line's tokens one by one (comment, identifier, keyword, end of
// line, space, string, other). Each line is scanned by itself: the range
// (open comment or string at the end of the line) is kept and handed back,
// but never read by the scan, so nothing carries over to the next line.
//
// TSynMeridolanSyn is the QScintilla lexer built on that scanner: its style
// numbers are the token kinds. A QScintilla lexer styles the one editor it is
// attached to, so each tab has its own TSynMeridolanSyn; the colours, styles
// and font live in an Attributs_Meridolan set that every tab's lexer follows.
#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Token kinds; also the lexer's style numbers.
enum Genre_Jeton : uint8_t {
  kJeton_Commentaire = 0,
  kJeton_Identificateur = 1,
  kJeton_Mot_Cle = 2,
  kJeton_Fin_Ligne = 3,
  kJeton_Espace = 4,
  kJeton_Chaine = 5,
  kJeton_Autre = 6,
};
inline constexpr int kNombre_Genres_Jetons = 7;

// Range values: what is open at the scan position.
enum Etat_Ligne : uint8_t { kEtat_Aucun = 0, kEtat_Commentaire = 1, kEtat_Chaine = 2 };

struct Jeton_Meridolan {
  int debut;     // in bytes of the line
  int longueur;  // in bytes of the line
  int genre;     // a Genre_Jeton
  bool operator==(const Jeton_Meridolan&) const = default;
};

class Analyseur_Meridolan {
 public:
  Analyseur_Meridolan();
  virtual ~Analyseur_Meridolan() = default;

  // The editor control's walk: SetLine, then Next until GetEol.
  // The line's bytes must stay alive during the walk.
  void SetLine(std::string_view ligne, int numero_ligne);
  void Next();
  bool GetEol() const { return fTokenID == kJeton_Fin_Ligne; }
  int GetRange() const { return fRange; }
  void SetRange(int range) { fRange = static_cast<uint8_t>(range); }
  void ResetRange() { fRange = kEtat_Aucun; }
  std::string_view GetToken() const;  // from the token start to the scan position
  int GetTokenKind() const { return fTokenID; }
  int GetTokenPos() const { return static_cast<int>(fTokenPos); }
  int GetLineNumber() const { return fLineNumber; }

  // Identifier characters: "$", "%", "0" to "9", "A" to "Z", "_", "a" to "z".
  static const std::array<bool, 256>& GetIdentChars();
  // Character values: letters 1 to 26 whatever their case, "_" 31, others 0.
  static const std::array<uint8_t, 256>& GetCharValues();
  static std::string GetSampleSource();
  static std::string GetLanguageName() { return std::string(); }

  // The tokens of one line up to its end (the end-of-line token left out).
  std::vector<Jeton_Meridolan> Jetons(std::string_view ligne);

  // Keys run 0 to this; a word of a higher key is an identifier.
  static constexpr int kCle_Max = 377;
  // The key of a word: the sum of its character values.
  static int Cle(std::string_view mot);

 private:
  using Routine = void (Analyseur_Meridolan::*)();

  unsigned char Car(std::size_t i) const {
    return i < fLineLen ? static_cast<unsigned char>(fLine[i]) : 0;
  }
  void NullProc();
  void SpaceProc();
  void LFProc();
  void CRProc();
  void StringProc();
  void CommentProc();
  void Jusqu_A_Fermeture(Genre_Jeton genre, Etat_Ligne etat, char fermeture);
  void IdentProc();
  void UnknownProc();
  // The test of a key: keyword when the word just scanned equals one of the
  // keywords of that key.
  Genre_Jeton Test_Cle(int cle) const;
  bool Egal(std::string_view mot_cle) const;

  // One routine per first character of a token.
  std::array<Routine, 256> fProcTable{};
  // Per key, the keywords of that key: a slice of fMots_Par_Cle (empty for the
  // keys that answer identifier whatever the word).
  struct Tranche {
    uint16_t premier = 0;
    uint16_t nombre = 0;
  };
  std::array<Tranche, kCle_Max + 1> fIdentFuncTable{};
  std::vector<std::string_view> fMots_Par_Cle;

  // Scanning state.
  const char* fLine = "";
  std::size_t fLineLen = 0;
  int fLineNumber = 0;
  std::size_t Run = 0;        // the scan position
  std::size_t fTokenPos = 0;  // the start of the current token
  uint8_t fTokenID = kJeton_Fin_Ligne;
  uint8_t fRange = kEtat_Aucun;
  std::size_t fStringLen = 0;  // length of the last identifier scanned
  std::size_t fToIdent = 0;    // start of that identifier
};

// An attribute of the highlighter: a name, colours and font style flags.
// An invalid colour is "none": the editor's own colour shows.
class TSynHighlighterAttributes : public QObject {
  Q_OBJECT

 public:
  enum Style_Police : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

  explicit TSynHighlighterAttributes(const QString& name, QObject* parent = nullptr);

  QString Name() const { return fName; }
  QColor Foreground() const { return fForeground; }
  void SetForeground(const QColor& couleur);
  QColor Background() const { return fBackground; }
  void SetBackground(const QColor& couleur);
  // A combination of Style_Police flags.
  uint8_t Style() const { return fStyle; }
  void SetStyle(uint8_t style);

  // The font f with this attribute's style flags.
  QFont Applique(const QFont& f) const;

 signals:
  void Changed();

 private:
  QString fName;
  QColor fForeground, fBackground;
  uint8_t fStyle = 0;
};

// The colours, styles and font the highlighter shows, shared by every lexer
// that follows it (one per editor tab). Each change emits Modifie once.
class Attributs_Meridolan : public QObject {
  Q_OBJECT

 public:
  Attributs_Meridolan();

  TSynHighlighterAttributes* CommentAttri() const { return fComment; }
  TSynHighlighterAttributes* IdentifierAttri() const { return fIdentifier; }
  TSynHighlighterAttributes* KeyAttri() const { return fKey; }
  TSynHighlighterAttributes* SpaceAttri() const { return fSpace; }
  TSynHighlighterAttributes* StringAttri() const { return fString; }

  // The attribute of a style: 0 comment, 1 and 6 identifier, 2 keyword,
  // 4 space, 5 string; none for 3 (end of line) and the others.
  TSynHighlighterAttributes* Attribut_Style(int style) const;

  // The editor's font (name and size): every style shows it with its
  // attribute's style flags.
  QFont Police() const { return fPolice; }
  void Fixe_Police(const QFont& police);
  // The editor's text and background colours, shown where an attribute's
  // colour is none.
  QColor Couleur_Texte() const { return fTexte; }
  void Fixe_Couleur_Texte(const QColor& couleur);
  QColor Couleur_Fond() const { return fFond; }
  void Fixe_Couleur_Fond(const QColor& couleur);

  // What a style shows.
  QColor Couleur(int style) const;
  QColor Fond(int style) const;
  QFont Police_Style(int style) const;

 signals:
  void Modifie();

 private:
  TSynHighlighterAttributes* fComment;
  TSynHighlighterAttributes* fIdentifier;
  TSynHighlighterAttributes* fKey;
  TSynHighlighterAttributes* fSpace;
  TSynHighlighterAttributes* fString;
  QFont fPolice;
  QColor fTexte, fFond;
};

class TSynMeridolanSyn : public QsciLexerCustom, public Analyseur_Meridolan {
  Q_OBJECT

 public:
  // With an attribute set of its own.
  explicit TSynMeridolanSyn(QObject* parent = nullptr);
  // Following a shared attribute set (one lexer per editor tab).
  explicit TSynMeridolanSyn(std::shared_ptr<Attributs_Meridolan> attributs,
                            QObject* parent = nullptr);
  ~TSynMeridolanSyn() override;

  // A new lexer following this one's attributes, for another editor.
  TSynMeridolanSyn* Nouveau_Suiveur(QObject* parent = nullptr) const;
  const std::shared_ptr<Attributs_Meridolan>& Attributs() const { return fAttributs; }

  TSynHighlighterAttributes* CommentAttri() const { return fAttributs->CommentAttri(); }
  TSynHighlighterAttributes* IdentifierAttri() const { return fAttributs->IdentifierAttri(); }
  TSynHighlighterAttributes* KeyAttri() const { return fAttributs->KeyAttri(); }
  TSynHighlighterAttributes* SpaceAttri() const { return fAttributs->SpaceAttri(); }
  TSynHighlighterAttributes* StringAttri() const { return fAttributs->StringAttri(); }

  // 0 comment, 1 identifier, 2 keyword, 3 string, 4 space, others none.
  TSynHighlighterAttributes* GetDefaultAttribute(int index) const;
  // The attribute of the current token's kind (none for end of line).
  TSynHighlighterAttributes* GetTokenAttribute() const;

  QString DefaultFilter() const { return fDefaultFilter; }
  void SetDefaultFilter(const QString& filtre) { fDefaultFilter = filtre; }
  bool DefaultFilterStored() const;
  static QString Filtre_Par_Defaut();

  // The editor's font for every style, keeping the attributes' style flags
  // (shared by every lexer following the same attributes).
  void Fixe_Police(const QFont& police) { fAttributs->Fixe_Police(police); }

  // QsciLexer.
  const char* language() const override;
  QString description(int style) const override;
  void styleText(int start, int end) override;
  // For every style (style -1) the font goes to the shared attributes, as
  // Fixe_Police; for one style it is that style's own until the attributes
  // next change.
  void setFont(const QFont& f, int style = -1) override;

 private:
  void Applique_Attributs();

  std::shared_ptr<Attributs_Meridolan> fAttributs;
  QString fDefaultFilter;
  // Buffers of styleText, kept between calls.
  std::string fTexte;                // the bytes of the document range
  std::string fLigne;                // one line in Windows-1252
  std::vector<int> fOctets;          // document byte offset of each character of fLigne
};
