// The GL tests under LeakSanitizer. Libraries are never unloaded, so that a
// leak report at exit still names the driver or X library that holds the
// memory (an unloaded one reads "<unknown module>"), and the leaks of the GL
// driver, the X client libraries and D-Bus, which live as long as the
// process, are left out. Linked into the GL test programs of sanitizer builds.
extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa.so\n"
         "leak:libGLX.so\n"
         "leak:libGL.so\n"
         "leak:libEGL\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libglapi.so\n"
         "leak:libX11.so\n"
         "leak:libxcb\n"
         "leak:libXext\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n"
         "leak:libxkbcommon\n";
}
