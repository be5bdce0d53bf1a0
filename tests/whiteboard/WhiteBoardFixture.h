#pragma once

// ModelTest's fresh room model with a signed-in user, a room and three listed participants (a
// presenter, a speaker candidate and a plain user), language texts that name their keys, and pen
// settings loaded. Page fetches go to a fake the test completes.

#include "app/AppModelServices.h"
#include "support/ModelFixture.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

// A page fetch the test answers.
struct PendingPageFetch
{
    QUrl url;
    QPointer<QObject> context;
    WhiteBoardUtil::FetchCallbacks callbacks;
};

inline QByteArray pngBytes(int width, int height, QColor colour = QColor(0xCDE6F5))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A page picture with a title and ruled lines, so strokes over it read as notes on a page.
inline QByteArray samplePage(const QString &title, QSize size = QSize(700, 500))
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(0xFDFDF8));
    QPainter painter(&page);
    painter.setPen(QColor(0x2B4C7E));
    QFont font = painter.font();
    font.setPixelSize(26);
    painter.setFont(font);
    painter.drawText(40, 60, title);
    painter.setPen(QColor(0xB8C4D6));
    for (int y = 100; y < size.height() - 20; y += 28)
        painter.drawLine(40, y, size.width() - 40, y);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return bytes;
}

class WhiteBoardTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        services.install();
        loadLanguage();
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("42"));
        room->setWbScale(1);
        model->setCurrentRoom(room);
        addUser("t1", "isServer");
        addUser("s1", "isUser");
        addUser("u2", "isUser");
        addUser("me", "isUser");
        self = std::make_shared<User>();
        self->setId(QStringLiteral("me"));
        self->setUserType(QStringLiteral("isUser"));
        model->setCurrentUser(self);
        BaseModelLocator::getWBLSO([](const QString &) { return QString(); });
        WhiteBoardUtil::setFetcher([this](const QUrl &url, QObject *context, WhiteBoardUtil::FetchCallbacks c) {
            fetches.append({url, context, std::move(c)});
        });
    }

    void TearDown() override
    {
        WhiteBoardUtil::setFetcher({});
        ModelTest::TearDown();
    }

    static void loadLanguage()
    {
        loadTexts(textEntries({"Public_HitRefresh", "Public_Whiteboard", "Public_AdaptiveWidth", "Public_AdaptiveSize",
                               "Public_Scale", "UIRoom_NotExceedWhiteBoard", "UIRoom_NotDeleteWhiteBoard",
                               "UIRoom_SureDeleteWhiteBoard", "WBShapesToolBar_SureTrash", "WBPropertiesToolBar_Color",
                               "WBPropertiesToolBar_FillingColor", "WBPropertiesToolBar_LineThickness",
                               "WBPropertiesToolBar_Opacity", "UUITabNavigator_DoingHandwrite",
                               "UITabNavigator_EnterHandwrite", "WBShapesToolBar_Tool"}));
    }

    void addUser(const char *id, const char *type)
    {
        platform::Value user = platform::Value::object();
        user.set(QStringLiteral("id"), QString::fromLatin1(id));
        user.set(QStringLiteral("name"), QStringLiteral("name-") + QString::fromLatin1(id));
        user.set(QStringLiteral("userType"), QString::fromLatin1(type));
        model->userList()->append(user);
    }

    // The local user becomes the presenter.
    void bePresenter() { self->setUserType(QStringLiteral("isServer")); model->setCurrentUser(nullptr); model->setCurrentUser(self); }
    void giveMicTo(const char *id)
    {
        auto speaker = std::make_shared<User>();
        speaker->setId(QString::fromLatin1(id));
        model->setCurrentMicUser(speaker);
    }

    // Answers the oldest pending fetch with `bytes` (or a failure when empty).
    void answerFetch(const QByteArray &bytes)
    {
        ASSERT_FALSE(fetches.isEmpty());
        PendingPageFetch fetch = fetches.takeFirst();
        if (!fetch.context)
            return;
        if (bytes.isEmpty())
            fetch.callbacks.failed();
        else
            fetch.callbacks.done(bytes);
    }

    AppModelServices services;
    std::shared_ptr<Room> room;
    std::shared_ptr<User> self;
    QList<PendingPageFetch> fetches;
};
