#pragma once

#include <QString>

class QvliveModelLocator;

// Who may draw on the whiteboards, turn their pages and clear them: the presenter ("isServer")
// and the participant who holds the microphone, unless his management rights are withdrawn.
class WhiteBoardRights
{
public:
    static inline const QString PRESENTER_TYPE = QStringLiteral("isServer");

    // The local user.
    static bool hasDrawingRights(const QvliveModelLocator *model);
    // The local user may publish the page a board shows: a drawer, or an assistant with
    // management rights, who may open shared files on the board.
    static bool mayPublishPages(const QvliveModelLocator *model);
    // A participant of the room by id (strokes, clears and pages from anyone else are ignored).
    static bool isDrawer(const QvliveModelLocator *model, const QString &userId);
};
