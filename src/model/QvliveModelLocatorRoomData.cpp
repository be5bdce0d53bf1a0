// The room model's room entry: the current user from the login reply, and the room's
// information by room number.

#include "model/QvliveModelLocator.h"
#include "platform/http/HttpRequest.h"

#include "common/UIAlert.h"
#include "model/ModelNeighbours.h"
#include "platform/http/HttpOutcome.h"
#include "platform/media/MediaDevices.h"
#include "model/WebReply.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QRandomGenerator>
#include <QSysInfo>

#include <pugixml.hpp>

#include <cmath>

namespace {

// A missing child element reads as an empty string: pugixml returns an empty node, and its text is
// "" rather than a null pointer.
QString childText(const pugi::xml_node &element, const char *name)
{
    return QString::fromUtf8(element.child(name).text().get());
}

double childNumber(const pugi::xml_node &element, const char *name)
{
    return platform::Value(childText(element, name)).toNumber();
}

} // namespace

// Builds a complete user from the login reply and only then makes it the current user, so code
// reading the current user does not meet a half-filled record. The task tick is restarted last,
// with that user in place.
void QvliveModelLocator::initializeUser(const pugi::xml_node &reply)
{
    // The pattern must be stored before the next line reads it back. getDateTime turns it into
    // Qt's letters, so 5 March 2024, 14:07:09 gives 20240305140709.
    setUniqueCodeDateFormat(QStringLiteral("YYYYMMDDJJNNSS"));
    const QString stamp = getDateTime(uniqueCodeDateFormat());

    auto user = std::make_shared<User>();
    user->setId(childText(reply, "id"));
    user->setAccount(childText(reply, "account"));
    user->setName(childText(reply, "name"));
    user->setPassword(childText(reply, "password"));
    user->setSex(childText(reply, "sex"));
    user->setHeadImg(childText(reply, "headImg"));
    // The random part is a whole number from 0 to 100000 without leading zeros, so the code's
    // length varies: 0.04217 appends 4217.
    user->setUniqueCode(stamp + QString::number(qRound(QRandomGenerator::global()->generateDouble() * 100000)));

    // These two types are kept and get room administration whatever the reply says in roomAdmin.
    // Any other text, including an empty one, becomes isUser, and only then does the reply's
    // roomAdmin count.
    const QString type = childText(reply, "userType");
    if (type == QLatin1String("isServer") || type == QLatin1String("isAdmin")) {
        user->setUserType(type);
        user->setRoomAdmin(1);
    } else {
        user->setUserType(QStringLiteral("isUser"));
        user->setRoomAdmin(childNumber(reply, "roomAdmin"));
    }
    // Copies the value settled in the branch above, so it has to stay after it.
    user->setPurviewFlag(user->roomAdmin());
    user->setVisitor(childNumber(reply, "visitor"));
    user->setVirtual(childNumber(reply, "virtual"));

    // Outside a browser page nothing forbids the camera and microphone.
    user->setAvHardwareDisable(0);
    user->setPlatform(currentPlatform());
    user->setOs(QSysInfo::prettyProductName());
    user->setBrowser(browser());
    user->setMicNO(MAX_INT());
    user->setVideoID(stamp);
    user->setVersion(QV_VERSION());
    // This test reads the platform and system name set just above. When it matches, both devices
    // are reported absent without asking for the device lists.
    if (currentPlatform() == QLatin1String("0") && user->os().contains(QLatin1String("Linux"))) {
        user->setHasCamera(0);
        user->setHasMic(0);
    } else {
        user->setHasCamera(platform::media::MediaDevices::cameraNames().isEmpty() ? 0 : 1);
        user->setHasMic(platform::media::MediaDevices::microphoneNames().isEmpty() ? 0 : 1);
    }
    setCurrentUser(user);
    restartTaskTick();
}

// Fills in the recording and file addresses. Values from the room reply win, and the configuration
// supplies what is empty.
void QvliveModelLocator::completeRoomFiles(Room &room, const pugi::xml_node &element)
{
    room.setHttpRecord(replaceNull(childText(element, "httpRecord")));
    if (room.httpRecord().isEmpty())
        room.setHttpRecord(ModelNeighbours::config(QStringLiteral("httpRecord")));
    room.setFileServer(replaceNull(childText(element, "fileServer")));
    room.setFileRootDir(replaceNull(childText(element, "fileRootDir")));
    // A configured server does not discard a root folder that came with the reply; the configured
    // root is used only when the reply had none.
    if (room.fileServer().isEmpty()) {
        room.setFileServer(ModelNeighbours::config(QStringLiteral("fileServer")));
        if (room.fileRootDir().isEmpty())
            room.setFileRootDir(ModelNeighbours::config(QStringLiteral("fileRootDir")));
    } else if (room.fileRootDir().isEmpty()) {
        QString root = room.fileServer();
        // Derives the root from the server address: "files/fserver/run" becomes "files/fserver/".
        // The 12 is the length of the text being replaced, and an address without it serves as the
        // root unchanged.
        const int at = root.indexOf(QLatin1String("/fserver/run"));
        if (at >= 0)
            root.replace(at, 12, QStringLiteral("/fserver/"));
        room.setFileRootDir(root);
    }
}

// Starts the form shared by the room requests: the action under its configured field name, or
// "action" when none is set, then the language and a random value.
platform::Value QvliveModelLocator::webRequestForm(const QString &action) const
{
    platform::Value params = platform::Value::object();
    params.set(actionName().isEmpty() ? QStringLiteral("action") : actionName(), action);
    params.set(QStringLiteral("lang"), currentLang());
    params.set(QStringLiteral("rnd"), platform::http::HttpRequest::randomValue());
    return params;
}

void QvliveModelLocator::enterRoom(const QString &roomID)
{
    platform::Value params = webRequestForm(QStringLiteral("roomInfo"));
    params.set(QStringLiteral("roomID"), roomID);
    params.set(QStringLiteral("userParameter"), userParameter());
    ModelNeighbours::httpLoader(
        httpUrl(), params,
        [this](const QString &data) {
            const WebReply reply(data);
            // A refused request shows the reply's own reason and leaves the current room as it
            // was.
            if (!reply.succeeded()) {
                UIAlert::showAlert(reply.resultInfo(), 0);
                return;
            }
            const pugi::xml_node element = reply.element("room");
            auto room = Room::parseObject(FieldSource(element));
            completeRoomFiles(*room, element);
            room->setWbScale(-1);
            room->setSsScale(-1);
            room->setListenFlag(0);
            room->setListenTime(30);
            // A path starting with "/" has no host of its own, so outside platform "0" the
            // configured room address is put in front.
            if (currentPlatform() != QLatin1String("0") && room->loginImageURL().startsWith(QLatin1Char('/')))
                room->setLoginImageURL(ModelNeighbours::config(QStringLiteral("http_room")) + room->loginImageURL());
            // The room and its password flag are stored before connecting, so that both are
            // already in the model when connectVideo is called.
            setCurrentRoom(room);
            setRoomPwd(childNumber(element, "roomPwd"));
            connectVideo(false, QString());
        },
        [](const platform::http::HttpFault &) {
            UIAlert::showAlert(ModelNeighbours::lang(QStringLiteral("UIInitialize_LoadError")), 0);
        },
        REQUEST_METHOD(), false, this);
}
