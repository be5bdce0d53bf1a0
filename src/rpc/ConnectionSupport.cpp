/*
 * Gives the connection commands their addresses, arguments and texts, and switches the root view
 * between the room and the connection error. Besides the model it relies on two pieces of shared
 * state: `langLookup`, which can replace the text lookup, and `s_retryingVideo`, which tells
 * `ConnectP2PCommand` whether a retry is running and for which connection.
 */
#include "rpc/ConnectionSupport.h"

#include "common/UITips.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"


QString ConnectionSupport::configText(const QString &key) { return ModelNeighbours::config(key); }

QString ConnectionSupport::langText(const QString &key)
{
    return langLookup ? langLookup(key) : ModelNeighbours::lang(key);
}

QString ConnectionSupport::chatAddress(QvliveModelLocator *model) { return model->getRtmptChat(); }

QString ConnectionSupport::playAddress(QvliveModelLocator *model) { return model->getRtmptVideo(); }

QString ConnectionSupport::publishAddress(QvliveModelLocator *model) { return model->getRtmptPublishVideo(); }

// Without a current user, as after a rejection has cleared it, the argument is a null value.
platform::Value ConnectionSupport::userArgument(QvliveModelLocator *model)
{
    const auto user = model->currentUser();
    return user ? user->toValue() : platform::Value::null();
}

platform::Value ConnectionSupport::roomArgument(QvliveModelLocator *model)
{
    const auto room = model->currentRoom();
    return room ? room->toValue() : platform::Value::null();
}

// Without a current room the identifier is empty, and the chat address then ends in "room_".
QString ConnectionSupport::roomId(QvliveModelLocator *model)
{
    const auto room = model->currentRoom();
    return room ? room->id() : QString();
}

void ConnectionSupport::connectVideo(QvliveModelLocator *model, bool publish, const QString &rtmp)
{
    model->connectVideo(publish, rtmp);
}

// The mark holds only while `connectVideo` runs, so a command sees it only when it executes within
// that call.
void ConnectionSupport::retryVideo(QvliveModelLocator *model, bool publish)
{
    // Restored on every way out, so a failing dispatch cannot leave a retry marked.
    struct Mark {
        // Takes the old value before the assignment below, so a nested retry hands the outer one
        // its mark back.
        VideoRetry outer = s_retryingVideo;
        ~Mark() { s_retryingVideo = outer; }
    } mark;
    s_retryingVideo = publish ? VideoRetry::Publish : VideoRetry::Play;
    model->connectVideo(publish, QString());
}

void ConnectionSupport::disconnect(QvliveModelLocator *model) { model->disconnect(QString()); }

void ConnectionSupport::closeTips() { UITips::close(); }

// Any kind other than "1" or "0", an empty one included, gives false.
bool ConnectionSupport::usesRtmpVideo(QvliveModelLocator *model)
{
    const QString kind = model->rtmptVideoType();
    return kind == QLatin1String("1") || kind == QLatin1String("0");
}

void ConnectionSupport::showRoomView(QvliveModelLocator *model)
{
    RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
}

void ConnectionSupport::showConnectErrorView(QvliveModelLocator *model)
{
    RootViewStack::show(model->uiMain(), int(QvliveModelLocator::STATE_VIEW_CONNECTERROR()));
}

// `ConnectCommand` asks this on success, so a room view already in front is not shown again.
bool ConnectionSupport::showsRoomView(QvliveModelLocator *model)
{
    return RootViewStack::shown(model->uiMain()) == int(QvliveModelLocator::STATE_VIEW_ROOM());
}
