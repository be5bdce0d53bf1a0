#pragma once

#include <QString>

class QvliveModelLocator;

// Who may draw on the whiteboards, turn their pages and clear them: the presenter ("isServer")
// and the participant who holds the microphone.
class WhiteBoardRights
{
public:
    static inline const QString PRESENTER_TYPE = QStringLiteral("isServer");

    // The local user.
    static bool hasDrawingRights(const QvliveModelLocator *model);
    // A participant of the room by id (strokes, clears and pages from anyone else are ignored).
    static bool isDrawer(const QvliveModelLocator *model, const QString &userId);
};
