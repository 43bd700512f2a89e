// Sanitizer settings for the programs that open damaged Ogg files as music. Include in one file of
// each such program.
//
// libvorbisfile 1.3.7 (Debian 12's) loses memory when a later link of a chained file fails to open:
// _bisect_forward_serialno returns early without freeing its list of stream serials and the headers
// it read (upstream xiph/vorbis issue 125, "Memory leak in header parsing ... during multi-stream
// file open"; the fix is pull request 126), from a few bytes to tens of kilobytes an open. That
// search of a file's links runs only inside ov_test_open, when a seekable file (music) finishes
// opening. Debian strips the library's internal function names, so the suppression names
// ov_test_open, by which we enter it, and nothing else; the library keeps no frame pointers, so the
// allocation's stack reaches that name only when unwound in full.
#pragma once

extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:ov_test_open\n";
}

extern "C" __attribute__((used)) const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
