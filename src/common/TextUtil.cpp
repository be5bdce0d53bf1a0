#include "common/TextUtil.h"

#include "assets/AssetLocator.h"
#include "common/RoomFacts.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QWidget>

#include <cmath>

quint32 TextUtil::parseNumber(const QString &code)
{
    int i = 0;
    const int n = code.size();
    while (i < n && code.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (code.at(i) == QLatin1Char('-') || code.at(i) == QLatin1Char('+')))
        negative = code.at(i++) == QLatin1Char('-');
    int base = 10;
    if (i + 1 < n && code.at(i) == QLatin1Char('0') && (code.at(i + 1) == QLatin1Char('x') || code.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    double value = 0;
    bool any = false;
    for (; i < n; ++i) {
        const char16_t c = code.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        value = value * base + digit;
        any = true;
    }
    if (!any || !std::isfinite(value))
        return 0;
    // To a 32-bit integer the way a script does it (modulo 2^32), then read as unsigned.
    const double wrapped = std::fmod(value, 4294967296.0);
    quint32 result = quint32(wrapped);
    if (negative)
        result = quint32(0) - result;
    return result;
}

QString TextUtil::facePath(quint32 number)
{
    if (number == 0)
        return {};
    return AssetLocator::find(QStringLiteral("images/face/%1").arg(number), {".png", ".svg", ".gif"});
}

quint32 TextUtil::write(const QString &text, QWidget *container, int indent, const QTextCharFormat &format,
                        const QString &)
{
    const RoomFacts &room = RoomFacts::current();
    const QString blank = room.textBlank();
    const int leading = room.textLeading();
    const int pictureSize = QFontMetrics(format.font()).height();

    m_plainText.clear();
    m_emoticons.clear();
    QString html;
    QString rest = text;
    bool found = false;
    for (;;) {
        const int a = rest.indexOf(QLatin1String("(:|"));
        const int b = rest.indexOf(QLatin1Char(')'));
        if (a < 0 || b < 0)
            break;
        const int from = qMin(a + 3, b), to = qMax(a + 3, b);
        const quint32 number = parseNumber(rest.mid(from, to - from));
        const QString file = facePath(number);
        if (!file.isEmpty()) {
            const QString before = rest.left(a);
            m_plainText += before;
            html += before.toHtmlEscaped();
            m_emoticons.append({number, int(m_plainText.size()), file});
            m_plainText += blank;
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" style=\"vertical-align: middle\">")
                        .arg(QUrl::fromLocalFile(file).toString().toHtmlEscaped())
                        .arg(pictureSize);
        } else {
            // Not an emoticon we have: the group up to and including ")" stays as written.
            const QString group = rest.left(b + 1);
            m_plainText += group;
            html += group.toHtmlEscaped();
        }
        rest = rest.mid(b + 1);
        found = true;
    }
    m_plainText += rest;
    html += rest.toHtmlEscaped();

    auto *field = new QLabel(container);
    field->setTextFormat(Qt::RichText);
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    field->setFont(format.font());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        field->setStyleSheet(QStringLiteral("color: %1;").arg(format.foreground().color().name()));
    field->setText(QStringLiteral("<p style=\"margin:0; text-indent:%1px; line-height:%2%;\">%3</p>")
                       .arg(indent)
                       .arg(100 + (pictureSize > 0 ? leading * 100 / pictureSize : 0))
                       .arg(html.replace(QLatin1Char('\n'), QLatin1String("<br>"))));
    const int width = container ? container->width() : 0;
    field->setFixedWidth(width > 0 ? width : field->sizeHint().width());
    const int height = field->heightForWidth(field->width());
    field->setFixedHeight(height > 0 ? height : field->sizeHint().height());
    field->move(int(m_nextX), int(m_nextY));
    field->show();
    m_field = field;
    m_nextY = quint32(m_nextY + field->height() + (found ? 4 : 0));
    return m_nextY;
}

void TextUtil::clear(QWidget *container)
{
    if (container) {
        const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children)
            delete child;
    }
    m_field = nullptr;
    m_nextY = 4;
}
