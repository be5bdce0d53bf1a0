#pragma once

#include <QFrame>

class QLabel;

// The room's notice that its connection is lost and being made again: a pale amber strip with
// the "no network" sign, over the top of the room's middle band, from the drop of the room
// connection until its return (the model's `roomConnectionLost`, while the client may still
// come back). It takes no input, so every control beneath stays in reach.
class UIConnectionNotice : public QFrame
{
    Q_OBJECT
public:
    explicit UIConnectionNotice(QWidget *parent = nullptr);

    QLabel *noticeText() const { return m_text; }

private:
    QLabel *m_text;
};
