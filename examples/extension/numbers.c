/* numbers: a small library that extension.bas calls. Built by CMake as
   numbers.so beside the interpreter, where the program finds it by the name
   "numbers.dll". */
#include <string.h>

static char name[128] = "";

int square(int n) { return n * n; }

int gcd(int a, int b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

/* A command: keeps a name and a scale. */
static double scale = 1.0;
void remember(const char* text, double factor) {
  strncpy(name, text, sizeof name - 1);
  name[sizeof name - 1] = 0;
  scale = factor;
}
int name_length(void) { return (int)strlen(name); }
int scaled(int n) { return (int)(n * scale); }

/* A faulty entry: writes through a null pointer. */
int broken(int n) {
  volatile int* p = 0;
  *p = n;
  return n;
}
