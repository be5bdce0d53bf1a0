#pragma once

#include <QList>
#include <QString>

// Chat texts carry emoticons as codes "(:|n)"; emoticon n is the bundled picture
// assets/images/face/<n>.svg (or .png). Chat lines and system lines both read codes here, so a
// text shows the same pictures wherever it appears.
class EmoticonText
{
public:
    // A piece of text, or one emoticon (`face` set, `text` the code as typed).
    struct Run {
        QString text;
        quint32 face = 0;
    };

    // The text split into runs: only a complete "(:|" digits ")" whose non-zero number has a
    // bundled picture becomes an emoticon; everything else, unclosed or unknown codes included,
    // stays text as typed. Neighbouring text pieces are one run.
    static QList<Run> split(const QString &text);
    // The bundled picture of emoticon n, or empty when there is none.
    static QString facePath(quint32 number);
    // The runs as rich text: text escaped with its line breaks kept, each emoticon a picture of
    // the given size sitting on the middle of the line.
    static QString toHtml(const QList<Run> &runs, int pictureSize);
};
