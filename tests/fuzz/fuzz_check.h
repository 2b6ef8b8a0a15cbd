#pragma once
// A property that must hold for every input: when it does not, the input is a finding, so the
// fuzzer stops on it and keeps it.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A private folder for one fuzzing process, on tmpfs when there is one (every input writes files).
inline QByteArray fuzzScratchDir(const char *name)
{
    QByteArray pattern =
        QByteArray(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/dev/shm") + "/" + name + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        pattern = QByteArray("/tmp/") + name + ".XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
    }
    return pattern;
}
