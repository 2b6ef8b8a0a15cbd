#!/usr/bin/env python3
"""tst_include_rules: tools/include_rules passes the tree as it is, and fails, with the file, the
line and the rule, on each fault planted in a copy of the system's folders and platform/."""

import contextlib
import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(SOURCE, "tools", "include_rules")
_loader = importlib.machinery.SourceFileLoader("include_rules", CHECKER)
rules = importlib.util.module_from_spec(importlib.util.spec_from_loader("include_rules", _loader))
_loader.exec_module(rules)
ALLOWED = rules.PLATFORM_ALLOWED[0]  # any header the system may include

# (what, {file: text planted, appended to a file that is there}, file, rule): the rule's one
# finding is at the last line planted in that file.
DENIED_HEADERS = [
    ("app", "<QWebEngineView>"), ("about", "<QtWebEngineCore/QWebEngineProfile>"),
    ("panel", "<qwebenginepage.h>"), ("settings", "<QtWebEngineWidgets/qwebengineview.h>"),
    ("shared", "<QNetworkProxy>"), ("app", "<QtNetwork/QNetworkProxy>"), ("app", "<QTcpSocket>"),
    ("app", "<QQuickWidget>"), ("app", "<QtQuick/QQuickWindow>"), ("app", "<QtQml/QQmlEngine>"),
    ("app", "<QtDBus/QDBusConnection>"), ("app", "<qdbusconnection.h>"),
    ("app", "<QtPrintSupport/QPrinter>"), ("app", "<QPrintDialog>"),
    ("app", "<QtOpenGLWidgets/QOpenGLWidget>"), ("app", "<QtOpenGL/QOpenGLWindow>"), ("app", "<QtGui/QOpenGLContext>"),
    ("app", "<QProcess>"), ("app", "<QtCore/QProcess>"), ("app", "<qprocess.h>"), ("app", "<QtCore/qprocess.h>"),
    ("app", "<qt6/QtCore/QProcess>"), ("app", "<x86_64-linux-gnu/qt6/QtCore/QProcess>"), ("app", "<QPROCESS>"),
    ("app", "<./QProcess>"),
    ("app", "<QtCore/../QtNetwork/QSslSocket>"), ("app", "<x86_64-linux-gnu/curl/curl.h>"),
    ("app", "<curl/curl.h>"), ("app", '"curl/curl.h"'), ("app", "<sodium.h>"), ("app", "<sodium/crypto_secretbox.h>"),
    ("app", "<X11/Xlib.h>"), ("app", "<X11/Xatom.h>"), ("app", "<xcb/xcb.h>"), ("app", "<fontconfig/fontconfig.h>"),
    ("app", "<QtGui/qpa/qplatformnativeinterface.h>"),
]
PLANTED = [
    (f"{header} in {folder}/", {f"{folder}/planted.cpp": f"#include <QString>\n#include {header}\n"},
     f"{folder}/planted.cpp", "platform-only")
    for folder, header in DENIED_HEADERS
] + [
    (f"{header} in app/", {"app/planted.cpp": f"#include <memory>\n#include {header}\n"}, "app/planted.cpp",
     "other-library")
    for header in ["<unistd.h>", "<sys/socket.h>", "<glib.h>", "<QtSvg/QSvgRenderer>", "<qt6/QtSql/QSqlQuery>",
                   '"windows.h"']
] + [
    ("an allowed platform header that includes a denied one", {ALLOWED: "#include <QProcess>\n"},
     ALLOWED, "platform-only"),
    ("an allowed platform header that includes one that includes a denied one",
     {"platform/planted_inner.h": "#pragma once\n#include <QtNetwork/QNetworkCookie>\n",
      ALLOWED: '#include "platform/planted_inner.h"\n'}, "platform/planted_inner.h", "platform-only"),
    ("an allowed platform header that includes another library's", {ALLOWED: "#include <dlfcn.h>\n"},
     ALLOWED, "other-library"),
    ("a platform header the system may not include",
     {"platform/planted_inner.h": "#pragma once\n", "app/planted.cpp": '#include "platform/planted_inner.h"\n'},
     "app/planted.cpp", "platform-allowed"),
    ("a platform header the system may not include, with angles",
     {"platform/planted_inner.h": "#pragma once\n", "app/planted.cpp": "#include <platform/planted_inner.h>\n"},
     "app/planted.cpp", "platform-allowed"),
    ("a platform header the system may not include, by a relative path",
     {"platform/planted_inner.h": "#pragma once\n", "app/planted.cpp": '#include "../platform/planted_inner.h"\n'},
     "app/planted.cpp", "platform-allowed"),
    ("shared/ including settings/", {"settings/planted.h": "#pragma once\n",
                                     "shared/planted.h": '#pragma once\n#include "settings/planted.h"\n'},
     "shared/planted.h", "folder-order"),
    ("panel/ including about/", {"about/planted.h": "#pragma once\n",
                                 "panel/planted.cpp": '#include "about/planted.h"\n'},
     "panel/planted.cpp", "folder-order"),
    ("about/ including app/", {"app/planted.h": "#pragma once\n",
                               "about/planted.cpp": '// the about box\n#include "../app/planted.h"\n'},
     "about/planted.cpp", "folder-order"),
    ("a test's header", {"tests/planted.h": "#pragma once\n", "app/planted.cpp": '#include "tests/planted.h"\n'},
     "app/planted.cpp", "outside"),
    ("a header of the tree that is not there", {"app/planted.cpp": '#include "platform/planted_gone.h"\n'},
     "app/planted.cpp", "missing"),
    ("an include by a macro", {"app/planted.cpp": "#define WHICH <QString>\n#include WHICH\n"},
     "app/planted.cpp", "include-spelling"),
    ("QProcess named without its include", {"app/planted.cpp": "void f() {\n  QProcess::startDetached(x);\n"},
     "app/planted.cpp", "platform-name"),
    ("QWebEngine* named without its include", {"panel/planted.h": "#pragma once\nclass QWebEnginePage;\n"},
     "panel/planted.h", "platform-name"),
    ("QNetworkProxy named without its include", {"settings/planted.cpp": "auto p = QNetworkProxy::HttpProxy;\n"},
     "settings/planted.cpp", "platform-name"),
    ("a libcurl function named", {"shared/planted.h": "#pragma once\nvoid *h = curl_easy_init();\n"},
     "shared/planted.h", "platform-name"),
    ("an xcb function named", {"app/planted.cpp": "int main() {\n  xcb_connect(nullptr, nullptr);\n"},
     "app/planted.cpp", "platform-name"),
]
# What the rules let through: each must leave the tree passing.
KEPT = [
    ("Qt Core, Gui and Widgets, bare and prefixed",
     {"app/planted.cpp": "#include <QtWidgets/QWidget>\n#include <QJsonDocument>\n#include <QtGui/QPixmap>\n"
                         "#include <qstring.h>\n#include <qt6/QtCore/QString>\n#include <QtWidgets>\n"}),
    ("the C++ library, and the build's meta-object code",
     {"app/planted.cpp": '#include <memory>\n#include <cstdint>\n#include <string_view>\n#include "planted.moc"\n'}),
    ("platform names in comments and texts",
     {"app/planted.cpp": '// QProcess, QWebEnginePage\n/* curl_easy_init */\nauto s = "QNetworkProxy";\n'}),
    ("includes down the order and beside",
     {"shared/planted.h": "#pragma once\n", "app/planted_beside.h": "#pragma once\n",
      "app/planted.cpp": f'#include "shared/planted.h"\n#include "planted_beside.h"\n#include "{ALLOWED}"\n'}),
]


def run_checker(root):
    result = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout.splitlines(), result.stderr


class IncludeRules(unittest.TestCase):
    @contextlib.contextmanager
    def planted(self, files):
        """A copy of the system's folders and platform/ with each file's text written (appended to
        one that is there): its root and the number of each planted file's last line."""
        with tempfile.TemporaryDirectory() as root:
            for folder in rules.FOLDER_ORDER + ["platform"]:
                shutil.copytree(os.path.join(SOURCE, folder), os.path.join(root, folder))
            os.mkdir(os.path.join(root, "tests"))
            last = {}
            for name, text in files.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "a", encoding="utf-8") as f:
                    f.write(text)
                with open(path, encoding="utf-8") as f:
                    last[name] = len(f.read().splitlines())
            yield root, last

    def test_the_tree_and_its_copy_pass(self):
        code, findings, errors = run_checker(SOURCE)
        self.assertEqual((code, findings), (0, []), errors)
        with self.planted({}) as (root, _):
            code, findings, errors = run_checker(root)
            self.assertEqual((code, findings), (0, []), errors)

    def test_each_planted_fault_fails_with_its_file_line_and_rule(self):
        for what, files, where, rule in PLANTED:
            with self.subTest(what), self.planted(files) as (root, last):
                code, findings, errors = run_checker(root)
                self.assertEqual(code, 1, errors)
                self.assertEqual(len(findings), 1, findings)
                self.assertTrue(findings[0].startswith(f"{where}:{last[where]}: {rule}: "), findings)

    def test_what_the_system_may_include_passes(self):
        for what, files in KEPT:
            with self.subTest(what), self.planted(files) as (root, _):
                self.assertEqual(run_checker(root)[:2], (0, []))

    def test_rules_naming_what_is_not_there_stop_the_check(self):
        for what, gone in [("an allowed header", ALLOWED), ("a folder of the order", rules.FOLDER_ORDER[1])]:
            with self.subTest(what), self.planted({}) as (root, _):
                path = os.path.join(root, gone)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
                code, findings, errors = run_checker(root)
                self.assertEqual(code, 2, findings)
                self.assertIn(f"names {gone}", errors)
                self.assertIn("the rules are out of date", errors)


if __name__ == "__main__":
    unittest.main(verbosity=2)
