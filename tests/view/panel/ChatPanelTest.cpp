/*
 * Drives a chat panel through the shared model and checks what it sends and shows. The fixture
 * builds a fresh panel per test on top of the base fixture's model and records message events in
 * `sent`, so a typed text can be compared on both sides: the event that left and the line that
 * appeared. The line tests take the other direction: they push a message into the model and read
 * the line the panel made of it. The panel has to exist before the model is fed, and static state
 * such as the random source, the text lookup and the alert box is put back afterwards.
 */
#include "PanelFixture.h"

#include "common/EmoticonText.h"
#include "common/TextUtil.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "common/UIText.h"
#include "event/MessageEvent.h"
#include "view/message/UIMessage.h"
#include "view/message/UIMessageItem.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "vo/Message.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

namespace {

class ChatPanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        // The base goes first because `model`, used on the next line, comes from it.
        PanelTest::SetUp();
        // Sending is refused while the chat is disconnected, so the tests start connected; the one
        // about a lost connection turns this off itself.
        model->setChatConnectOK(true);
        // Recording starts before the panel exists, so `sent` holds whatever it sends from its
        // first moment.
        sent = capture(MessageEvent::MESSAGE_EVENT);
        chat = std::make_unique<UIMessage>();
        chat->resize(322, 400);
        chat->setMessageHeight(400);
    }
    void TearDown() override
    {
        // The panel follows the model's changes, so it is destroyed before the base teardown runs.
        chat.reset();
        // The random source is static and outlives the panel; a fixed source set by one test would
        // otherwise decide the message ids of the next.
        UIMessage::setRandomSource(nullptr);
        PanelTest::TearDown();
    }

    // Reads the recorded event back into a record, so tests check what was sent and not what the
    // input held. The cast is unchecked and relies on `sent` capturing MESSAGE_EVENT alone;
    // `index` must be below `sent->size()`.
    Message sentMessage(int index) const
    {
        auto event = std::static_pointer_cast<MessageEvent>(sent->at(index));
        return Message::parseObject(event->message);
    }

    // Gives null when the line at `index` is not a UIMessageItem. Tests on system notices
    // therefore go through `chat->lineAt()` directly.
    UIMessageItem *line(int index) const { return qobject_cast<UIMessageItem *>(chat->lineAt(index)); }

    // A line of another participant as the room model shows it.
    Message incoming(const QString &content, const QString &fromId = QStringLiteral("u2"),
                     const QString &fromName = QStringLiteral("Bob"))
    {
        Message message;
        message.sendUserID = fromId;
        message.sendUserName = fromName;
        message.sendUserType = QStringLiteral("isUser");
        // "0" addresses everybody, so the header names no recipient unless a test sets another id.
        message.acceptUserID = QStringLiteral("0");
        message.content = content;
        // A fixed time lets tests compare whole lines, which end in "(10:00:00)".
        message.time = QStringLiteral("10:00:00");
        return message;
    }

    // Filled by the capture as events are dispatched; a test that runs several cases has to clear
    // it between them.
    std::shared_ptr<QList<platform::events::EventPtr>> sent;
    std::unique_ptr<UIMessage> chat;
};

TEST_F(ChatPanelTest, RefusesEmptyTextAndBannedSendersExceptThePresenter)
{
    // `roomBan` silences the whole room, `userBan` just this user; either one is enough to hold a
    // text back. The last row shows that the presenter's exemption covers the bans but not an
    // empty text.
    const struct {
        const char *type;
        double roomBan, userBan;
        const char *text;
        bool sends;
    } cases[] = {
        {"isUser", 0, 0, "", false},
        {"isUser", 0, 0, "   ", true},            // spaces only go out unchanged
        {"isUser", 1, 0, "hi", false},
        {"isUser", 0, 1, "hi", false},
        {"isAdmin", 1, 0, "hi", false},           // administrators are held like everybody else
        {"isAdmin", 0, 1, "hi", false},
        {"isServer", 1, 0, "hi", true},           // only the presenter is exempt
        {"isServer", 0, 1, "hi", true},
        {"isServer", 1, 1, "", false},
    };
    for (const auto &c : cases) {
        // Events and lines are both emptied, so each case can expect exactly 0 or 1 of them
        // whatever the case before it did.
        sent->clear();
        chat->clearChatContent();
        self->setUserType(QString::fromLatin1(c.type));
        room->setLimitAllMessageFlag(c.roomBan);
        self->setLimitMessageFlag(c.userBan);
        chat->content()->setText(QString::fromLatin1(c.text));
        // The Return key is one of the two ways to send; the button is covered by the next test.
        QTest::keyClick(chat->content(), Qt::Key_Return);
        EXPECT_EQ(sent->size(), c.sends ? 1 : 0) << c.type << c.roomBan << c.userBan << c.text;
        EXPECT_EQ(chat->lineCount(), c.sends ? 1 : 0) << c.type << c.roomBan << c.userBan;
        // A refused text stays in the input; a sent one leaves it empty.
        EXPECT_EQ(chat->content()->text(), c.sends ? QString() : QString::fromLatin1(c.text));
        if (c.sends) {
            // The text must arrive untrimmed: the row with three spaces expects three spaces in
            // the event.
            EXPECT_EQ(sentMessage(0).content, QString::fromLatin1(c.text));
        }
    }
}

TEST_F(ChatPanelTest, TheSendButtonSendsAndTheOwnLineShowsOnceAtOnce)
{
    chat->content()->setText(QStringLiteral("good morning"));
    // The signal is emitted directly, so the button needs neither a shown window nor a mouse
    // position.
    emit chat->btnSend()->clicked();
    ASSERT_EQ(sent->size(), 1);
    ASSERT_EQ(chat->lineCount(), 1);
    EXPECT_EQ(line(0)->message().content, QStringLiteral("good morning"));
    // The line carries the record's `messageRnd` as its object name, which ties the shown line to
    // the event that was sent.
    EXPECT_EQ(line(0)->objectName(), sentMessage(0).messageRnd);
    EXPECT_EQ(model->cntMessage(), 1);
}

// A line typed while the chat connection is down would be lost: it is not shown as said, the
// user is told, and the text waits in the input until the connection is back.
TEST_F(ChatPanelTest, ALineTypedWhileDisconnectedIsNotShownAsSaidAndStaysInTheInput)
{
    // Set after the panel was built, so the panel has to look at the connection when sending and
    // not just at construction.
    model->setChatConnectOK(false);
    chat->content()->setText(QStringLiteral("anyone there?"));
    emit chat->btnSend()->clicked();
    EXPECT_TRUE(sent->isEmpty());
    EXPECT_EQ(chat->lineCount(), 0);
    EXPECT_EQ(model->cntMessage(), 0);
    EXPECT_EQ(chat->content()->text(), QStringLiteral("anyone there?"));
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), text(QStringLiteral("UIMessage_NotSent")));
    // The box's button speaks the language tables as in the program.
    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key); });
    // The alert is shown again in both languages so that a picture of each can be saved; the
    // checks on the refused text are already done above.
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        UIAlert::showAlert(text(QStringLiteral("UIMessage_NotSent")), 0, true, false);
        testsupport::savePicture(UIAlert::win(), QStringLiteral("UIMessage_NotSent_%1").arg(language));
    }
    UIText::setLookup({});
    // The lookup and the alert box are both static, so they are dropped here before the test goes
    // on and later tests begin.
    UIAlert::destroyForTesting();

    model->setChatConnectOK(true);                          // back: the same text goes out
    emit chat->btnSend()->clicked();
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(sentMessage(0).content, QStringLiteral("anyone there?"));
    EXPECT_EQ(chat->lineCount(), 1);
    EXPECT_TRUE(chat->content()->text().isEmpty());
}

TEST_F(ChatPanelTest, TheRecordGoesToEverybodyWithTheSendersFontAndNoAddress)
{
    self->setRoomAdmin(0);
    // The user has an address on purpose: the expectations on `sendIp` would prove nothing if
    // there were none to leave out.
    self->setUserIP(QStringLiteral("10.1.2.3"));
    model->setFontFamily(QStringLiteral("Serif"));
    model->setFontSize(15);
    model->setFontWeight(1);
    model->setFontItalic(0);
    model->setFontUnderline(1);
    model->setFontColor(0x336699);
    // Fixes the random part of the message id, which can then be compared in full below.
    UIMessage::setRandomSource([] { return 0.04213; });
    chat->content()->setText(QStringLiteral("hello"));
    const Message m = chat->getMessage();
    // Built from the fixture's clock and in local time, as the record's time is, so the
    // expectation does not depend on the machine's time zone.
    const QString time = QDateTime::fromMSecsSinceEpoch(clock.currentTimeMs()).toLocalTime().toString("HH:mm:ss");

    EXPECT_EQ(m.messageType, QStringLiteral("public"));
    EXPECT_EQ(m.messageAction, QStringLiteral("sayAction"));
    EXPECT_EQ(m.sendUserID, QStringLiteral("u1"));
    EXPECT_EQ(m.sendUserName, QStringLiteral("Ann"));
    EXPECT_EQ(m.sendUserType, QStringLiteral("isUser"));
    EXPECT_EQ(m.sendIp, QString());
    EXPECT_EQ(m.acceptUserID, QStringLiteral("0"));
    EXPECT_EQ(m.acceptUserName, text(QStringLiteral("Public_All")));
    EXPECT_EQ(m.acceptUserType, QString());
    EXPECT_EQ(m.acceptRoomAdmin, 0);
    EXPECT_EQ(m.content, QStringLiteral("hello"));
    EXPECT_EQ(m.time, time);
    // The id is "m", the time and the random number scaled by 10000 with its fraction cut off:
    // 0.04213 gives 421.3 and so "421", without a leading zero.
    EXPECT_EQ(m.messageRnd, QStringLiteral("m") + time + QStringLiteral("421"));
    EXPECT_EQ(m.fontObj.get(QStringLiteral("font")).toString(), QStringLiteral("Serif"));
    EXPECT_EQ(m.fontObj.get(QStringLiteral("size")).toNumber(), 15);
    EXPECT_EQ(m.fontObj.get(QStringLiteral("bold")).toNumber(), 1);
    EXPECT_EQ(m.fontObj.get(QStringLiteral("italic")).toNumber(), 0);
    EXPECT_EQ(m.fontObj.get(QStringLiteral("underline")).toNumber(), 1);
    EXPECT_EQ(m.fontObj.get(QStringLiteral("color")).toNumber(), 0x336699);
    // Checked on the serialised form as well, because that is what would travel with the event.
    EXPECT_FALSE(m.toValue().get(QStringLiteral("sendIp")).toString().contains(QStringLiteral("10.1")));

    // The private flag changes the type alone: with no recipient chosen, the record is still
    // addressed to "0".
    model->setPrivateChatFlag(true);
    EXPECT_EQ(chat->getMessage().messageType, QStringLiteral("private"));
    EXPECT_EQ(chat->getMessage().acceptUserID, QStringLiteral("0"));
    EXPECT_EQ(UIMessage::messageRnd(QStringLiteral("09:05:07"), 0.04213), QStringLiteral("m09:05:07421"));
    // The upper edge: 9999.9 is cut to 9999 and not rounded up to 10000, so the random part stays
    // within four digits.
    EXPECT_EQ(UIMessage::messageRnd(QStringLiteral("09:05:07"), 0.99999), QStringLiteral("m09:05:079999"));
}

TEST_F(ChatPanelTest, ApprovalFlagByRoomApprovalAndSenderRights)
{
    // The flag is 2 when the line needs no approval, which holds if the room does not ask for it
    // or the sender has `roomAdmin` 1. Otherwise it is 0 and the line has to wait.
    const struct { double approval, roomAdmin, flag; } cases[] = {
        // Only the management right skips approval: `roomAdmin` 2 is not that right.
        {1, 0, 0}, {1, 1, 2}, {1, 2, 0}, {0, 0, 2}, {0, 1, 2},
    };
    for (const auto &c : cases) {
        room->setApprovalChatFlag(c.approval);
        self->setRoomAdmin(c.roomAdmin);
        EXPECT_EQ(chat->getMessage().approvalFlag, c.flag) << c.approval << c.roomAdmin;
    }
    // The flag travels with the line; the line itself looks the same either way.
    room->setApprovalChatFlag(1);
    self->setRoomAdmin(0);
    chat->content()->setText(QStringLiteral("may I?"));
    chat->sendMessage();
    ASSERT_EQ(chat->lineCount(), 1);
    EXPECT_EQ(line(0)->approvalFlag(), 0);
    // The pattern is anchored at the end, so a mark placed after the time of a waiting line would
    // fail it. The digits are left open because the time comes from the clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("may I\\? \\(\\d\\d:\\d\\d:\\d\\d\\)$")).match(line(0)->lineText()).hasMatch())
        << line(0)->lineText().toStdString();
}

TEST_F(ChatPanelTest, TheListKeepsOneHundredLinesOfBothKindsAndFollowsItsEnd)
{
    // Shown so that the scroll area gets a real layout and its bar a real range.
    chat->show();
    // 60 messages and 45 notices make 105 lines, five more than the list keeps. Both kinds count
    // towards the same limit, and the oldest go first.
    for (int i = 1; i <= 60; ++i)
        model->setMessageItemRenderer(incoming(QStringLiteral("line %1").arg(i)));
    for (int i = 61; i <= 105; ++i)
        model->setSystemItemRenderer(QStringLiteral("notice %1").arg(i));
    EXPECT_EQ(chat->lineCount(), 100);
    EXPECT_TRUE(line(0)->lineText().contains(QStringLiteral("line 6 (")));
    // The scroll range is settled once the pending layout events have run, so the bar is read
    // after them.
    QCoreApplication::processEvents();
    QScrollBar *bar = chat->msgScroller()->verticalScrollBar();
    // Without this the next check would also pass on a list that does not scroll, where value and
    // maximum are both 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Also when the reader had scrolled up.
    bar->setValue(0);
    model->setMessageItemRenderer(incoming(QStringLiteral("newest")));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ChatPanelTest, CaptionsFollowTheLanguageAndTheUserCount)
{
    EXPECT_EQ(chat->lblMsg()->text(), text(QStringLiteral("UIMessage_ChatAreas")));
    EXPECT_EQ(chat->btnSend()->text(), text(QStringLiteral("UIMessage_Send")));
    // Users present over the room's limit; the user list is still empty here.
    EXPECT_EQ(chat->lblUserNumber()->text(), QStringLiteral("(0/30)"));
    // Captions, not controls: no hand over a head that a click does nothing on.
    for (QWidget *caption : chat->headBar()->findChildren<QWidget *>())
        EXPECT_NE(caption->cursor().shape(), Qt::PointingHandCursor) << caption->metaObject()->className();
    // Changes the list in place, while `setUserList` below replaces it. The panel must follow
    // both, so it has to listen to the new list after a swap.
    model->userList()->append(entry(QStringLiteral("u2"), QStringLiteral("Bob")));
    model->userList()->append(entry(QStringLiteral("u3"), QStringLiteral("Cy")));
    EXPECT_EQ(chat->lblUserNumber()->text(), QStringLiteral("(2/30)"));
    room->setRoomMaxUsers(5);
    EXPECT_EQ(chat->lblUserNumber()->text(), QStringLiteral("(2/5)"));
    model->setUserList(qvlive::newList());
    EXPECT_EQ(chat->lblUserNumber()->text(), QStringLiteral("(0/5)"));

    // The user count is a template in the language table: {0} is the number present and {1} the
    // limit. With an empty list and the limit of 5 set above, it becomes "0 of 5".
    Lang::getInstance()->addLang(QByteArray("<lang value=\"xx\"><node key=\"UIMessage_ChatAreas\" value=\"Talk\"/>"
                                            "<node key=\"UIMessage_Send\" value=\"Go\"/>"
                                            "<node key=\"UIRoom_UserNumber\" value=\"{0} of {1}\"/></lang>"));
    // The panel is already built, so its captions must be rewritten on the change and not just at
    // construction.
    Lang::getInstance()->changeLan(QStringLiteral("xx"));
    EXPECT_EQ(chat->lblMsg()->text(), QStringLiteral("Talk"));
    EXPECT_EQ(chat->btnSend()->text(), QStringLiteral("Go"));
    EXPECT_EQ(chat->lblUserNumber()->text(), QStringLiteral("0 of 5"));
}

TEST_F(ChatPanelTest, HeightsAndTheInputFollowTheModel)
{
    chat->setMessageHeight(300);
    EXPECT_EQ(chat->height(), 300);
    EXPECT_EQ(chat->headBar()->height(), 30);
    // What remains of the height: 300 less 30 for the head and 50 for the tool box leaves 220. The
    // tool box sits at y 220, directly below the content, because its position does not count the
    // head.
    EXPECT_EQ(chat->chatContentBox()->height(), 220);
    EXPECT_EQ(chat->toolBox()->y(), 220);
    EXPECT_EQ(chat->toolBox()->height(), 50);
    // 0 means no limit of its own, so the input falls back to 32767, the default maximum of a
    // QLineEdit.
    model->setMessageMaxChars(0);
    EXPECT_EQ(chat->content()->maxLength(), 32767);
    model->setMessageMaxChars(12);
    EXPECT_EQ(chat->content()->maxLength(), 12);
    model->setCurrentFontSize(20);
    model->setFontWeight(1);
    EXPECT_EQ(chat->content()->font().pixelSize(), 20);
    EXPECT_TRUE(chat->content()->font().bold());
}

TEST_F(ChatPanelTest, LayoutOperationsAreSentOnlyWithSynchronisation)
{
    // Captured before the first layout call, so the empty list below shows that nothing was sent
    // and not that recording began too late.
    auto ops = capture(QStringLiteral("synchOperateEvent"));
    model->setCbSynchOperate(false);
    chat->setDefaultLayout();
    chat->setFullLayout();
    EXPECT_TRUE(ops->isEmpty());
    model->setCbSynchOperate(true);
    chat->setDefaultLayout();
    chat->setFullLayout();
    // One event for each of the two calls; their content is not looked at here.
    ASSERT_EQ(ops->size(), 2);
}

// ---- chat lines

class ChatLineTest : public ChatPanelTest
{
protected:
    // Takes the message the way the room delivers it, through the model, and returns the line made
    // of it. Lines pile up within a test, so the newest is read from the end and not from index 0.
    UIMessageItem *show(const Message &message)
    {
        model->setMessageItemRenderer(message);
        return line(chat->lineCount() - 1);
    }
};

TEST_F(ChatLineTest, HeaderForms)
{
    const QString you = text(QStringLiteral("Public_You"));
    const QString to = text(QStringLiteral("Public_To"));
    const QString quietly = text(QStringLiteral("Public_Quietly"));
    // The user is u1. An administrator's red wins over the colour of the own line, as the last row
    // shows, and neither an administrator nor the user is a link. The word for "quietly" is
    // expected where a private line is addressed to the user: u2 to u1 has it, the private line
    // from u2 to u3 does not.
    const struct {
        const char *sendId, *sendType, *acceptId, *type;
        QString send;
        QRgb sendColor;
        bool sendLink, showTo;
        QString to, accept;
        QRgb acceptColor;
        bool acceptLink;
    } cases[] = {
        {"u2", "isUser", "0", "public", "Bob", 0xFF00FF, true, false, to, "", 0, false},
        {"u2", "isUser", "0", "private", "Bob", 0xFF00FF, true, false, to, "", 0, false},
        {"u2", "isUser", "u3", "public", "Bob", 0xFF00FF, true, true, to, "Cy", 0x0000FF, true},
        {"u2", "isUser", "u1", "private", "Bob", 0xFF00FF, true, true, quietly + to, you, 0xCC0000, false},
        {"u2", "isAdmin", "u3", "private", "Bob", 0xFF0000, false, true, to, "Cy", 0x0000FF, true},
        {"u1", "isUser", "u3", "public", you, 0xCC0000, false, true, to, "Cy", 0x0000FF, true},
        {"u1", "isAdmin", "0", "public", you, 0xFF0000, false, false, to, "", 0, false},
    };
    for (const auto &c : cases) {
        Message m = incoming(QStringLiteral("x"));
        m.sendUserID = QString::fromLatin1(c.sendId);
        m.sendUserType = QString::fromLatin1(c.sendType);
        m.acceptUserID = QString::fromLatin1(c.acceptId);
        // The same name in every row, also where the recipient is "0" or the user, so what the
        // header shows has to come from the id.
        m.acceptUserName = QStringLiteral("Cy");
        m.messageType = QString::fromLatin1(c.type);
        const UIMessageItem::Header h = show(m)->header();
        const QString label = QStringLiteral("%1 %2 %3 %4").arg(c.sendId, c.sendType, c.acceptId, c.type);
        EXPECT_EQ(h.send, c.send) << label.toStdString();
        EXPECT_EQ(h.sendColor, c.sendColor) << label.toStdString();
        EXPECT_EQ(h.sendLink, c.sendLink) << label.toStdString();
        EXPECT_EQ(h.showTo, c.showTo) << label.toStdString();
        EXPECT_EQ(h.to, c.to) << label.toStdString();
        // The says word is followed by the full-width colon U+FF1A, whatever the language.
        EXPECT_EQ(h.say, text(QStringLiteral("Public_Say")) + QChar(0xFF1A));
        // Without a recipient part the table's last three values are mere fillers, so they are not
        // compared. `to` is filled in either way and is checked above.
        if (c.showTo) {
            EXPECT_EQ(h.accept, c.accept) << label.toStdString();
            EXPECT_EQ(h.acceptColor, c.acceptColor) << label.toStdString();
            EXPECT_EQ(h.acceptLink, c.acceptLink) << label.toStdString();
        }
    }
    // A public line to everybody reads: sender, says word, text and time.
    Message plain = incoming(QStringLiteral("hello"));
    EXPECT_EQ(show(plain)->lineText(),
              QStringLiteral("Bob") + text(QStringLiteral("Public_Say")) + QChar(0xFF1A) + QStringLiteral("hello (10:00:00)"));
}

// The pictures a line's markup shows, by emoticon number.
QList<quint32> facesShown(const QLabel *label)
{
    // The number is taken from the picture's file name in the markup, so "face/12." gives 12. The
    // dot ends the number, and the file type after it does not matter.
    static const QRegularExpression picture(QStringLiteral("face/([0-9]+)\\."));
    QList<quint32> faces;
    for (auto it = picture.globalMatch(label->text()); it.hasNext();)
        faces << it.next().captured(1).toUInt();
    return faces;
}

// A chat line and a system line read the same text the same way.
TEST_F(ChatLineTest, EmoticonCodes)
{
    // The table leans on these two facts: picture 12 exists and 9999 does not. If the set of
    // pictures changes, this fails first and says why.
    ASSERT_FALSE(EmoticonText::facePath(12).isEmpty());
    ASSERT_TRUE(EmoticonText::facePath(9999).isEmpty());
    using Runs = QList<QPair<QString, quint32>>;
    // A run is a piece of text with its emoticon number, or 0 for plain text. The run texts joined
    // together give the content back, so a code that is not accepted stays in the text around it:
    // "(:|0) and (:|x)" is one plain run.
    const struct { const char *content; Runs runs; } cases[] = {
        {"hi (:|12) there", {{"hi ", 0}, {"(:|12)", 12}, {" there", 0}}},
        {"(:|3)(:|4)", {{"(:|3)", 3}, {"(:|4)", 4}}},
        {"a) b (:|7)", {{"a) b ", 0}, {"(:|7)", 7}}},               // a ")" before the code
        {"(:|0) and (:|x)", {{"(:|0) and (:|x)", 0}}},
        {"(:|12abc)", {{"(:|12abc)", 0}}},                          // nothing of the text is lost
        {"open (:|12 and more", {{"open (:|12 and more", 0}}},       // an unclosed code stays text
        {"(:|9999)", {{"(:|9999)", 0}}},                             // no such picture
        {"(:|99999999999999999999)", {{"(:|99999999999999999999)", 0}}},
        {"(:|-3)", {{"(:|-3)", 0}}},
        {"(:|0x1A)", {{"(:|0x1A)", 0}}},
    };
    for (const auto &c : cases) {
        const QString content = QString::fromUtf8(c.content);
        Runs runs;
        QList<quint32> faces;
        for (const EmoticonText::Run &run : EmoticonText::split(content)) {
            runs.append({run.text, run.face});
            // Face 0 marks plain text and is left out, so `faces` lists just the pictures, in
            // reading order: "(:|3)(:|4)" gives 3, 4.
            if (run.face)
                faces << run.face;
        }
        EXPECT_EQ(runs, c.runs) << c.content;

        EXPECT_EQ(facesShown(show(incoming(content))->textLabel()), faces) << c.content;
        // Declared before `system`, so the widget handed to `write()` outlives the writer.
        QWidget container;
        container.resize(300, 10);
        TextUtil system;
        system.write(content, &container, 0, QTextCharFormat());
        EXPECT_EQ(facesShown(system.lastField()), faces) << c.content;
        // The writer also keeps its own list of emoticons; it must agree with the markup and with
        // the split, in number and in order.
        QList<quint32> written;
        for (const TextUtil::Emoticon &e : system.emoticons())
            written << e.number;
        EXPECT_EQ(written, faces) << c.content;
    }
    // The time's parenthesis never closes a code of the content.
    Message unclosed = incoming(QStringLiteral("look (:|12"));
    EXPECT_TRUE(show(unclosed)->lineText().endsWith(QStringLiteral("look (:|12 (10:00:00)")));
    Message face = incoming(QStringLiteral("hi (:|12)"));
    UIMessageItem *faceLine = show(face);
    // The markup has the picture in place of the code, so the plain reading of the line no longer
    // contains the code's characters.
    EXPECT_TRUE(faceLine->textLabel()->text().contains(QStringLiteral("face/12.")));
    EXPECT_FALSE(faceLine->lineText().contains(QStringLiteral("(:|12)")));
}

// A word wider than the line is broken at the chat's edge instead of running past it (the
// layout breaks only at spaces and between ideographs); words that fit wrap whole, and the line
// reads as it was sent.
TEST_F(ChatLineTest, AWordWiderThanTheLineBreaksAtItsEdge)
{
    // 60 letters without a space are one unbreakable word to the layout; the 20 ideographs after
    // them could be wrapped without help.
    const QString longWord = QString(60, QLatin1Char('X')) + QString(20, QChar(0x957F));
    const QString words = QStringLiteral("a few words that fit the line and wrap whole like words do");
    for (const QString &content : {longWord, QStringLiteral("see ") + longWord + QStringLiteral(" there"), words}) {
        UIMessageItem *item = show(incoming(content));
        const int width = item->width();
        // Makes sure the line has been given a real width, since whether the text fits is judged
        // against it.
        ASSERT_GT(width, 100);
        EXPECT_TRUE(item->textFits()) << content.toStdString();
        // Higher than two rows of text, so the content really was wrapped and did not fit merely
        // by being short.
        EXPECT_GT(item->height(), QFontMetrics(item->textLabel()->font()).height() * 2) << content.toStdString();
        EXPECT_TRUE(item->lineText().contains(content)) << item->lineText().toStdString();
        // The break points are zero-width spaces (U+200B) in the markup. They are put in for the
        // two contents with the long word and not for the ordinary sentence, and `lineText()`
        // leaves them out, as the check above needs.
        EXPECT_EQ(item->textLabel()->text().contains(QChar(0x200B)), content != words) << content.toStdString();
    }
    chat->grab().save(testsupport::picturesDir() + QStringLiteral("/ChatPanel-long-words.png"));
}

TEST_F(ChatLineTest, MarkupInContentAndNamesIsShownLiterally)
{
    // The content holds a ready-made "&amp;" too: it must show as those five characters, so the
    // ampersand itself has to be escaped.
    Message m = incoming(QStringLiteral("<img src=x><b>bold</b> &amp;"), QStringLiteral("u2"),
                         QStringLiteral("<a href=\"http://x\">Eve</a>"));
    // With a recipient set, the header shows a second name, so both names and the content go
    // through the same check.
    m.acceptUserID = QStringLiteral("u3");
    m.acceptUserName = QStringLiteral("<i>Cy</i>");
    UIMessageItem *item = show(m);
    const QString shown = item->lineText();
    EXPECT_TRUE(shown.contains(QStringLiteral("<img src=x><b>bold</b> &amp;")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<a href=\"http://x\">Eve</a>")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<i>Cy</i>")));
    // Looks at the markup and not the plain text: a name inserted unescaped would leave the quote
    // and bracket after the address as they are.
    EXPECT_FALSE(item->textLabel()->text().contains(QStringLiteral("http://x\">")));
    // The links of a line are names to pick, reported through `linkActivated`; the label must not
    // open one itself.
    EXPECT_FALSE(item->textLabel()->openExternalLinks());
}

TEST_F(ChatLineTest, OnlyAnInstalledFontNameReachesTheLinesStyle)
{
    // Whichever family the machine lists first, so the test needs no particular font. On an empty
    // list `value(0)` gives an empty string, which the next line catches.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    // The middle rows carry characters that could end the quoted name and go on with further
    // style; the last is a plain name that is not installed. A name is taken whole or not at all.
    const struct { QString face; bool used; } cases[] = {
        {installed, true},
        {QStringLiteral("Serif\\27; font-size:90px"), false},
        {QStringLiteral("Serif'; color:red; x:'"), false},
        {QStringLiteral("Serif\nfont-size:90px"), false},
        {QStringLiteral("No Such Font 42"), false},
    };
    for (const auto &c : cases) {
        Message m = incoming(QStringLiteral("hi"));
        m.fontObj = platform::Value::object();
        m.fontObj.set(QStringLiteral("font"), c.face);
        const QString markup = show(m)->textLabel()->text();
        // For a refused name the line gets no font family at all, not a shortened or replaced one.
        EXPECT_EQ(markup.contains(QStringLiteral("font-family")), c.used) << c.face.toStdString();
        EXPECT_FALSE(markup.contains(QStringLiteral("90px"))) << c.face.toStdString();
        EXPECT_FALSE(markup.contains(QStringLiteral("color:red"))) << c.face.toStdString();
    }
}

TEST_F(ChatLineTest, ANameClickPicksTheParticipantOnce)
{
    // A click picks from those present, so the sender has to be in the user list first.
    model->userList()->append(entry(QStringLiteral("u2"), QStringLiteral("Bob")));
    Message m = incoming(QStringLiteral("hi"));
    m.acceptUserID = QStringLiteral("u1");
    UIMessageItem *item = show(m);
    item->clickAccept();                                   // the user's own name: nothing
    EXPECT_EQ(model->userListComboBox()->size(), 0);
    // The markup gives the sender's name the link target "send". It is activated twice to show
    // that the second pick adds no second entry.
    emit item->textLabel()->linkActivated(QStringLiteral("send"));
    emit item->textLabel()->linkActivated(QStringLiteral("send"));
    ASSERT_EQ(model->userListComboBox()->size(), 1);
    EXPECT_EQ(model->userListComboBox()->at(0).get(QStringLiteral("id")).toString(), QStringLiteral("u2"));
    // A participant who left, and an administrator sender, pick nothing.
    UIMessageItem *gone = show(incoming(QStringLiteral("bye"), QStringLiteral("u9"), QStringLiteral("Zed")));
    gone->clickSend();
    Message admin = incoming(QStringLiteral("rules"), QStringLiteral("u3"), QStringLiteral("Cy"));
    admin.sendUserType = QStringLiteral("isAdmin");
    // The administrator is put into the list so that the refusal can come from the type alone;
    // being absent is the case of u9 above.
    model->userList()->append(entry(QStringLiteral("u3"), QStringLiteral("Cy"), QStringLiteral("isAdmin")));
    show(admin)->clickSend();
    EXPECT_EQ(model->userListComboBox()->size(), 1);
}

TEST_F(ChatLineTest, HeaderFollowsLanguageAndFontSizeTheTextKeepsItsLayout)
{
    UIMessageItem *item = show(incoming(QStringLiteral("hello")));
    // The line already exists, so its markup has to be rebuilt when the size changes.
    model->setCurrentFontSize(24);
    EXPECT_TRUE(item->textLabel()->text().contains(QStringLiteral("font-size:24px")));
    // Sender and says word are joined without a space of their own; the one in "Bob dit" comes
    // from the table's value " dit".
    Lang::getInstance()->addLang(QByteArray("<lang value=\"xx\"><node key=\"Public_Say\" value=\" dit\"/></lang>"));
    Lang::getInstance()->changeLan(QStringLiteral("xx"));
    EXPECT_TRUE(item->lineText().startsWith(QStringLiteral("Bob dit") + QChar(0xFF1A) + QStringLiteral("hello")));
}

// In each shipped language: notices with the operator's title before their text (each as high
// as its words), a participant's, a private, an administrator's and the user's own line.
TEST_F(ChatLineTest, PictureOfTheChatWithSystemAndEmoticonLines)
{
    model->userList()->append(entry(QStringLiteral("u2"), QStringLiteral("Bob")));
    chat->resize(322, 560);
    chat->setMessageHeight(560);
    chat->show();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        // The language goes first, since the font name, the presenter's title and the notices
        // below are looked up at the moment they are written.
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        chat->clearChatContent();
        // The chat font the client keeps by default, which this machine does not have.
        model->setFontFamily(text(QStringLiteral("QvliveModelLocator_SimSun")));
        const QString presenter = model->getOperatorTitle(QStringLiteral("isServer"), 1, 0);
        model->setSystemItemRenderer(QStringLiteral("Bob entered the room."));
        model->setSystemItemRenderer(Lang::getInstance()->getStrings(QStringLiteral("ChangeModeHandlerCommand_ChangeMode"),
                                                                     presenter, text(QStringLiteral("Public_ModeTitle0"))));
        model->setSystemItemRenderer(presenter + text(QStringLiteral("DibblingHandlerCommand_OpenDibbling")));
        model->setMessageItemRenderer(incoming(QStringLiteral("Good morning (:|1) everybody (:|14)")));
        Message priv = incoming(QStringLiteral("Could you share the slides? <b>please</b>"));
        priv.acceptUserID = QStringLiteral("u1");
        priv.messageType = QStringLiteral("private");
        model->setMessageItemRenderer(priv);
        Message admin = incoming(QStringLiteral("Class starts in five minutes."), QStringLiteral("a1"), QStringLiteral("Admin"));
        admin.sendUserType = QStringLiteral("isAdmin");
        model->setMessageItemRenderer(admin);
        // The user's own line is sent with approval switched on, so the picture includes a line
        // that waits for it.
        room->setApprovalChatFlag(1);
        chat->content()->setText(QStringLiteral("Sure, one moment (:|3)"));
        chat->sendMessage();
        // Left unsent, so the picture shows the input with text in it.
        chat->content()->setText(QStringLiteral("typing…"));
        // The heights below are valid only after the pending layout has run.
        QCoreApplication::processEvents();
        // A notice is as high as its words: no empty line under it.
        for (int i = 0; i < 3; ++i) {
            // A notice is not a UIMessageItem, so its text is found as the label inside the line.
            auto *field = chat->lineAt(i)->findChild<QLabel *>();
            ASSERT_NE(field, nullptr);
            // `heightForWidth` is what the wrapped words need at the label's present width; a
            // label any higher would leave a gap below them.
            EXPECT_EQ(field->height(), field->heightForWidth(field->width())) << i;
            EXPECT_LE(chat->lineAt(i)->height(), field->height()) << i;
        }
        // The input writes in the letters of the lines, not in what the system puts in for a
        // font it lacks (a serif).
        EXPECT_EQ(QFontInfo(chat->content()->font()).family(),
                  QFontInfo(chat->lineAt(chat->lineCount() - 1)->findChild<QLabel *>()->font()).family())
            << language.toStdString();
        EXPECT_TRUE(testsupport::savePicture(chat.get(), QStringLiteral("UIMessage_lines_%1").arg(language)));
    }
}

} // namespace
