// EXB_FOREIGN_ALLOCATOR: a sanitizer's allocator stands in for glibc's, and it should see every block
// (it checks reads past their ends and reports leaks).
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EXB_FOREIGN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define EXB_FOREIGN_ALLOCATOR 1
#endif
#endif
