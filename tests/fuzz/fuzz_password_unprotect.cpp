// Any text in "bin\pass.dat": a text in protected form that this user's key did not seal counts as
// empty, a plain text is its own value, and nothing crashes. The first byte picks the shape:
//   0  the bytes as the file's text, as they stand, read by another user
//   1  the protected prefix and the bytes in base64, a sealed blob of any length and content, read
//      by another user
//   2  a genuine protected password with the bytes mixed into its sealed blob, read by its owner,
//      with blanks and line breaks around it as a hand edit leaves them
//   3  the bytes as a password: protected and turned back by its owner, it is itself again
// The fuzzer learns bytes that the code compares, genuine sealed blobs among them, so shapes 0 and 1
// are read with a key that has sealed nothing: whatever they hold is foreign.
#include "fuzz_check.h"
#include "platform/files/ansi_text.h"
#include "platform/key/data_protection.h"

#include <QString>

#include <cstdlib>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString prefix = QStringLiteral("TVXDP1:");
const QString password = QStringLiteral("gizli-Şifre");
QString genuine; // sealed with the owner's key
QByteArray owner;
QByteArray anotherUser;

void readAs(const QByteArray &configHome)
{
    setenv("XDG_CONFIG_HOME", configHome.constData(), 1);
}

// A key of another user's, made as the client makes one, that never seals anything.
void makeForeignKey(const QByteArray &configHome)
{
    const QByteArray dir = configHome + "/telvorix";
    FUZZ_CHECK(mkdir(dir.constData(), 0700) == 0);
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    const int fd = open((dir + "/data-protection.key").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    FUZZ_CHECK(fd >= 0 && write(fd, key, sizeof key) == ssize_t(sizeof key) && close(fd) == 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FUZZ_CHECK(sodium_init() >= 0);
    owner = fuzzScratchDir("fuzz_password_unprotect_owner");
    anotherUser = fuzzScratchDir("fuzz_password_unprotect_other");
    makeForeignKey(anotherUser);
    readAs(owner);
    genuine = platform::protectSecret(password);
    FUZZ_CHECK(platform::unprotectSecret(genuine) == password);
    readAs(anotherUser);
    FUZZ_CHECK(platform::unprotectSecret(genuine).isEmpty());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = fuzzBytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        readAs(anotherUser);
        const QString text = platform::fromAnsi(rest);
        const QString value = platform::unprotectSecret(text);
        FUZZ_CHECK(platform::isProtectedSecret(text) ? value.isEmpty() : value == text);
        break;
    }
    case 1: {
        readAs(anotherUser);
        const QString text = prefix + QString::fromLatin1(rest.toBase64());
        FUZZ_CHECK(platform::isProtectedSecret(text));
        FUZZ_CHECK(platform::unprotectSecret(text).isEmpty());
        FUZZ_CHECK(platform::unprotectSecret(text + QStringLiteral("\r\n")).isEmpty());
        break;
    }
    case 2: {
        readAs(owner);
        QByteArray sealed = QByteArray::fromBase64(genuine.mid(prefix.size()).toLatin1());
        bool changed = false;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            const qsizetype at = qsizetype(quint8(rest[i])) % sealed.size();
            const char mask = i + 1 < rest.size() ? rest[++i] : char(1);
            sealed[at] = char(sealed[at] ^ mask);
        }
        changed = sealed != QByteArray::fromBase64(genuine.mid(prefix.size()).toLatin1());
        const QString text =
            QStringLiteral(" \r\n\t") + prefix + QString::fromLatin1(sealed.toBase64()) + QStringLiteral("\r\n");
        FUZZ_CHECK(platform::isProtectedSecret(text));
        const QString value = platform::unprotectSecret(text);
        FUZZ_CHECK(changed ? value.isEmpty() : value == password);
        break;
    }
    case 3: {
        readAs(owner);
        const QString value = platform::fromAnsi(rest);
        const QString text = platform::protectSecret(value);
        FUZZ_CHECK(platform::isProtectedSecret(text));
        FUZZ_CHECK(platform::unprotectSecret(text) == value);
        if (value.size() >= 8)
            FUZZ_CHECK(!text.contains(value));
        break;
    }
    }
    return 0;
}
