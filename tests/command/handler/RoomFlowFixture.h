#pragma once

// The room-logic fixture with a local publisher that records what it was asked, a page fetcher
// that records the whiteboard pages asked for and never answers, and the helpers the tests of
// modes, polling, synchronised operations and sharing share.

#include "command/handler/HandlerTestSupport.h"

#include "framework/LocalVideoPublisher.h"
#include "whiteboard/WhiteBoardUtil.h"

class RoomFlowTest : public RoomLogicTest
{
protected:
    struct RecordingPublisher : LocalVideoPublisher {
        QStringList *log;
        explicit RecordingPublisher(QStringList *l) : log(l) {}
        // Like the room's own publisher, a stop drops a republish that is still waiting.
        void stopPublishStream() override
        {
            cancelRepublish();
            *log << QStringLiteral("stop");
        }
        void publishStream() override { *log << QStringLiteral("publish"); }
    };

    void SetUp() override
    {
        RoomLogicTest::SetUp();
        LocalVideoPublisher::setCurrent(&publisher);
        // A page opened on a whiteboard is never fetched over the network: a host lookup of the
        // tests' made-up file servers could still be running when the process exits, and Qt's
        // lookup thread then crashes the exit of a test that had passed.
        WhiteBoardUtil::setFetcher([this](const QUrl &url, QObject *, WhiteBoardUtil::FetchCallbacks) {
            fetchedPages << url.toString();
        });
        // Texts name their keys; those with placeholders show them in brackets.
        loadTexts(textEntries({"Public_System", "Public_ServerTitle", "Public_AdminTitle", "Public_ManagerTitle",
                               "Public_ModeTitle0", "Public_ModeTitle1", "Public_ModeTitle2",
                               "PollingHandlerCommand_StartPolling", "PollingHandlerCommand_EndPolling",
                               "ScreenCapHandlerCommand_YouCancelSharing", "UIRollcallInfoWin_SignTimeTitle",
                               "UIRollcallInfoWin_AccountTitle", "UIRollcallInfoWin_NameTitle"})
                  + textEntries({"ChangeModeHandlerCommand_ChangeMode", "ScreenCapHandlerCommand_SharingDesktop",
                                 "RollcallHandlerCommand_SendSignTime", "UIRollcallInfoWin_RollcallResult"},
                                QStringLiteral("&lt;%1&gt;[{0}|{1}]")));
    }

    void TearDown() override
    {
        WhiteBoardUtil::setFetcher({});
        LocalVideoPublisher::setCurrent(nullptr);
        RoomLogicTest::TearDown();
    }

    // A video user of a grid: identifier, cell and polling time.
    static platform::Value videoUser(const QString &id, int cell, const QString &pollingTime = QStringLiteral("5"))
    {
        return record({{"id", id}, {"videoIndex", cell}, {"pollingTime", pollingTime}});
    }

    static platform::Value users(std::initializer_list<platform::Value> entries)
    {
        return platform::Value::array(QList<platform::Value>(entries));
    }

    // Field `name` of every user-list entry, in list order, as "id=value".
    QStringList listed(const char *name) const
    {
        QStringList out;
        for (const platform::Value &entry : model->userList()->items())
            out << entry.get(QStringLiteral("id")).toString() + QLatin1Char('=')
                       + entry.get(QString::fromLatin1(name)).toString();
        return out;
    }

    QStringList published;
    RecordingPublisher publisher{&published};
    QStringList fetchedPages;
};
