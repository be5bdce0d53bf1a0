#include "view/message/UIMessageItem.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

UIMessageItem::UIMessageItem(QWidget *parent) : QWidget(parent), m_text(new QLabel(this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
}

QString UIMessageItem::lineText() const
{
    const QString time = m_message.time.isEmpty() ? QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))
                                                  : m_message.time;
    QString line = m_message.sendUserName;
    if (!m_message.acceptUserName.isEmpty())
        line += QStringLiteral(" > ") + m_message.acceptUserName;
    return line + QStringLiteral(": ") + m_message.content + QStringLiteral(" (") + time + QLatin1Char(')');
}

void UIMessageItem::initialize()
{
    QFont font = m_text->font();
    if (m_format.hasProperty(QTextFormat::FontFamilies))
        font.setFamilies(m_format.fontFamilies().toStringList());
    if (m_format.hasProperty(QTextFormat::FontPointSize) && m_format.fontPointSize() > 0)
        font.setPointSizeF(m_format.fontPointSize());
    font.setBold(m_format.fontWeight() >= QFont::Bold);
    font.setItalic(m_format.fontItalic());
    font.setUnderline(m_format.fontUnderline());
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, m_format.foreground().color());
    m_text->setPalette(palette);
    m_text->setText(lineText());
    if (m_messageWidth > 0)
        m_text->setFixedWidth(int(m_messageWidth));
    setFixedHeight(m_text->heightForWidth(m_text->width()) > 0 ? m_text->heightForWidth(m_text->width())
                                                                : m_text->sizeHint().height());
}
