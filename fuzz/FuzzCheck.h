#pragma once

#include <cstdio>
#include <cstdlib>

// A property that every input must keep. A broken one aborts, so libFuzzer keeps the input as a
// crash reproducer and a later run over the reproducers finds it again.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
