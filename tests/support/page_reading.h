#pragma once
// What a page shows and what a script in it returns, waited for with a bound. The engine answers
// later; an answer that comes after the bound lands in storage of its own, not in a stack gone.
#include "support/mapped_hosts.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

inline QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    const auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    waitUntil([&] { return result->has_value(); }, 5000);
    return result->value_or(QVariant());
}

// The text a view's page shows now.
inline QString shownText(QWebEngineView *view)
{
    const auto text = std::make_shared<std::optional<QString>>();
    view->page()->toPlainText([text](const QString &t) { *text = t; });
    waitUntil([&] { return text->has_value(); }, 5000);
    return text->value_or(QString());
}
