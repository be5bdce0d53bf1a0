/*
 * Models screen capture traffic as one class with four types, for the capture, the photograph, the
 * save and the error. User, sizes, file and error text share one field table, so the type string,
 * not the class, tells the steps apart.
 */
#pragma once

#include "event/ActionEvent.h"

// Screen capture requests and results.
#define SCREEN_CAP_EVENT_FIELDS(F) \
    F(Object, user) \
    F(Number, openScreenCap) \
    F(Number, screenWidth) \
    F(Number, screenHeight) \
    F(String, sendUserID) \
    F(String, acceptUserID) \
    F(Object, shareFile) \
    F(String, error)

class ScreenCapEvent : public ActionEvent
{
public:
    static inline const QString SCREENCAP_EVENT = QStringLiteral("screenCapEvent");
    static inline const QString PHOTOGRAPH_SCREENCAP_EVENT = QStringLiteral("photographScreenCapEvent");
    static inline const QString SAVE_SCREENCAP_EVENT = QStringLiteral("saveScreenCapEvent");
    static inline const QString ERROR_SCREENCAP_EVENT = QStringLiteral("errorScreenCapEvent");

    CLASSROOM_ACTION_EVENT(ScreenCapEvent, SCREEN_CAP_EVENT_FIELDS)
};
