// The leak checker's view of this executable (read only under the sanitizers).
// Opening a window leaves a one-off allocation of D-Bus behind (SDL's video
// starts it); it is the system library's, not ours. The GL driver's are kept
// reachable instead (TestDisplay::KeepGlDriverLoaded).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
