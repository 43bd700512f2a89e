// The damaged-Ogg tests open a file that libvorbisfile itself leaks on.
#include "LibvorbisfileLeak.h"

// Under ThreadSanitizer a report goes to standard output: the tests that count the files named on
// standard error capture it, and would swallow the report with it.
extern "C" __attribute__((used)) const char* __tsan_default_options() {
    return "log_path=stdout";
}
