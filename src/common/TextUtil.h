#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QLabel;
class QWidget;

// Writes one chat line in which emoticon codes "(:|n)" stand for small pictures. The pictures
// are the program's own: emoticon n is the bundled image assets/images/face/<n>.svg (or .png).
// A code whose number is 0, missing, or has no bundled picture stays in the text as written.
// The text is shown as plain text (escaped); each emoticon takes the place of the room model's
// `textBlank` run in the line's text.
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

    // The number an emoticon code carries, read like a script's integer prefix (white space,
    // sign, decimal or 0x digits; trailing characters ignored) and taken as unsigned 32-bit;
    // 0 when there is none.
    static quint32 parseNumber(const QString &code);
    // The bundled picture of emoticon n, or empty when there is none.
    static QString facePath(quint32 number);

private:
    quint32 m_nextX = 0;
    quint32 m_nextY = 0;
    QString m_plainText;
    QList<Emoticon> m_emoticons;
    QLabel *m_field = nullptr;
};
