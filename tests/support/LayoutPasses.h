#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace testsupport {

// Counts the layout passes delivered to widgets anywhere in the application while it lives:
// the layout requests and the resizes, by receiver.
class LayoutPassCounter : public QObject
{
public:
    LayoutPassCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~LayoutPassCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

    int total() const { return m_total; }
    void reset()
    {
        m_total = 0;
        m_byReceiver.clear();
    }
    // The receivers that got the most passes ("class/name in parent=count"), for failure messages.
    std::string busiest() const
    {
        QList<std::pair<int, QString>> counts;
        for (auto it = m_byReceiver.cbegin(); it != m_byReceiver.cend(); ++it)
            counts << std::pair{it.value(), it.key()};
        std::sort(counts.begin(), counts.end(), std::greater<>());
        std::string text;
        for (qsizetype i = 0; i < std::min<qsizetype>(counts.size(), 6); ++i)
            text += " " + counts[i].second.toStdString() + "=" + std::to_string(counts[i].first);
        return text;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (watched->isWidgetType() && (type == QEvent::LayoutRequest || type == QEvent::Resize)) {
            ++m_total;
            const QObject *parent = watched->parent();
            ++m_byReceiver[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('/') +
                           watched->objectName() + QStringLiteral(" in ") + (parent ? parent->objectName() : QString())];
        }
        return false;
    }

private:
    int m_total = 0;
    QHash<QString, int> m_byReceiver;
};

// Whether the application's views settle and then stay quiet: turns of the event loop (the
// events posted before each turn, and the timers due) until one delivers no layout pass, at
// most 60, then 200 more turns that deliver no more than a pass or two the last one posted. An
// event posted while a turn delivers waits for the next turn, so a handler that asks for its
// own layout pass again shows in every turn, and never settles.
inline ::testing::AssertionResult settlesAndStaysQuiet()
{
    constexpr int kSettleTurns = 60;
    constexpr int kIdleTurns = 200;
    constexpr int kIdlePasses = 4;
    LayoutPassCounter passes;
    const auto turn = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    int turns = 0;
    do {
        passes.reset();
        turn();
    } while (passes.total() > 0 && ++turns < kSettleTurns);
    if (turns == kSettleTurns)
        return ::testing::AssertionFailure() << "never settled:" << passes.busiest();
    passes.reset();
    for (int k = 0; k < kIdleTurns; ++k)
        turn();
    if (passes.total() > kIdlePasses)
        return ::testing::AssertionFailure() << passes.total() << " layout passes while idle:" << passes.busiest();
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
