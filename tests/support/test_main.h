#pragma once
// main() of a test executable: the process prepared as the client's, then the Qt Test run.
#include "platform/startup/application.h"
#include "platform/widgets/message_box.h"

#include <QMessageBox>

#include <QApplication>
#include <QTest>

#define TELVORIX_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        platform::prepareProcess();                                                                                    \
        QApplication app(argc, argv);                                                                                  \
        platform::setUpApplication();                                                                                  \
        /* A box that no test expects is reported and never blocks the run. */                                         \
        platform::setMessageBoxSeam(                                                                                   \
            [](QMessageBox &box) { qWarning("unanswered message box: %s", qPrintable(box.text())); });                 \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
