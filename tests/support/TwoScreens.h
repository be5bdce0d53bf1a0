#pragma once

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace testsupport {

// Whether the test runs on two or more screens. A run that asked for Qt's offscreen screens file
// (the TwoScreens.* runs: QT_QPA_PLATFORM "offscreen:configfile=...") and still has one screen
// fails here: the file was not read, and the cases meant for two screens would pass unseen.
inline bool onTwoScreens()
{
    const bool two = QGuiApplication::screens().size() > 1;
    if (!two && qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("configfile=")))
        ADD_FAILURE() << "the screens file was asked for (QT_QPA_PLATFORM=" << qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM"))
                      << ") but Qt shows " << QGuiApplication::screens().size() << " screen";
    return two;
}

} // namespace testsupport

// Skips a test that needs two screens where there is one, unless they were asked for.
#define CLASSROOM_NEEDS_TWO_SCREENS(run)                                                           \
    if (!testsupport::onTwoScreens())                                                              \
    GTEST_SKIP() << "needs two screens: run as " run
