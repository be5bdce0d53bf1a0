#pragma once

#include <QString>
#include <QStringList>

// What the shared widgets read of the room they are shown in: the platform, the room's size,
// the tips shown while connecting and the layout of written text. The room model sits above
// the shared widgets, so it installs its own facts here when it is made; until then the
// widgets see the room's starting values, which are the answers of this base class.
class RoomFacts
{
public:
    virtual ~RoomFacts() = default;

    // "1" on the desktop client, "0" in a hosting page.
    virtual QString currentPlatform() const { return QStringLiteral("0"); }
    virtual double roomWidth() const { return 0; }
    virtual double roomHeight() const { return 0; }
    // The width of the login frame: a room still that wide is the login window.
    virtual int loginWidth() const { return 650; }
    // While true, the tips rotation ends with the video-port hint after a while.
    virtual bool checkPortFlag() const { return true; }
    virtual QStringList tipsList() const { return {}; }
    // The indent put before a written paragraph, and the spacing between lines in pixels.
    virtual QString textBlank() const { return QStringLiteral("      "); }
    virtual int textLeading() const { return 4; }

    // Not owned; null puts the starting values back.
    static void install(const RoomFacts *facts);
    static const RoomFacts &current();
};
