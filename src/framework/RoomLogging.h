#pragma once

#include <QLoggingCategory>

// Logging categories for following the room's records through a client, all quiet unless the
// Qt logging rules turn them on (QT_LOGGING_RULES="classroom.*.debug=true"):
// "classroom.events": the server's notifications as they come in and the actions sent to it;
// "classroom.video": what a participant's view does with her record (her camera's switch, a
// start of her stream) and whom the room's views show;
// "classroom.boards": each whiteboard's life, its shared object's contents as they come, and
// the drawing it takes or clears.
Q_DECLARE_LOGGING_CATEGORY(lcRoomEvents)
Q_DECLARE_LOGGING_CATEGORY(lcRoomVideo)
Q_DECLARE_LOGGING_CATEGORY(lcRoomBoards)
