/*
 * Puts the model into a known state and swaps the calls that would leave the process, such as
 * opening links, saving files or playing sounds, for functions that note them in lists. SetUp runs
 * the base fixture first because it works on the model that one provides, and creates the chat
 * panel last; TearDown goes the other way round. Notes are single strings joined with a separator,
 * for example address@window, so a test can compare a whole list at once. A derived fixture has to
 * call this SetUp before it touches the model.
 */
#pragma once

// ServicesTest's fresh room model with a signed-in user and a room, language texts that name their
// keys, a web configuration of the test's own and the chat panel registered. Hooks of the model's neighbours record what the room logic asked of them.

#include "common/RequestUtil.h"
#include "support/ServicesFixture.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QLabel>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <memory>

class RoomLogicTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        model->setSettingLocalSOName(QStringLiteral("settingLocalSO_150410school.example"));
        model->setFontLocalSOName(QStringLiteral("fontLocalSOschool.example"));
        model->setRoomID(QStringLiteral("42"));

        room = std::make_shared<Room>();
        room->setId(QStringLiteral("42"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("u1"));
        self->setAccount(QStringLiteral("ann"));
        self->setPassword(QStringLiteral("secret"));
        self->setUserType(QStringLiteral("isUser"));
        self->setClientID(QStringLiteral("c1"));
        model->setCurrentUser(self);

        loadLanguage();
        // Assigns the whole map, so a test begins with the domain alone and adds the keys it needs
        // afterwards.
        config = {{QStringLiteral("domain"), QStringLiteral("school.example")}};
        // This hook and the ones below capture the fixture itself, so they may be called only
        // while the test object exists.
        ModelNeighbours::pageCall = [this](const QString &function, const QString &argument) {
            pageCalls << function + QLatin1Char(':') + argument;
            // Answers that the page didn't handle the call. Tests therefore check the recorded
            // call and not the model's return value.
            return false;
        };
        ModelNeighbours::exitClient = [this] { ++exits; };
        ModelNeighbours::saveFile = [this](const QUrl &url, const QString &name) {
            downloads << url.toString() + QLatin1Char('|') + name;
            return true;
        };
        ModelNeighbours::prefetch = [this](const QUrl &url) { prefetched << url.toString(); };
        ModelNeighbours::playSound = [this](const QUrl &url, int loop) { rings << url.toString() + QLatin1Char('*') + QString::number(loop); };
        ModelNeighbours::attention = [this] { ++attentions; };
        RequestUtil::setUrlOpener([this](const QUrl &url, const QString &window) {
            // Written fully encoded so that escapes such as %26 and %20 show up in the comparison;
            // the default form would display some of them decoded.
            opened << url.toString(QUrl::FullyEncoded) + QLatin1Char('@') + window;
            return true;
        });
        chat = std::make_unique<UIMessage>();
    }

    void TearDown() override
    {
        // The panel goes while the model and the texts it was created with are still there, before
        // the base fixture takes its state down.
        chat.reset();
        // An empty function removes the opener, which would otherwise keep a pointer to a fixture
        // that is gone.
        RequestUtil::setUrlOpener({});
        ServicesTest::TearDown();
    }

    // Every text is "<key>" with its placeholders, so a test reads which key was shown.
    static void loadLanguage()
    {
        // A key that a test expects to see has to be listed here. Texts with placeholders are
        // written out as nodes of their own, so that a test also sees which values were filled in
        // and in what order.
        loadTexts(textEntries({"Public_System", "Public_Default", "Public_Server", "Public_All", "Public_ServerTitle",
                               "Public_AdminTitle", "Public_ManagerTitle", "Public_UserTitle", "Public_SuffixVisitor",
                               "Public_LoadingData", "Public_Version", "Public_ConnectingVideoServer",
                               "LockHandlerCommand_Lock", "LockHandlerCommand_Unlock",
                               "DissolveHandlerCommand_Dissolved", "DissolveHandlerCommand_RoomDissolved", "ListenHandlerCommand_OpenListen",
                               "ListenHandlerCommand_CloseListen", "CallHandlerCommand_OpenCall",
                               "CallHandlerCommand_CloseCall", "DibblingHandlerCommand_OpenDibbling",
                               "DibblingHandlerCommand_CloseDibbling", "QvliveModelLocator_SimSun",
                               "UIUserListItem_SureKickOut", "Tip1", "Tip2", "Tip3", "Public_RequestFault"})
                  + QStringLiteral("<node key=\"KickHandlerCommand_KickOut\" value=\"removed by {0}\"/>"
                                   "<node key=\"ListenHandlerCommand_OperationTip\" value=\"{0} switched: \"/>"
                                   "<node key=\"BufferHandlerCommand_SetBufferTime\" value=\"{0} buffer {1}s\"/>"
                                   "<node key=\"CallHandlerCommand_Calling\" value=\"{0} is calling\"/>"));
    }

    // The texts of the chat panel's lines, oldest first.
    QStringList chatLines() const
    {
        QStringList lines;
        for (int i = 0; i < chat->lineCount(); ++i) {
            QWidget *line = chat->lineAt(i);
            // Chat items hand out their text themselves. Any other line is put together from its
            // labels, whose markup is removed first, so tests compare what is displayed.
            if (auto *item = qobject_cast<UIMessageItem *>(line)) {
                lines << item->lineText();
                continue;
            }
            QString text;
            for (auto *label : line->findChildren<QLabel *>())
                text += QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            lines << text;
        }
        return lines;
    }

    // Shared with the model, so a change made through this pointer is seen by the model at once.
    // After a test enters another room or logs in, the model holds a new object and this one is
    // out of date.
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
    // Held by pointer so that it can be created after the texts are loaded and destroyed before
    // the base fixture's TearDown.
    std::unique_ptr<UIMessage> chat;
    // Entries have the form function:argument; the colon stays even when the argument is empty, as
    // in "closePage:".
    QStringList pageCalls;
    QStringList downloads;
    QStringList prefetched;
    QStringList rings;
    QStringList opened;
    int exits = 0;
    int attentions = 0;     // how often the user's attention was asked for
};
