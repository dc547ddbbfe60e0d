#pragma once
// A text field of the run state (the statement being executed and its
// arguments) that either holds a text of its own or shows a text kept
// elsewhere: the executor shows the texts of a statement's analysis, which
// live as long as the analysis, instead of copying them for every statement.
// Reading gives the text shown; any assignment gives the field its own copy.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

class Texte_Etat {
 public:
  Texte_Etat() = default;
  Texte_Etat(const Texte_Etat& o) : propre_(o.Texte()) {}
  Texte_Etat& operator=(const Texte_Etat& o) {
    if (this != &o) Prend(o.Texte());
    return *this;
  }
  Texte_Etat& operator=(const std::string& s) { return Prend(s); }
  Texte_Etat& operator=(std::string&& s) {
    propre_ = std::move(s);
    vue_ = nullptr;
    return *this;
  }
  Texte_Etat& operator=(std::string_view s) { return Prend(s); }
  Texte_Etat& operator=(const char* s) { return Prend(std::string_view(s)); }

  // Shows t, which must stay alive and unchanged while it is shown.
  void Montre(const std::string& t) { vue_ = &t; }

  const std::string& Texte() const { return vue_ != nullptr ? *vue_ : propre_; }
  operator const std::string&() const { return Texte(); }
  operator std::string_view() const { return Texte(); }
  // The field's own text, to be written in place.
  std::string& Modifiable() {
    if (vue_ != nullptr) {
      propre_ = *vue_;
      vue_ = nullptr;
    }
    return propre_;
  }

  void clear() {
    propre_.clear();
    vue_ = nullptr;
  }
  bool empty() const { return Texte().empty(); }
  size_t size() const { return Texte().size(); }
  size_t find(std::string_view s, size_t debut = 0) const { return Texte().find(s, debut); }
  std::string substr(size_t debut, size_t n = std::string::npos) const { return Texte().substr(debut, n); }
  char operator[](size_t i) const { return Texte()[i]; }
  const char* data() const { return Texte().data(); }
  const char* c_str() const { return Texte().c_str(); }

  friend bool operator==(const Texte_Etat& a, std::string_view b) { return std::string_view(a.Texte()) == b; }
  friend bool operator==(const Texte_Etat& a, const char* b) { return std::string_view(a.Texte()) == b; }
  friend bool operator==(const Texte_Etat& a, const Texte_Etat& b) { return a.Texte() == b.Texte(); }
  friend std::string operator+(const Texte_Etat& a, const std::string& b) { return a.Texte() + b; }
  friend std::string operator+(const std::string& a, const Texte_Etat& b) { return a + b.Texte(); }
  friend std::string operator+(const char* a, const Texte_Etat& b) { return a + b.Texte(); }
  friend std::ostream& operator<<(std::ostream& o, const Texte_Etat& t) { return o << t.Texte(); }

 private:
  Texte_Etat& Prend(std::string_view s) {
    propre_.assign(s.data(), s.size());
    vue_ = nullptr;
    return *this;
  }
  std::string propre_;
  const std::string* vue_ = nullptr;
};
