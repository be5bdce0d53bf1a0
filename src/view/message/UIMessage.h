#pragma once

#include "model/ChatView.h"

#include <QWidget>

#include <QFrame>
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class Message;
class UIButton;

// The chat panel: a title bar with the chat caption and the user-list caption with the number
// of participants, the list of chat lines (`msgBox`, oldest first) that the room model fills,
// and the input bar that sends a line to everybody. It registers itself as the model's
// `uiMessage`. Its height is `messageHeight`: 30 for the title bar, 50 for the input bar and
// the rest for the list. The user list lies over the list's right half: the lines keep clear of
// its show arrow, and while it is open they wrap in the half it leaves free.
class UIMessage : public QWidget, public ChatView
{
    Q_OBJECT
public:
    explicit UIMessage(QWidget *parent = nullptr);

    double messageHeight() const { return m_messageHeight; }
    void setMessageHeight(double height);

    // The lines in order, oldest first.
    int lineCount() const override;
    QWidget *lineAt(int index) const override;
    // Adds a line at the end and brings the end of the list into view.
    void appendLine(QWidget *line) override;
    void removeLineAt(int index) override;
    // Adds a chat line showing the message.
    void appendMessageLine(const Message &message, const QTextCharFormat &format, int width) override;
    // Removes every line and starts the model's line count again from 0.
    void clearChatContent();

    // Sends the input's text to everybody and shows the own line at once. Refused silently
    // (the text stays) when the text is empty, or, unless the user is the presenter, while chat
    // is banned for the room or for the user.
    void sendMessage();
    // The record a send would carry now.
    Message getMessage() const;
    // "m", the time and the integer part of random × 10000.
    static QString messageRnd(const QString &time, double random);
    // Where the random part of `messageRnd` comes from (tests replace it).
    static void setRandomSource(double (*source)());

    // The presenter's synchronised layouts: sent only with synchronisation on.
    void setDefaultLayout();
    void setFullLayout();
    // Gives the input the keyboard focus (a picked emoticon).
    void insertFace(const QString &faceCode);
    // A vertical swipe: up (-1) folds the right-hand panel's video box away, down (1) brings
    // it back; nothing on the video wall or without the panel.
    void onSwipe(int offsetY);

    QWidget *msgBox() const { return m_msgBox; }
    QScrollArea *msgScroller() const { return m_msgScroller; }
    // The band above the lines where the user list's show arrow lies.
    QWidget *arrowBand() const { return m_arrowBand; }
    QWidget *headBar() const { return m_headBar; }
    QWidget *chatContentBox() const { return m_chatContentBox; }
    QWidget *toolBox() const { return m_toolBox; }
    QLineEdit *content() const { return m_content; }
    UIButton *btnSend() const { return m_btnSend; }
    QLabel *lblMsg() const { return m_lblMsg; }
    QLabel *lblUserList() const { return m_lblUserList; }
    QLabel *lblUserNumber() const { return m_lblUserNumber; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHeadBar();
    void buildBody();
    void bindModel();
    void refreshTexts();
    void refreshUserNumber();
    void refreshInputFont();
    void layoutBody();
    // The room the user list leaves the lines: under its arrow, and left of it while open.
    void fitLinesToUserList();
    void fitLine(QWidget *line);

    double m_messageHeight = 0;
    QFrame *m_headBar = nullptr;
    QLabel *m_lblMsg = nullptr;
    QLabel *m_lblUserList = nullptr;
    QLabel *m_lblUserNumber = nullptr;
    QWidget *m_bodyBox = nullptr;
    QWidget *m_chatContentBox = nullptr;
    QScrollArea *m_msgScroller = nullptr;
    QWidget *m_msgBox = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QVBoxLayout *m_scrollerLayout = nullptr;
    QWidget *m_arrowBand = nullptr;
    // The width the open user list takes from every line (0 while it is closed).
    int m_lineInset = 0;
    QWidget *m_toolBox = nullptr;
    QLineEdit *m_content = nullptr;
    UIButton *m_btnSend = nullptr;
};
