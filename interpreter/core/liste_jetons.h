#pragma once
// The storage of the token list being reduced: a vector whose first elements
// may be unused, so that removing tokens near the start moves only the
// tokens before them. A long expression reduced from the left costs the same
// for each step, not one move of the whole list per step.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

template <class T>
class Liste_Jetons {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  size_t size() const { return v_.size() - debut_; }
  bool empty() const { return v_.size() == debut_; }
  T& operator[](size_t i) { return v_[debut_ + i]; }
  const T& operator[](size_t i) const { return v_[debut_ + i]; }
  iterator begin() { return v_.begin() + static_cast<std::ptrdiff_t>(debut_); }
  iterator end() { return v_.end(); }
  const_iterator begin() const { return v_.begin() + static_cast<std::ptrdiff_t>(debut_); }
  const_iterator end() const { return v_.end(); }

  void clear() {
    v_.clear();
    debut_ = 0;
  }
  void resize(size_t n) { v_.resize(debut_ + n); }
  void assign(size_t n, const T& valeur) {
    debut_ = 0;
    v_.assign(n, valeur);
  }
  Liste_Jetons& operator=(const std::vector<T>& autre) {
    debut_ = 0;
    v_.assign(autre.begin(), autre.end());
    return *this;
  }
  // The list emptied, as a vector to fill.
  std::vector<T>& Remplace() {
    clear();
    return v_;
  }

  // Removes the elements [premier, dernier), moving the shorter side.
  void erase(iterator premier, iterator dernier) {
    const size_t i = static_cast<size_t>(premier - begin());
    const size_t n = static_cast<size_t>(dernier - premier);
    if (n == 0) return;
    if (i < size() - i - n) {
      const auto b = begin();
      std::move_backward(b, b + static_cast<std::ptrdiff_t>(i),
                         b + static_cast<std::ptrdiff_t>(i + n));
      debut_ += n;
    } else {
      v_.erase(premier, dernier);
    }
  }
  void erase(iterator position) { erase(position, position + 1); }

  // A copy of the elements.
  operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

  friend bool operator==(const Liste_Jetons& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::vector<T> v_;
  size_t debut_ = 0;
};
