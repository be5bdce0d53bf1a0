#pragma once

#include "vo/Message.h"

#include <QTextCharFormat>
#include <QWidget>

class QLabel;

// One chat line: sender, receiver and text of one message, drawn in the reader's text format.
// The room logic sets its fields before it adds the line; the line lays itself out when it is
// added. Everything it shows is plain text.
class UIMessageItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIMessageItem(QWidget *parent = nullptr);

    double approvalFlag() const { return m_approvalFlag; }
    void setApprovalFlag(double flag) { m_approvalFlag = flag; }
    const Message &message() const { return m_message; }
    void setMessage(const Message &message) { m_message = message; }
    const QTextCharFormat &format() const { return m_format; }
    void setFormat(const QTextCharFormat &format) { m_format = format; }
    double messageWidth() const { return m_messageWidth; }
    void setMessageWidth(double width) { m_messageWidth = width; }

    // Lays the line out from its fields; the chat list calls it when it adds the line.
    void initialize();

    // The line as it reads: sender, receiver and text (and the time).
    QString lineText() const;
    QLabel *textLabel() const { return m_text; }

private:
    double m_approvalFlag = 1;
    Message m_message;
    QTextCharFormat m_format;
    double m_messageWidth = 0;
    QLabel *m_text;
};
