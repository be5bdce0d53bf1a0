#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class UIButton;

// The room's top bar: the greeting (welcome text, role title, the participant's name in
// brackets, closing text), a "chat" label in debug mode that drops the chat connection, and the
// room's name, which a room administrator may rename on the browser and desktop platforms.
class UITop : public QWidget
{
    Q_OBJECT
public:
    explicit UITop(QWidget *parent = nullptr);

    // Whether the current participant may rename the room here.
    static bool canEditRoomName();
    void editRoomName();
    void disconnectChat();

    QLineEdit *tiRoomName() const { return m_tiRoomName; }
    QLabel *lblTitle() const { return m_lblTitle; }
    QLabel *lblName() const { return m_lblName; }
    UIButton *btnSaveRoomName() const { return m_btnSaveRoomName; }
    QWidget *roomNameBox() const { return m_roomNameBox; }
    QWidget *debugBox() const { return m_debugBox; }
    QLabel *welcomeText() const { return m_text1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_text1;
    QLabel *m_lblTitle;
    QLabel *m_lblName;
    QLabel *m_text4;
    QWidget *m_debugBox;
    QLabel *m_debugLabel;
    QWidget *m_roomNameBox;
    QLineEdit *m_tiRoomName;
    UIButton *m_btnSaveRoomName;
};
