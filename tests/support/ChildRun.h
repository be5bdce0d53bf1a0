#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace testsupport {

// What a test program run again as a child printed and how it ended.
struct ChildRun
{
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Whether the child passed its one test and ended normally, leaving no leak behind.
inline ::testing::AssertionResult endedCleanly(const ChildRun &run)
{
    if (run.finished && !run.crashed && run.exitCode == 0 && !run.errors.contains("LeakSanitizer")
        && run.output.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (run.finished ? "" : "still running; ") << "exit code " << run.exitCode
                                         << (run.crashed ? ", crashed" : "") << ":\n"
                                         << run.errors.right(4000).toStdString();
}

// Runs this test program again with only the test `filter` and `variable` set to 1 (and `extra`
// in its environment), with the leak checker on where the build has one: for what can only be
// seen once a program has ended, or only in a program of its own.
inline ChildRun runChildTest(const QString &filter, const QString &variable, int timeoutMs = 60000,
                             const QProcessEnvironment &extra = QProcessEnvironment())
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    environment.insert(variable, QStringLiteral("1"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    ChildRun run;
    run.finished = child.waitForFinished(timeoutMs);
    run.crashed = child.exitStatus() != QProcess::NormalExit;
    run.exitCode = child.exitCode();
    run.output = child.readAllStandardOutput();
    run.errors = child.readAllStandardError();
    return run;
}

} // namespace testsupport
