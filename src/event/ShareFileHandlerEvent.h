/*
 * Lists the strings under which shared-file notifications reach listeners, seven against the eight
 * request types because upload has none.
 */
#pragma once

#include <QString>

// Notification types: server notifications arrive as BaseRed5Event under these types.
class ShareFileHandlerEvent
{
public:
    static inline const QString SHARE_FILE_ADD_HANDLEREVENT = QStringLiteral("addShareFileHandlerEvent");
    static inline const QString SHARE_FILE_REMOVE_HANDLEREVENT = QStringLiteral("removeShareFileHandlerEvent");
    static inline const QString SHARE_FILE_PRIVATE_HANDLEREVENT = QStringLiteral("privateShareFileHandlerEvent");
    static inline const QString SHARE_FILE_PUBLIC_HANDLEREVENT = QStringLiteral("publicShareFileHandlerEvent");
    static inline const QString SHARE_FILE_EDIT_HANDLEREVENT = QStringLiteral("editShareFileHandlerEvent");
    // The current-file pair is separate from add and remove: addCurrentShareFileHandlerEvent and
    // addShareFileHandlerEvent are different strings, so a listener must register for both to hear
    // both.
    static inline const QString SHARE_FILE_ADD_CURRENT_HANDLEREVENT = QStringLiteral("addCurrentShareFileHandlerEvent");
    static inline const QString SHARE_FILE_REMOVE_CURRENT_HANDLEREVENT = QStringLiteral("removeCurrentShareFileHandlerEvent");
    ShareFileHandlerEvent() = delete;
};
