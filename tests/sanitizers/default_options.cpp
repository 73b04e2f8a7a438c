// Linked into every program of a sanitized build: the project's options
// and leak suppressions apply however the program is started (ctest, a
// scenario, by hand). Options in the environment still add to these.
#ifndef TOLVAN_SANITIZER_DIR
#error "TOLVAN_SANITIZER_DIR names the folder of the suppressions file"
#endif

#define TOLVAN_EXPORT extern "C" __attribute__((visibility("default"), used))

TOLVAN_EXPORT const char* __asan_default_options() { return "detect_leaks=1"; }

// A report stops the program: it fails the test that met it.
TOLVAN_EXPORT const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

TOLVAN_EXPORT const char* __lsan_default_options() {
    return "print_suppressions=0:suppressions=" TOLVAN_SANITIZER_DIR "/lsan.supp";
}
