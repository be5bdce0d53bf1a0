#pragma once

// Filling a client's form fields as a user does: a click into the field, Ctrl+A, then the new
// text over what it held.
#include "ClientProcess.h"

#include <gtest/gtest.h>

namespace e2e {

// Empties the field that has the keyboard.
inline ::testing::AssertionResult emptyFocusedField(ClientProcess &client)
{
    if (const HookAnswer all = client.press(QStringLiteral("A"), true); !all)
        return ::testing::AssertionFailure() << "select all: " << all.why().toStdString();
    if (const HookAnswer erased = client.press(QStringLiteral("Backspace")); !erased)
        return ::testing::AssertionFailure() << "erase: " << erased.why().toStdString();
    return ::testing::AssertionSuccess();
}

// Clicks into the field, empties it and types `text`.
inline ::testing::AssertionResult fill(ClientProcess &client, const QString &view, const QString &field, const QString &text)
{
    if (const HookAnswer focused = client.typeInto(view, field, QString()); !focused)
        return ::testing::AssertionFailure() << qPrintable(field) << ": " << focused.why().toStdString();
    if (auto emptied = emptyFocusedField(client); !emptied)
        return emptied;
    if (const HookAnswer typed = client.typeInto(view, field, text); !typed)
        return ::testing::AssertionFailure() << qPrintable(field) << ": " << typed.why().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace e2e
