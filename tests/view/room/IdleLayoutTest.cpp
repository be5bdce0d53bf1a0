// A room left alone stays quiet: once its layouts have settled, no view asks for another layout
// pass by itself. A handler of a layout or resize event that changes what it watches keeps the
// interface thread busy forever, for every user of the room.

#include "RoomFrameFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "skins/AppStyleSheet.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

#include <algorithm>
#include <string>

namespace {

// Counts the layout passes delivered to widgets anywhere in the application: the layout
// requests and the resizes, by receiver.
class LayoutPassCounter : public QObject
{
public:
    LayoutPassCounter() { qApp->installEventFilter(this); }
    ~LayoutPassCounter() override { qApp->removeEventFilter(this); }

    int total() const { return m_total; }
    void reset()
    {
        m_total = 0;
        m_byReceiver.clear();
    }
    // The receivers that got the most passes, for the failure message.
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
                           watched->objectName() + QStringLiteral(" in ") +
                           (parent ? parent->objectName() : QString())];
        }
        return false;
    }

private:
    int m_total = 0;
    QHash<QString, int> m_byReceiver;
};

// One turn of the event loop: the events posted before it, and the timers due. An event posted
// while these are delivered waits for the next turn, so a handler that asks for its own event
// again shows in every turn.
void turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

class IdleLayoutTest : public RoomFrameTest
{
};

TEST_F(IdleLayoutTest, ASettledRoomAsksForNoFurtherLayoutPasses)
{
    constexpr int kSettleTurns = 60;
    constexpr int kIdleTurns = 200;
    // A settled view may still finish a pass or two that its last turn posted.
    constexpr int kIdlePasses = 4;
    struct Mode
    {
        double value;
        const char *name;
    };
    const Mode modes[] = {{0, "teaching"}, {1, "discussion"}, {2, "videos"}};
    if (!AppStyleSheet::isRegistered())
        AppStyleSheet::registerOnce(*qApp);
    for (const char *page : {"0", "1"})
        model->wbPageList()->append(platform::Value(QString::fromLatin1(page)));
    LayoutPassCounter passes;
    for (const char *language : {"en_US", "zh_CN"}) {
        Lang::getInstance()->clearForTesting();
        ASSERT_TRUE(testsupport::useShippedLanguage(QString::fromLatin1(language)));
        for (const bool presenter : {true, false}) {
            self->setUserType(presenter ? QStringLiteral("isServer") : QStringLiteral("isUser"));
            self->setRoomAdmin(presenter ? 1 : 0);
            model->setCurrentServerUser(presenter ? self : nullptr);
            for (const int width : {1100, 800}) {
                for (const Mode &mode : modes) {
                    const std::string where = std::string(language) + (presenter ? " presenter " : " participant ") +
                                              mode.name + " " + std::to_string(width) + "px";
                    SCOPED_TRACE(where);
                    room->setRoomMode(mode.value);
                    model->setRoomSize(width, 700);
                    makeView();
                    roomDataArrives();
                    view->showWhiteboard();

                    int turns = 0;
                    do {
                        passes.reset();
                        turn();
                    } while (passes.total() > 0 && ++turns < kSettleTurns);
                    EXPECT_LT(turns, kSettleTurns) << "never settled:" << passes.busiest();

                    passes.reset();
                    for (int k = 0; k < kIdleTurns; ++k)
                        turn();
                    EXPECT_LE(passes.total(), kIdlePasses) << "busy while idle:" << passes.busiest();

                    if (width == 1100) {
                        EXPECT_TRUE(testsupport::savePicture(
                            view.get(), QStringLiteral("UIRoom_idle_%1_%2_%3")
                                            .arg(QString::fromLatin1(mode.name),
                                                 presenter ? QStringLiteral("presenter") : QStringLiteral("participant"),
                                                 QString::fromLatin1(language))));
                    }
                    view.reset();
                }
            }
        }
    }
}
