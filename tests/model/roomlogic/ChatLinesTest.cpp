/*
 * Checks how lines reach the chat panel and how the model counts them. Chat messages go in through
 * setMessageItemRenderer, notices through setSystemItemRenderer and debug text through printLog;
 * the tests then read the panel's lines and cntMessage. Chat and system lines share one counter
 * and one limit of 100, so the counter has to follow both the removal of old lines and the
 * clearing of the panel.
 */
#include "model/roomlogic/RoomLogicFixture.h"

#include "view/message/UIMessageItem.h"
#include "vo/Message.h"

#include <QDateTime>

namespace {

// fontObj and messageRnd are left unset, so a message from here shows the default look until a
// test adds its own styling.
Message chatMessage(const QString &content)
{
    Message message;
    message.sendUserID = QStringLiteral("u2");
    message.sendUserName = QStringLiteral("Bob");
    message.content = content;
    message.time = QStringLiteral("10:00:00");
    return message;
}

} // namespace

TEST_F(RoomLogicTest, SystemLineShowsTitleTextAndTime)
{
    // The expected time comes from the test clock, so it does not depend on when the test runs.
    const QString time = QDateTime::fromMSecsSinceEpoch(clock.currentTimeMs()).toString(QStringLiteral("HH:mm:ss"));
    // Without a title the line starts with <Public_System>; the second call replaces that with its
    // own. Tags in the text come out as typed.
    model->setSystemItemRenderer(QStringLiteral("Welcome <b>"));
    model->setSystemItemRenderer(QStringLiteral("Hi"), 0xFF0000, QStringLiteral("Own:"));
    EXPECT_EQ(chatLines(), (QStringList{QStringLiteral("<Public_System>Welcome <b> (") + time + QLatin1Char(')'),
                                        QStringLiteral("Own:Hi (") + time + QLatin1Char(')')}));
    EXPECT_EQ(model->cntMessage(), 2);
    // The model keeps a reference to the line added last, here the one at index 1.
    EXPECT_EQ(model->uiMessageItemRenderer().data(), chat->lineAt(1));
}

// shieldSystemInfoFlag outranks debugFlag: while it is set, neither notices nor debug lines are
// added or counted. Once it is off, debugFlag alone decides, so of the last two calls only the
// first adds a line.
TEST_F(RoomLogicTest, HiddenSystemInformationShowsNoNoticeAndNoDebugLine)
{
    model->setDebugFlag(QStringLiteral("true"));
    model->setShieldSystemInfoFlag(true);
    model->setSystemItemRenderer(QStringLiteral("notice"));
    model->printLog(QStringLiteral("debug"));
    EXPECT_EQ(chat->lineCount(), 0);
    EXPECT_EQ(model->cntMessage(), 0);

    model->setShieldSystemInfoFlag(false);
    model->printLog(QStringLiteral("debug"));
    model->setDebugFlag(QStringLiteral("false"));
    model->printLog(QStringLiteral("quiet"));
    EXPECT_EQ(chat->lineCount(), 1);
}

TEST_F(RoomLogicTest, ChatListKeepsAtMostOneHundredLinesOfBothKinds)
{
    for (int i = 1; i <= 99; ++i)
        model->setMessageItemRenderer(chatMessage(QString::number(i)));
    model->setSystemItemRenderer(QStringLiteral("line 100"));
    EXPECT_EQ(chat->lineCount(), 100);
    EXPECT_EQ(model->cntMessage(), 100);
    // U+FF1A is the full-width colon in front of the text. Together with the " (" of the time it
    // pins the whole content, so "1" cannot match 11 or 21.
    EXPECT_TRUE(chatLines().first().contains(QChar(0xFF1A) + QStringLiteral("1 (")));

    model->setMessageItemRenderer(chatMessage(QStringLiteral("line 101")));
    EXPECT_EQ(chat->lineCount(), 100);
    EXPECT_EQ(model->cntMessage(), 100);
    EXPECT_TRUE(chatLines().first().contains(QChar(0xFF1A) + QStringLiteral("2 (")));
    EXPECT_TRUE(chatLines().last().contains(QStringLiteral("line 101")));

    chat->clearChatContent();
    // Clearing the panel must also reset the counter, or the next line would be counted as number
    // 101.
    EXPECT_EQ(model->cntMessage(), 0);
    model->setMessageItemRenderer(chatMessage(QStringLiteral("again")));
    EXPECT_EQ(model->cntMessage(), 1);
}

// Family, weight and colour come from the sender, but the size is the reader's: 14 wins over the
// 24 in the message. A message without styling is black and sets no font family at all.
TEST_F(RoomLogicTest, ChatLineUsesTheReadersFontSizeAndTheSendersFace)
{
    model->setCurrentFontSize(14);
    model->setMessageWidth(300);
    Message styled = chatMessage(QStringLiteral("styled"));
    styled.messageRnd = QStringLiteral("rnd1");
    styled.fontObj = platform::Value::object();
    styled.fontObj.set(QStringLiteral("font"), QStringLiteral("Serif"));
    styled.fontObj.set(QStringLiteral("size"), 24);
    styled.fontObj.set(QStringLiteral("bold"), true);
    styled.fontObj.set(QStringLiteral("color"), 0x00FF00);
    model->setMessageItemRenderer(styled);
    model->setMessageItemRenderer(chatMessage(QStringLiteral("plain")));

    auto *first = qobject_cast<UIMessageItem *>(chat->lineAt(0));
    auto *second = qobject_cast<UIMessageItem *>(chat->lineAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->objectName(), QStringLiteral("rnd1"));
    EXPECT_EQ(first->format().fontPointSize(), 14);
    EXPECT_EQ(first->format().fontFamilies().toStringList(), QStringList{QStringLiteral("Serif")});
    EXPECT_EQ(first->format().foreground().color(), QColor(0, 0xFF, 0));
    // The line is 5 narrower than the message width of 300.
    EXPECT_EQ(first->messageWidth(), 295);
    EXPECT_EQ(second->format().foreground().color(), QColor(0, 0, 0));
    EXPECT_FALSE(second->format().hasProperty(QTextFormat::FontFamilies));
}

TEST_F(RoomLogicTest, LinesWithoutAChatPanelAreDropped)
{
    // Destroys the panel while the model lives on. Lines sent after that are dropped without being
    // counted, so the counter never runs ahead of what is shown.
    chat.reset();
    model->setMessageItemRenderer(chatMessage(QStringLiteral("lost")));
    model->setSystemItemRenderer(QStringLiteral("lost"));
    EXPECT_EQ(model->cntMessage(), 0);
}

TEST_F(RoomLogicTest, ChatTextIsShownAsPlainText)
{
    model->setMessageItemRenderer(chatMessage(QStringLiteral("<img src=x>")));
    auto *line = qobject_cast<UIMessageItem *>(chat->lineAt(0));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->lineText().contains(QStringLiteral("<img src=x>")));
    // lineText gives back what was typed, but the label must hold it in another form: a QLabel may
    // read a raw tag as rich text and try to show a picture.
    EXPECT_FALSE(line->textLabel()->text().contains(QStringLiteral("<img src=x>")));
}
