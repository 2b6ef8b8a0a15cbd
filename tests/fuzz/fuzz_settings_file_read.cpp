// Any bytes in a settings file: the read keeps every byte, turns every line break into CR LF, and
// trimming leaves what the trimming rules say. A value written back lands as exactly its bytes.
#include "fuzz_check.h"
#include "platform/files/ansi_text.h"
#include "platform/files/text_buffer.h"

#include <QString>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// CR LF and lone CR both become LF first, then every LF becomes CR LF.
QByteArray crLfReference(const QByteArray &raw)
{
    std::string s(raw.constData(), std::size_t(raw.size()));
    std::string unified;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue; // the LF that follows stands for the pair
        unified += s[i] == '\r' ? '\n' : s[i];
    }
    std::string out;
    for (const char c : unified) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString trimReference(const QString &text)
{
    const auto kept = [](QChar c) { return c.unicode() > 32; };
    qsizetype first = 0;
    while (first < text.size() && !kept(text[first]))
        ++first;
    qsizetype end = text.size();
    while (end > first && !kept(text[end - 1]))
        --end;
    return text.sliced(first, end - first);
}

void put(const char *path, const QByteArray &bytes)
{
    std::FILE *f = std::fopen(path, "wb");
    FUZZ_CHECK(f);
    FUZZ_CHECK(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), f) == std::size_t(bytes.size()));
    FUZZ_CHECK(std::fclose(f) == 0);
}

QByteArray get(const char *path)
{
    QByteArray bytes;
    std::FILE *f = std::fopen(path, "rb");
    FUZZ_CHECK(f);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, qsizetype(n));
    std::fclose(f);
    return bytes;
}

int entriesIn(const char *dir)
{
    DIR *d = opendir(dir);
    FUZZ_CHECK(d);
    int n = 0;
    while (const dirent *e = readdir(d))
        n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QByteArray dir = fuzzScratchDir("fuzz_settings_file_read");
    FUZZ_CHECK(chdir(dir.constData()) == 0);
    FUZZ_CHECK(mkdir("bin", 0755) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    put("bin/server.dat", bytes);

    platform::TextBuffer path;
    path.loadFromFile(QStringLiteral("bin\\server.dat"));
    const QString text = path.text();
    FUZZ_CHECK(text == platform::fromAnsi(crLfReference(bytes)));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == u'\n');
        if (text[i] == u'\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == u'\r');
    }

    const QString value = platform::trim(text);
    FUZZ_CHECK(value == trimReference(text));
    if (!value.isEmpty())
        FUZZ_CHECK(value.front().unicode() > 32 && value.back().unicode() > 32);

    // Written back, the same bytes land in the file, with nothing left beside it.
    platform::TextBuffer writer(platform::fromAnsi(bytes));
    writer.saveToFile(QStringLiteral("bin\\user.dat"));
    FUZZ_CHECK(get("bin/user.dat") == bytes);
    FUZZ_CHECK(entriesIn("bin") == 2);
    return 0;
}
