// A child process for tst_file_faults: it reads settings files or presses TAMAM on a settings
// dialog, as a user without root's rights, under a file-size limit or killed at a chosen step, and
// prints what happened, one line each:
//   read:<name>:value:<text>    read:<name>:error:<failure text>    box:<text of a message box>
//   password:<value>            password:error:<failure text>
//   done                        (the last line, unless the process was killed)
// Options: --fsize-limit=BYTES, --kill-before-rename-to=FILE; --pause-at-new-key (once the random
// bytes of a new protection key are drawn, print "key:new" and go on only when a line arrives on
// the standard input, so that two children make their keys at the same moment);
// --removed-working-directory (work in a folder removed after entering it);
// --deep-working-directory (work in a folder whose path is longer than PATH_MAX, with its "bin").
// Usage: file_fault_helper [options] read <name>...
//        file_fault_helper [options] password
//        file_fault_helper [options] password <value>   TAMAM's save of the password alone
//        file_fault_helper [options] tamam pbx=<v> server=<v> prport=<v> user=<v> pass=<v> oto=<0|1>
//        file_fault_helper [options] kurumsal <address>    the corporate login's save of its address
// Text is printed as UTF-8 with CR and LF written \r and \n.
#include "platform/failure.h"
#include "platform/startup/endpoints.h"
#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"
#include "settings/ayarlar_ekrani.h"
#include "settings/settings_files.h"
#include "shared/client_state.h"
#include "support/thrown_text.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char *killBeforeRenameTo = nullptr; // a file name, "pbx.dat"
bool pauseAtNewKey = false;

void print(const QString &line)
{
    QString escaped = line;
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s\n", escaped.toUtf8().constData());
    std::fflush(stdout);
}

// A full disk for every write: a write beyond the limit fails with EFBIG instead of raising SIGXFSZ.
void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("setrlimit");
        std::exit(2);
    }
}

int readFiles(int argc, char **argv, int first)
{
    platform::TextBuffer path(QStringLiteral("path"));
    for (int i = first; i < argc; ++i) {
        const QString name = QString::fromUtf8(argv[i]);
        QString value;
        if (const auto failure = thrownText([&] { value = settings::read(path, name); }))
            print(QStringLiteral("read:%1:error:%2").arg(name, *failure));
        else
            print(QStringLiteral("read:%1:value:%2").arg(name, value));
    }
    return 0;
}

int readPassword()
{
    platform::TextBuffer path(QStringLiteral("path"));
    QString password;
    if (const auto failure = thrownText([&] { password = settings::readPassword(path); }))
        print(QStringLiteral("password:error:") + *failure);
    else
        print(QStringLiteral("password:") + password);
    return 0;
}

int savePassword(const char *value)
{
    platform::TextBuffer path(QStringLiteral("path"));
    platform::guarded([&] { settings::writePassword(path, QString::fromUtf8(value)); });
    return 0;
}

int pressTamam(int argc, char **argv, int first)
{
    shared::ClientState state(platform::Endpoints{}, platform::ClickableStep([] {}), platform::ClickableStep([] {}));
    Tayar ayar(state);
    ayar.show();
    for (int i = first; i < argc; ++i) {
        const QString arg = QString::fromUtf8(argv[i]);
        const QString key = arg.section(QLatin1Char('='), 0, 0);
        const QString value = arg.section(QLatin1Char('='), 1);
        if (key == QLatin1String("pbx"))
            controls::pbx(ayar)->setText(value);
        else if (key == QLatin1String("server"))
            controls::server(ayar)->setText(value);
        else if (key == QLatin1String("prport"))
            controls::prport(ayar)->setText(value);
        else if (key == QLatin1String("user"))
            controls::user(ayar)->setText(value);
        else if (key == QLatin1String("pass"))
            controls::pass(ayar)->setText(value);
        else if (key == QLatin1String("oto"))
            controls::oto(ayar)->setChecked(value == QLatin1String("1"));
    }
    controls::tamam(ayar)->click(); // through the button's guard, as a user's click
    return 0;
}
// The corporate login saves the typed address before anything else it does; a failure there ends it
// with the default error box (the rest of the handler is the browser's and is tested with it).
int saveCorporateAddress(const char *address)
{
    platform::TextBuffer path(QStringLiteral("path"));
    platform::guarded([&] { settings::write(path, settings::kurumsal, QString::fromUtf8(address)); });
    return 0;
}
} // namespace

// A settings-file write ends in a rename of its temporary file; this one can kill the process just
// before the rename to a given file, when the new value is complete in the temporary file.
extern "C" int rename(const char *from, const char *to)
{
    if (killBeforeRenameTo) {
        const char *slash = std::strrchr(to, '/');
        if (std::strcmp(slash ? slash + 1 : to, killBeforeRenameTo) == 0)
            std::raise(SIGKILL);
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

// Enters "gone" below the working directory and removes it: the process works in a folder that
// no longer exists.
bool enterRemovedFolder()
{
    return ::mkdir("gone", 0755) == 0 && ::chdir("gone") == 0 && ::rmdir("../gone") == 0;
}

// Enters, one step at a time, a chain of folders whose path is longer than PATH_MAX, made the first
// time; its last folder holds a "bin".
bool enterDeepFolder()
{
    const std::string step(200, 'd');
    for (int depth = 0; depth * 201 <= PATH_MAX; ++depth) {
        if ((::mkdir(step.c_str(), 0755) != 0 && errno != EEXIST) || ::chdir(step.c_str()) != 0)
            return false;
    }
    return ::mkdir("bin", 0755) == 0 || errno == EEXIST;
}

// The protection key is the one 32-byte draw of random bytes (a nonce has 24); the client's code is
// linked in statically, so its calls land here and are passed on to the library's own.
extern "C" void randombytes_buf(void *buffer, size_t size)
{
    using Real = void (*)(void *, size_t);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "randombytes_buf"));
    real(buffer, size);
    if (pauseAtNewKey && size == 32) {
        print(QStringLiteral("key:new"));
        char line[8];
        if (!std::fgets(line, sizeof line, stdin))
            std::exit(2);
    }
}

// The options, then the command.
int runCommand(int argc, char **argv)
{
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strncmp(argv[i], "--fsize-limit=", 14) == 0)
            limitFileSize(rlim_t(std::atoll(argv[i] + 14)));
        else if (std::strncmp(argv[i], "--kill-before-rename-to=", 24) == 0)
            killBeforeRenameTo = argv[i] + 24;
        else if (std::strcmp(argv[i], "--pause-at-new-key") == 0)
            pauseAtNewKey = true;
        else if (std::strcmp(argv[i], "--removed-working-directory") == 0 && !enterRemovedFolder())
            return 3;
        else if (std::strcmp(argv[i], "--deep-working-directory") == 0 && !enterDeepFolder())
            return 3;
    }
    if (i >= argc)
        return 2;
    const int status = std::strcmp(argv[i], "read") == 0                       ? readFiles(argc, argv, i + 1)
                       : std::strcmp(argv[i], "password") == 0 && i + 1 < argc ? savePassword(argv[i + 1])
                       : std::strcmp(argv[i], "password") == 0                 ? readPassword()
                       : std::strcmp(argv[i], "tamam") == 0                    ? pressTamam(argc, argv, i + 1)
                       : std::strcmp(argv[i], "kurumsal") == 0 && i + 1 < argc ? saveCorporateAddress(argv[i + 1])
                                                                               : 2;
    print(QStringLiteral("done"));
    return status;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::setMessageBoxSeam([](QMessageBox &box) { print(QStringLiteral("box:") + box.text()); });
    return platform::startUp(argc, argv, [&] { return runCommand(argc, argv); });
}
