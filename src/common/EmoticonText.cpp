/*
 * Splits chat text into text and emoticon runs and writes runs as rich text. split() walks the
 * matches from left to right and hands the text between them, and codes it rejects, to one lambda
 * that joins neighbours. facePath() decides whether a number counts and supplies the file that
 * toHtml() points to.
 */
#include "common/EmoticonText.h"

#include "assets/AssetLocator.h"

#include <QRegularExpression>
#include <QUrl>

QList<EmoticonText::Run> EmoticonText::split(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("\\(:\\|([0-9]+)\\)"));
    QList<Run> runs;
    int from = 0;
    // Joins on to a preceding text run, so "a(:|0)b" comes out as one run and not three.
    auto plain = [&runs](const QString &piece) {
        if (piece.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().face == 0)
            runs.last().text += piece;
        else
            runs.append({piece, 0});
    };
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plain(text.mid(from, match.capturedStart() - from));
        bool ok = false;
        const quint32 number = match.captured(1).toUInt(&ok);
        // toUInt() fails above 4294967295, so a code with a longer number stays text.
        if (ok && !facePath(number).isEmpty())
            runs.append({match.captured(0), number});
        else
            plain(match.captured(0));
        from = int(match.capturedEnd());
    }
    plain(text.mid(from));
    return runs;
}

QString EmoticonText::facePath(quint32 number)
{
    if (number == 0)
        return {};
    return AssetLocator::find(QStringLiteral("images/face/%1").arg(number), {".png", ".svg", ".gif"});
}

QString EmoticonText::toHtml(const QList<Run> &runs, int pictureSize)
{
    QString html;
    for (const Run &run : runs) {
        if (run.face == 0) {
            // Escaping comes first; the other way round the inserted <br> would itself be escaped
            // and shown as text.
            html += run.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            continue;
        }
        html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" style=\"vertical-align: middle\">")
                    .arg(QUrl::fromLocalFile(facePath(run.face)).toString().toHtmlEscaped())
                    .arg(pictureSize);
    }
    return html;
}
