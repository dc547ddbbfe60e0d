/*
 * Splits MERIDOLAN source into tokens and colours them in a QScintilla editor. For each line to
 * style, the lexer builds a Windows-1252 copy, hands it to the scanner with SetLine, and takes
 * tokens with Next until GetEol, turning each length back into document bytes. The scanner picks a
 * routine from a token's first byte and looks words up in a table grouped by a letter sum. Colours
 * and fonts live in an attribute object that several lexers can share; its Modifie signal makes
 * each of them apply its styles again.
 */
#include "editor/synhighlightermeridolan.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <utility>

#include "common/cp1252.h"
#include "editor/mots_meridolan.h"

namespace {

// $ and % belong to identifiers, so a name that ends in one stays a single token; the scanner's
// constructor still refuses them as a first character.
constexpr std::array<bool, 256> Table_Identificateurs() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<std::size_t>(c)] = c == '$' || c == '%' || c == '_' || (c >= '0' && c <= '9') ||
                                     (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return t;
}

// Letters count 1 to 26 in either case, _ counts 31 and everything else 0. The values are both
// added up into a word's key and compared one by one in Egal, which is what makes keywords ignore
// case.
constexpr std::array<uint8_t, 256> Table_Valeurs() {
  std::array<uint8_t, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c - 'A' + 1);
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c - 'a' + 1);
  t['_'] = 31;
  return t;
}

constexpr std::array<bool, 256> kIdentificateur = Table_Identificateurs();
constexpr std::array<uint8_t, 256> kValeur = Table_Valeurs();

// The Windows-1252 byte of a code point ('?' when the code page has none).
unsigned char Octet_1252(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<unsigned char>(u);
  // The code points of the bytes 0x80 to 0x9F, from the project's table.
  static const std::array<char32_t, 32> haut = [] {
    // Decodes the 32 bytes once, on the first call that gets this far, for a reverse search
    // afterwards: U+20AC is found at index 0 and gives 0x80.
    std::array<char32_t, 32> h{};
    for (std::size_t i = 0; i < h.size(); ++i) {
      const char octet = static_cast<char>(0x80 + i);
      h[i] = Depuis_1252(std::string_view(&octet, 1)).at(0).unicode();
    }
    return h;
  }();
  for (std::size_t i = 0; i < haut.size(); ++i)
    if (haut[i] == u) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// The length of the UTF-8 character at p (at most n bytes available) and its
// code point; a byte that starts no well-formed sequence is one character.
int Caractere_Utf8(const unsigned char* p, std::size_t n, char32_t& u) {
  const unsigned char b = p[0];
  int longueur = 1;
  // C0 and C1 could only start overlong forms, and bytes above F4 would pass U+10FFFF, so none of
  // them is accepted as a first byte.
  if (b >= 0xC2 && b <= 0xDF) {
    longueur = 2;
    u = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    longueur = 3;
    u = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    longueur = 4;
    u = b & 0x07;
  } else {
    u = b < 0x80 ? b : 0xFFFD;
    return 1;
  }
  // A sequence cut short by the end of the line counts as one bad byte. The length is never 0,
  // which keeps the caller's loop moving forward.
  if (static_cast<std::size_t>(longueur) > n) {
    u = 0xFFFD;
    return 1;
  }
  for (int k = 1; k < longueur; ++k) {
    if ((p[k] & 0xC0) != 0x80) {
      u = 0xFFFD;
      return 1;
    }
    // Each continuation byte adds six bits: for C3 A9, u starts at 3 and ends at 3 * 64 + 0x29 =
    // 0xE9, é.
    u = (u << 6) | (p[k] & 0x3F);
  }
  return longueur;
}

}  // namespace

// ---------------------------------------------------------------- scanner

Analyseur_Meridolan::Analyseur_Meridolan() {
  // The order of the tests matters: 0, 10 and 13 are also <= 32 and must be taken before the space
  // case. $, % and the bytes from 128 up end in UnknownProc.
  for (int c = 0; c < 256; ++c) {
    Routine r;
    if (c == 0)
      r = &Analyseur_Meridolan::NullProc;
    else if (c == 10)
      r = &Analyseur_Meridolan::LFProc;
    else if (c == 13)
      r = &Analyseur_Meridolan::CRProc;
    else if (c <= 32)
      r = &Analyseur_Meridolan::SpaceProc;
    else if (c == '"')
      r = &Analyseur_Meridolan::StringProc;
    else if (c == '\'')
      r = &Analyseur_Meridolan::CommentProc;
    else if (kIdentificateur[static_cast<std::size_t>(c)] && c != '$' && c != '%')
      r = &Analyseur_Meridolan::IdentProc;
    else
      r = &Analyseur_Meridolan::UnknownProc;
    fProcTable[static_cast<std::size_t>(c)] = r;
  }

  // The keywords grouped by key, each key's group one slice.
  fMots_Par_Cle.assign(kMots_Meridolan.begin(), kMots_Meridolan.end());
  // Sorting by key puts the words of one key side by side, so a slice needs only its first index
  // and its count.
  std::stable_sort(fMots_Par_Cle.begin(), fMots_Par_Cle.end(),
                   [](std::string_view a, std::string_view b) { return Cle(a) < Cle(b); });
  for (std::size_t i = 0; i < fMots_Par_Cle.size(); ++i) {
    const int cle = Cle(fMots_Par_Cle[i]);
    if (cle > kCle_Max) continue;  // never: the list's keys are all within range
    Tranche& t = fIdentFuncTable[static_cast<std::size_t>(cle)];
    if (t.nombre == 0) t.premier = static_cast<uint16_t>(i);
    ++t.nombre;
  }
}

const std::array<bool, 256>& Analyseur_Meridolan::GetIdentChars() { return kIdentificateur; }
const std::array<uint8_t, 256>& Analyseur_Meridolan::GetCharValues() { return kValeur; }

std::string Analyseur_Meridolan::GetSampleSource() {
  return "Sample source for: \r\nSyntax Parser/Highlighter";
}

// Adds up the character values, so case, digits, $ and % leave the key unchanged. Different words
// can share a key: AD gives 1 + 4 and BC gives 2 + 3, both 5, and Egal tells them apart.
int Analyseur_Meridolan::Cle(std::string_view mot) {
  int cle = 0;
  for (char c : mot) cle += kValeur[static_cast<unsigned char>(c)];
  return cle;
}

// Keeps a pointer, not a copy: the bytes of ligne must stay valid and unchanged until the scan is
// over. On return the first token is already current, so callers test GetEol before they call
// Next.
void Analyseur_Meridolan::SetLine(std::string_view ligne, int numero_ligne) {
  fLine = ligne.data();
  fLineLen = ligne.size();
  fLineNumber = numero_ligne;
  Run = 0;
  Next();
}

void Analyseur_Meridolan::Next() {
  // The routine is chosen from the current byte alone, not from fRange, so a string left open does
  // not continue on the next line. Every routine but NullProc moves Run forward; at the end,
  // further calls stay there.
  fTokenPos = Run;
  (this->*fProcTable[Car(Run)])();
}

std::string_view Analyseur_Meridolan::GetToken() const {
  return std::string_view(fLine + fTokenPos, Run - fTokenPos);
}

std::vector<Jeton_Meridolan> Analyseur_Meridolan::Jetons(std::string_view ligne) {
  std::vector<Jeton_Meridolan> r;
  for (SetLine(ligne, 0); !GetEol(); Next())
    r.push_back({GetTokenPos(), static_cast<int>(Run - fTokenPos), GetTokenKind()});
  return r;
}

// The end of the line (the line's end, or a character 0): nothing consumed.
void Analyseur_Meridolan::NullProc() { fTokenID = kJeton_Fin_Ligne; }

void Analyseur_Meridolan::SpaceProc() {
  fTokenID = kJeton_Espace;
  // The range includes 10 and 13, so a line break after a space joins the same token; LFProc and
  // CRProc serve only the breaks that begin one.
  do {
    ++Run;
  } while (Car(Run) >= 1 && Car(Run) <= 32);
}

void Analyseur_Meridolan::LFProc() {
  fTokenID = kJeton_Espace;
  ++Run;
}

void Analyseur_Meridolan::CRProc() {
  fTokenID = kJeton_Espace;
  ++Run;
  if (Car(Run) == 10) ++Run;
}

// A string runs to the next double quote included, or to the end of the line
// (no escape).
void Analyseur_Meridolan::StringProc() { Jusqu_A_Fermeture(kJeton_Chaine, kEtat_Chaine, '"'); }

// An apostrophe comment runs to its first "}" included, or to the end of the
// line.
void Analyseur_Meridolan::CommentProc() { Jusqu_A_Fermeture(kJeton_Commentaire, kEtat_Commentaire, '}'); }

// A token of that kind from its opening character to `fermeture` included;
// the range stays open when the line ends first.
void Analyseur_Meridolan::Jusqu_A_Fermeture(Genre_Jeton genre, Etat_Ligne etat, char fermeture) {
  fTokenID = genre;
  fRange = etat;
  // The opening character is stepped over first, or a string would close on its own opening quote.
  // For "a", Run goes from 0 to 1, then past the letter and the closing quote to 3.
  ++Run;
  while (Car(Run) != 0) {
    if (Car(Run++) == static_cast<unsigned char>(fermeture)) {
      fRange = kEtat_Aucun;
      break;
    }
  }
}

void Analyseur_Meridolan::IdentProc() {
  std::size_t fin = Run;
  int cle = 0;
  for (unsigned char c = Car(fin); kIdentificateur[c]; c = Car(++fin))
    if (cle <= kCle_Max) cle += kValeur[c];  // beyond the table the sum no longer matters
  // Test_Cle compares through Egal, which reads these two members, so they must be set before the
  // call.
  fToIdent = Run;
  fStringLen = fin - Run;
  fTokenID = cle <= kCle_Max ? Test_Cle(cle) : kJeton_Identificateur;
  Run = fin;
}

void Analyseur_Meridolan::UnknownProc() {
  // Takes one byte at a time, so += makes two tokens.
  fTokenID = kJeton_Autre;
  ++Run;
}

Genre_Jeton Analyseur_Meridolan::Test_Cle(int cle) const {
  // The index is not checked here: cle must not exceed kCle_Max, which IdentProc tests first. A
  // key that no keyword has finds an empty slice and gives an identifier.
  const Tranche& t = fIdentFuncTable[static_cast<std::size_t>(cle)];
  for (uint16_t i = 0; i < t.nombre; ++i)
    if (Egal(fMots_Par_Cle[t.premier + i])) return kJeton_Mot_Cle;
  return kJeton_Identificateur;
}

// Same length and the same character value at every position: letters match
// whatever their case, and digits, "$" and "%" match one another.
bool Analyseur_Meridolan::Egal(std::string_view mot_cle) const {
  if (mot_cle.size() != fStringLen) return false;
  const char* mot = fLine + fToIdent;
  for (std::size_t k = 0; k < fStringLen; ++k)
    if (kValeur[static_cast<unsigned char>(mot[k])] != kValeur[static_cast<unsigned char>(mot_cle[k])])
      return false;
  return true;
}

// ---------------------------------------------------------------- attributes

TSynHighlighterAttributes::TSynHighlighterAttributes(const QString& name, QObject* parent)
    : QObject(parent), fName(name) {}

void TSynHighlighterAttributes::SetForeground(const QColor& couleur) {
  if (couleur == fForeground) return;
  fForeground = couleur;
  emit Changed();
}

void TSynHighlighterAttributes::SetBackground(const QColor& couleur) {
  if (couleur == fBackground) return;
  fBackground = couleur;
  emit Changed();
}

void TSynHighlighterAttributes::SetStyle(uint8_t style) {
  // Unknown bits are dropped before the comparison, so they are neither stored nor the cause of a
  // signal.
  style &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
  if (style == fStyle) return;
  fStyle = style;
  emit Changed();
}

QFont TSynHighlighterAttributes::Applique(const QFont& f) const {
  QFont r(f);
  // The four flags are set both ways, so a bold base font comes out not bold when the attribute
  // lacks fsBold.
  r.setBold((fStyle & fsBold) != 0);
  r.setItalic((fStyle & fsItalic) != 0);
  r.setUnderline((fStyle & fsUnderline) != 0);
  r.setStrikeOut((fStyle & fsStrikeOut) != 0);
  return r;
}

Attributs_Meridolan::Attributs_Meridolan()
    : fComment(new TSynHighlighterAttributes(QStringLiteral("Comment"), this)),
      fIdentifier(new TSynHighlighterAttributes(QStringLiteral("Identifier"), this)),
      fKey(new TSynHighlighterAttributes(QStringLiteral("Reserved word"), this)),
      fSpace(new TSynHighlighterAttributes(QStringLiteral("Space"), this)),
      fString(new TSynHighlighterAttributes(QStringLiteral("String"), this)),
      fPolice(QStringLiteral("Courier New"), 10),
      fTexte(Qt::black),
      fFond(Qt::white) {
  fComment->SetForeground(QColor(255, 0, 255));
  fKey->SetForeground(QColor(0, 0, 255));
  fString->SetForeground(QColor(130, 130, 130));
  // Connected after the first colours are set, so those emit no Modifie; from here on a change in
  // one of the five attributes is passed on as this object's own signal.
  for (TSynHighlighterAttributes* a : {fComment, fIdentifier, fKey, fSpace, fString})
    connect(a, &TSynHighlighterAttributes::Changed, this, &Attributs_Meridolan::Modifie);
}

TSynHighlighterAttributes* Attributs_Meridolan::Attribut_Style(int style) const {
  switch (style) {
    case kJeton_Commentaire: return fComment;
    case kJeton_Identificateur:
    case kJeton_Autre: return fIdentifier;
    case kJeton_Mot_Cle: return fKey;
    case kJeton_Espace: return fSpace;
    case kJeton_Chaine: return fString;
    // End of line has no attribute: Couleur, Fond and Police_Style then fall back on the common
    // text colour, background and font, and other callers must expect null.
    default: return nullptr;
  }
}

void Attributs_Meridolan::Fixe_Police(const QFont& police) {
  if (police == fPolice) return;
  fPolice = police;
  emit Modifie();
}

void Attributs_Meridolan::Fixe_Couleur_Texte(const QColor& couleur) {
  if (couleur == fTexte) return;
  fTexte = couleur;
  emit Modifie();
}

void Attributs_Meridolan::Fixe_Couleur_Fond(const QColor& couleur) {
  if (couleur == fFond) return;
  fFond = couleur;
  emit Modifie();
}

QColor Attributs_Meridolan::Couleur(int style) const {
  const TSynHighlighterAttributes* a = Attribut_Style(style);
  return a != nullptr && a->Foreground().isValid() ? a->Foreground() : fTexte;
}

QColor Attributs_Meridolan::Fond(int style) const {
  const TSynHighlighterAttributes* a = Attribut_Style(style);
  return a != nullptr && a->Background().isValid() ? a->Background() : fFond;
}

QFont Attributs_Meridolan::Police_Style(int style) const {
  const TSynHighlighterAttributes* a = Attribut_Style(style);
  return a != nullptr ? a->Applique(fPolice) : fPolice;
}

// ---------------------------------------------------------------- lexer

TSynMeridolanSyn::TSynMeridolanSyn(QObject* parent)
    : TSynMeridolanSyn(std::make_shared<Attributs_Meridolan>(), parent) {}

TSynMeridolanSyn::TSynMeridolanSyn(std::shared_ptr<Attributs_Meridolan> attributs, QObject* parent)
    : QsciLexerCustom(parent),
      fAttributs(attributs ? std::move(attributs) : std::make_shared<Attributs_Meridolan>()),
      fDefaultFilter(Filtre_Par_Defaut()) {
  ResetRange();
  connect(fAttributs.get(), &Attributs_Meridolan::Modifie, this,
          &TSynMeridolanSyn::Applique_Attributs);
  // The signal reports only later changes, so the current attributes have to be applied once here.
  Applique_Attributs();
}

TSynMeridolanSyn::~TSynMeridolanSyn() = default;

TSynMeridolanSyn* TSynMeridolanSyn::Nouveau_Suiveur(QObject* parent) const {
  // The new lexer shares this one's attribute object, so one change of colour restyles both, while
  // each keeps its own scan state.
  return new TSynMeridolanSyn(fAttributs, parent);
}

TSynHighlighterAttributes* TSynMeridolanSyn::GetDefaultAttribute(int index) const {
  switch (index) {
    case 0: return CommentAttri();
    case 1: return IdentifierAttri();
    case 2: return KeyAttri();
    case 3: return StringAttri();
    case 4: return SpaceAttri();
    default: return nullptr;
  }
}

TSynHighlighterAttributes* TSynMeridolanSyn::GetTokenAttribute() const {
  return fAttributs->Attribut_Style(GetTokenKind());
}

QString TSynMeridolanSyn::Filtre_Par_Defaut() { return QStringLiteral("All files (*.*)|*.*"); }

bool TSynMeridolanSyn::DefaultFilterStored() const { return fDefaultFilter != Filtre_Par_Defaut(); }

const char* TSynMeridolanSyn::language() const { return "MERIDOLAN"; }

QString TSynMeridolanSyn::description(int style) const {
  switch (style) {
    case kJeton_Commentaire: return QStringLiteral("Comment");
    case kJeton_Identificateur: return QStringLiteral("Identifier");
    case kJeton_Mot_Cle: return QStringLiteral("Reserved word");
    case kJeton_Fin_Ligne: return QStringLiteral("End of line");
    case kJeton_Espace: return QStringLiteral("Space");
    case kJeton_Chaine: return QStringLiteral("String");
    case kJeton_Autre: return QStringLiteral("Other");
    default: return QString();
  }
}

void TSynMeridolanSyn::setFont(const QFont& f, int style) {
  // A negative style means all of them: the font goes to the shared attributes and comes back
  // through Modifie to each lexer on them. The font of a single style is set on this lexer alone
  // and lasts until the next Applique_Attributs.
  if (style < 0)
    fAttributs->Fixe_Police(f);
  else
    QsciLexerCustom::setFont(f, style);
}

void TSynMeridolanSyn::Applique_Attributs() {
  const Attributs_Meridolan& a = *fAttributs;
  setDefaultColor(a.Couleur_Texte());
  setDefaultPaper(a.Couleur_Fond());
  setDefaultFont(a.Police());
  for (int s = 0; s < kNombre_Genres_Jetons; ++s) {
    setColor(a.Couleur(s), s);
    setPaper(a.Fond(s), s);
    QsciLexerCustom::setFont(a.Police_Style(s), s);
  }
  // The area past the text shows the default style's colours.
  if (QsciScintilla* e = editor()) {
    e->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT,
                     a.Couleur_Texte());
    e->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT,
                     a.Couleur_Fond());
  }
}

// Styles whole lines from the line holding start to the line holding end - 1.
// The document is UTF-8 (or Latin-1 when the editor is not in UTF-8 mode):
// each character becomes its one Windows-1252 byte for the scan, and each
// token's length goes back to the document's bytes.
void TSynMeridolanSyn::styleText(int start, int end) {
  QsciScintilla* e = editor();
  if (e == nullptr || end <= start) return;
  using B = QsciScintillaBase;
  const bool utf8 = e->SendScintilla(B::SCI_GETCODEPAGE) == B::SC_CP_UTF8;
  const long nombre_lignes = e->SendScintilla(B::SCI_GETLINECOUNT);
  const long premiere = e->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
  const long derniere = e->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
  auto debut_ligne = [&](long ligne) {
    // The line after the last has no start of its own, so the document's length stands in for it
    // and the last line still gets an end.
    return ligne >= nombre_lignes
               ? e->SendScintilla(B::SCI_GETLENGTH)
               : e->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(ligne));
  };
  const long debut = debut_ligne(premiere);
  const long fin = debut_ligne(derniere + 1);
  if (fin <= debut) return;

  // SCI_GETTEXTRANGE writes a terminating 0 after the text, hence the extra byte.
  fTexte.assign(static_cast<std::size_t>(fin - debut) + 1, '\0');
  e->SendScintilla(B::SCI_GETTEXTRANGE, debut, fin, fTexte.data());
  const auto* octets = reinterpret_cast<const unsigned char*>(fTexte.data());

  startStyling(static_cast<int>(debut));
  for (long ligne = premiere; ligne <= derniere; ++ligne) {
    const long p = debut_ligne(ligne) - debut;
    const long suivante = debut_ligne(ligne + 1) - debut;
    const long fin_texte =
        e->SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(ligne)) - debut;

    // The two buffers run in parallel: fOctets[k] is where character k of fLigne starts in the
    // fetched text. For é= in UTF-8 (C3 A9 3D), fLigne has 2 bytes and fOctets holds 0, 2, 3, so
    // the token é covers 2 - 0 = 2 document bytes.
    fLigne.clear();
    fOctets.clear();
    for (long i = p; i < fin_texte;) {
      char32_t u = octets[i];
      const int n = utf8 ? Caractere_Utf8(octets + i, static_cast<std::size_t>(fin_texte - i), u) : 1;
      fLigne.push_back(static_cast<char>(Octet_1252(u)));
      fOctets.push_back(static_cast<int>(i));
      i += n;
    }
    // One entry more than there are characters, because a token that ends the line looks up
    // fOctets[b] with b equal to the size of fLigne.
    fOctets.push_back(static_cast<int>(fin_texte));

    // The scan; whatever it leaves (a character 0 ends it) and the line's
    // end are styled as end of line.
    long styles = p;
    for (SetLine(fLigne, static_cast<int>(ligne)); !GetEol(); Next()) {
      const std::size_t a = static_cast<std::size_t>(GetTokenPos());
      const std::size_t b = a + GetToken().size();
      const int longueur = fOctets[b] - fOctets[a];
      setStyling(longueur, GetTokenKind());
      styles += longueur;
    }
    // setStyling goes on from where the last call stopped, so the gap up to the next line must be
    // filled, or the following line's styles would land too early.
    if (suivante > styles) setStyling(static_cast<int>(suivante - styles), kJeton_Fin_Ligne);
  }
}
