#pragma once

#include "vo/Message.h"

#include <QList>
#include <QRgb>
#include <QTextCharFormat>
#include <QWidget>

class QLabel;

// One chat line: a header of up to four words (who speaks, the kind of address, to whom, and
// "says:"), then the message text with its emoticons and its time, wrapped to the line width
// and starting on the header's own first line. The room model sets the fields before it adds
// the line. Every outside text (names, content) is shown literally; a click on another
// participant's name picks that participant as a chat receiver.
class UIMessageItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessageItem(QWidget *parent = nullptr);

    double approvalFlag() const { return m_approvalFlag; }
    void setApprovalFlag(double flag) { m_approvalFlag = flag; }
    const Message &message() const { return m_message; }
    void setMessage(const Message &message);
    const QTextCharFormat &format() const { return m_format; }
    void setFormat(const QTextCharFormat &format) { m_format = format; }
    double messageWidth() const { return m_messageWidth; }
    void setMessageWidth(double width) { m_messageWidth = width; }

    // Lays the message text out once; the chat list calls it when it adds the line. The header
    // follows the language, the font size and the user from then on.
    void initialize();
    // Lays the laid-out line out again at another width (the chat's room for its lines changed).
    void setLineWidth(int width);

    // The header words as the line shows them.
    struct Header {
        QString send;
        QRgb sendColor = 0;
        bool sendLink = false;      // underlined and clickable
        bool showTo = false;        // the "to" word and the receiver word are shown
        QString to;
        QString accept;
        QRgb acceptColor = 0;
        bool acceptLink = false;
        QString say;
    };
    Header header() const;

    // The line as it reads, in plain text.
    QString lineText() const;
    // Whether the line's text, laid out as its label lays it out (word by word), stays inside
    // the line's width.
    bool textFits() const;
    QLabel *textLabel() const { return m_text; }
    // The words' click handlers.
    void clickSend();
    void clickAccept();
    // Picks the participant with that id as a chat receiver (never the user).
    void clickHandler(const QString &userID);

private:
    void render();
    bool isOwn(const QString &id) const;

    double m_approvalFlag = 0;
    Message m_message;
    QTextCharFormat m_format;
    double m_messageWidth = 0;
    QString m_time;
    bool m_initialised = false;
    QLabel *m_text;
};
