#pragma once
// Whether this build runs under AddressSanitizer or ThreadSanitizer, as 0 or
// 1. g++ defines __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__; clang only
// answers __has_feature. Memory pools, which would hide a use after free, are
// off under them, and the stack guard leaves room for their larger frames.

#if defined(__SANITIZE_ADDRESS__)
#define ZOKA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOKA_UNDER_ASAN 1
#endif
#endif
#ifndef ZOKA_UNDER_ASAN
#define ZOKA_UNDER_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define ZOKA_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOKA_UNDER_TSAN 1
#endif
#endif
#ifndef ZOKA_UNDER_TSAN
#define ZOKA_UNDER_TSAN 0
#endif
