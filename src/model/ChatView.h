#pragma once

class Message;
class QTextCharFormat;
class QWidget;

// The chat list as the room model sees it: the model writes chat and system lines into it and
// keeps the number of lines bounded.
class ChatView
{
public:
    // Adds a line showing the message in the format, `width` pixels wide.
    virtual void appendMessageLine(const Message &message, const QTextCharFormat &format, int width) = 0;
    // Adds a line the model wrote itself.
    virtual void appendLine(QWidget *line) = 0;
    virtual int lineCount() const = 0;
    virtual QWidget *lineAt(int index) const = 0;
    virtual void removeLineAt(int index) = 0;

protected:
    ~ChatView() = default;
};
