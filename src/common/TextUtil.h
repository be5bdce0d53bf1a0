#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QLabel;
class QWidget;

// Writes one system line in which emoticon codes stand for small pictures, read as a chat line
// reads them (EmoticonText). The text is shown as plain text (escaped); each emoticon takes the
// place of the room model's `textBlank` run in the line's text.
//
// Each chat line uses a fresh writer: write() adds one word-wrapping text field to the
// container below what it wrote before and returns how far down the container it reaches.
class TextUtil
{
public:
    struct Emoticon {
        quint32 number;
        int position;       // where its blank run starts in plainText()
        QString file;
    };

    TextUtil() = default;

    quint32 write(const QString &text, QWidget *container, int indent, const QTextCharFormat &format,
                  const QString &faceDir = QString());
    void clear(QWidget *container);
    quint32 nextX() const { return m_nextX; }
    quint32 nextY() const { return m_nextY; }

    // What the last write() put into its field: the text with the blank runs, and the pictures.
    const QString &plainText() const { return m_plainText; }
    const QList<Emoticon> &emoticons() const { return m_emoticons; }
    QLabel *lastField() const { return m_field; }

private:
    quint32 m_nextX = 0;
    quint32 m_nextY = 0;
    QString m_plainText;
    QList<Emoticon> m_emoticons;
    QLabel *m_field = nullptr;
};
