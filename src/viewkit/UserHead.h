#pragma once

#include "platform/value/Value.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class User;

// The head of a participant row: the participant's picture with the wrench of an assistant who
// manages the room over it, and the participant's role as its tip. Web pictures load within a
// size and a time limit; an empty, non-web or failed address shows the default picture of the
// role and sex. The rows place the picture and the badge themselves.
class UserHead : public QWidget
{
    Q_OBJECT
public:
    UserHead(QRect picture, QRect badge, QWidget *parent = nullptr);
    // The head of a row of a video picker or of the polling window: 20 pixels wide and as high
    // as the row, with a square picture (a picture as high as the row would be drawn stretched).
    static UserHead *forRow(int rowHeight, QWidget *parent);

    // Shows `user`; a picture already shown for the same address is kept.
    void setUser(const User &user);

    QLabel *headPicture() const { return m_headPicture; }
    QLabel *adminBadge() const { return m_adminBadge; }
    // The registry name of the picture shown (a default picture), empty for a loaded one.
    QString headPictureName() const { return m_headName; }

    static constexpr int kHeadTimeoutMs = 10'000;
    static constexpr qint64 kHeadMaxBytes = 1024 * 1024;

private:
    void loadHead(const User &user);
    void showDefaultHead();

    QLabel *m_headPicture;
    QLabel *m_adminBadge;
    QString m_headSource;
    QString m_headName;
    platform::Value m_record;
};
