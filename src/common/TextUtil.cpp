#include "common/TextUtil.h"

#include "common/EmoticonText.h"
#include "common/RoomFacts.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

quint32 TextUtil::write(const QString &text, QWidget *container, int indent, const QTextCharFormat &format,
                        const QString &)
{
    const RoomFacts &room = RoomFacts::current();
    const QString blank = room.textBlank();
    const int leading = room.textLeading();
    const int pictureSize = QFontMetrics(format.font()).height();

    m_plainText.clear();
    m_emoticons.clear();
    const QList<EmoticonText::Run> runs = EmoticonText::split(text);
    for (const EmoticonText::Run &run : runs) {
        if (run.face == 0) {
            m_plainText += run.text;
            continue;
        }
        m_emoticons.append({run.face, int(m_plainText.size()), EmoticonText::facePath(run.face)});
        m_plainText += blank;
    }
    // A line with pictures keeps a little room below them.
    const bool found = !m_emoticons.isEmpty();

    auto *field = new QLabel(container);
    field->setTextFormat(Qt::RichText);
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::NoTextInteraction);
    field->setFont(format.font());
    // The line's own colour and size go into its own style sheet: the application's style sheet
    // gives every label its size when the label is polished, which would paint the text in
    // another size than the one asked for and than the one its height is measured in below.
    QStringList style;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style << QStringLiteral("color: %1;").arg(format.foreground().color().name());
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        style << QStringLiteral("font-size: %1px;").arg(int(format.fontPointSize()));
    if (!style.isEmpty())
        field->setStyleSheet(style.join(QLatin1Char(' ')));
    field->ensurePolished();
    field->setText(QStringLiteral("<p style=\"margin:0; text-indent:%1px; line-height:%2%;\">%3</p>")
                       .arg(indent)
                       .arg(100 + (pictureSize > 0 ? leading * 100 / pictureSize : 0))
                       .arg(EmoticonText::toHtml(runs, pictureSize)));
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
