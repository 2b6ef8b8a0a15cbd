#pragma once
// What a call throws: the text of the PlatformError that ends it, or nothing when it returns.
//   QCOMPARE(thrownText([&] { strToInt(text); }), expectedText);   fails as well when nothing is thrown
//   if (const auto failure = thrownText([&] { value = read(); }))  for a program that reports either
#include "platform/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

template <class Call>
std::optional<QString> thrownText(Call &&call)
{
    try {
        std::forward<Call>(call)();
    } catch (const platform::PlatformError &e) {
        return e.text();
    }
    return std::nullopt;
}

// What QCOMPARE prints for one (found through QString, which is in the global namespace).
inline char *toString(const std::optional<QString> &text)
{
    return qstrdup(text ? ('"' + text->toUtf8() + '"').constData() : "nothing thrown");
}
