/*
 * Wraps one shared-file object in an event whose type string says what happens to it, from upload
 * to removal as the current file. The object is the only field added here, so details of the file
 * have to travel inside it.
 */
#pragma once

#include "event/ActionEvent.h"

// A shared file added, changed, shown or taken down.
#define SHARE_FILE_EVENT_FIELDS(F) \
    F(Object, shareFile)

class ShareFileEvent : public ActionEvent
{
public:
    // Unlike the other seven types, this one has no counterpart in ShareFileHandlerEvent.
    static inline const QString SHARE_FILE_UPLOAD_EVENT = QStringLiteral("uploadShareFileEvent");
    static inline const QString SHARE_FILE_ADD_EVENT = QStringLiteral("addShareFileEvent");
    static inline const QString SHARE_FILE_REMOVE_EVENT = QStringLiteral("removeShareFileEvent");
    static inline const QString SHARE_FILE_PRIVATE_EVENT = QStringLiteral("privateShareFileEvent");
    static inline const QString SHARE_FILE_PUBLIC_EVENT = QStringLiteral("publicShareFileEvent");
    static inline const QString SHARE_FILE_EDIT_EVENT = QStringLiteral("editShareFileEvent");
    static inline const QString SHARE_FILE_ADD_CURRENT_EVENT = QStringLiteral("addCurrentShareFileEvent");
    static inline const QString SHARE_FILE_REMOVE_CURRENT_EVENT = QStringLiteral("removeCurrentShareFileEvent");

    CLASSROOM_ACTION_EVENT(ShareFileEvent, SHARE_FILE_EVENT_FIELDS)
};
