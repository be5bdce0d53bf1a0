/*
 * Defines the three logging categories; QtWarningMsg leaves their debug and info messages off by
 * default.
 */
#include "framework/RoomLogging.h"

Q_LOGGING_CATEGORY(lcRoomEvents, "classroom.events", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRoomVideo, "classroom.video", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRoomBoards, "classroom.boards", QtWarningMsg)
