// Debian's Qt alone, none of the client's code: a window with a line edit, a combo box and a web
// view that loads about:blank, all destroyed before the end. Built with the sanitizers by
// tests/sanitizers/prove, it shows which reports come from the libraries below the client. With
// --leak-one it also leaks one block of its own, which the suppressions must not hide.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const bool leakOne = argc > 1 && std::strcmp(argv[1], "--leak-one") == 0;
    int status = 0;
    {
        QApplication app(argc, argv);
        auto *window = new QWidget;
        auto *column = new QVBoxLayout(window);
        column->addWidget(new QLineEdit(window));
        auto *combo = new QComboBox(window);
        combo->addItems({QStringLiteral("1"), QStringLiteral("2")});
        column->addWidget(combo);
        auto *view = new QWebEngineView(window);
        column->addWidget(view);
        window->resize(640, 480);
        window->show();
        QObject::connect(view, &QWebEngineView::loadFinished, &app,
                         [] { QTimer::singleShot(500, qApp, [] { qApp->quit(); }); });
        QTimer::singleShot(20000, &app, [] { qApp->exit(3); });
        view->load(QUrl(QStringLiteral("about:blank")));
        status = app.exec();
        delete window;
    }
    if (leakOne) {
        void *volatile mine = std::malloc(4242);
        mine = nullptr;
    }
    return status;
}
