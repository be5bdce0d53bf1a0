/*
 * Holds the four type strings for handwriting notifications, each equal to what handlerType()
 * returns for its HandwriteEvent counterpart; a change to one spelling alone would break that
 * match.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class HandwriteHandlerEvent
{
public:
    static inline const QString HANDWRITE_HANDLEREVENT = QStringLiteral("handwriteHandlerEvent");
    static inline const QString PHOTOGRAPH_HANDWRITE_HANDLEREVENT = QStringLiteral("photographHandwriteHandlerEvent");
    static inline const QString SAVE_HANDWRITE_HANDLEREVENT = QStringLiteral("saveHandwriteHandlerEvent");
    static inline const QString ERROR_HANDWRITE_HANDLEREVENT = QStringLiteral("errorHandwriteHandlerEvent");
    HandwriteHandlerEvent() = delete;
};
