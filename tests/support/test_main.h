#pragma once
// main() of a test executable: the client's start-up, then the Qt Test run.
#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"

#include <QMessageBox>

#include <QTest>

#define TELVORIX_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return platform::startUp(argc, argv, [&] {                                                                     \
            /* A box that no test expects is reported and never blocks the run. */                                     \
            platform::setMessageBoxSeam(                                                                               \
                [](QMessageBox &box) { qWarning("unanswered message box: %s", qPrintable(box.text())); });             \
            TestClass test;                                                                                            \
            return QTest::qExec(&test, argc, argv);                                                                    \
        });                                                                                                            \
    }
