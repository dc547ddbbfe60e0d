/* A small library for the tests of DLL calls and declared commands and
   functions: entries of 0 to 6 integer arguments, a counter kept in a static,
   a recorder of typed arguments, and two entries that fault. */
#include <string.h>

static int compteur = 0;
static int dernier_i = 0;
static double dernier_r = 0;
static char dernier_s[256] = "";

int quarante_deux(void) { return 42; }
int oppose(int a) { return -a; }
int Add(int a, int b) { return a + b; }
int poids3(int a, int b, int c) { return a * 100 + b * 10 + c; }
int poids4(int a, int b, int c, int d) { return a * 1000 + b * 100 + c * 10 + d; }
int poids5(int a, int b, int c, int d, int e) { return a * 10000 + b * 1000 + c * 100 + d * 10 + e; }
int poids6(int a, int b, int c, int d, int e, int f) {
  return a * 100000 + b * 10000 + c * 1000 + d * 100 + e * 10 + f;
}
int compte(void) { return ++compteur; }

/* A declared command with the letters IRS. */
void enregistre(int i, double r, const char* s) {
  dernier_i = i;
  dernier_r = r;
  strncpy(dernier_s, s, sizeof dernier_s - 1);
  dernier_s[sizeof dernier_s - 1] = 0;
}
/* A declared command with three integers. */
void enregistre3(int a, int b, int c) {
  dernier_i = a * 100 + b * 10 + c;
}
int lu_i(void) { return dernier_i; }
int lu_r_millimes(void) { return (int)(dernier_r * 1000.0); }
int lu_s_longueur(void) { return (int)strlen(dernier_s); }
/* The byte at position k (1-based) of the last text. */
int lu_s_octet(int k) { return k >= 1 && k <= (int)strlen(dernier_s) ? (unsigned char)dernier_s[k - 1] : -1; }

int ecrit_nul(int v) {
  volatile int* p = 0;
  *p = v;
  return v;
}
int divise(int a, int b) {
  volatile int d = b;
  return a / d;
}
