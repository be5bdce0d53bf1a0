/*
 * Scrolls a label across a clipping widget, driven by the shared task tick. The first resize of
 * the moving area calls init(), which places the text and joins the task list; from then on
 * executeTask() counts ticks and moves the label. Changes of font or text resize the label but
 * leave its position alone.
 */
#include "view/room/UINoteMarquee.h"

#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"

#include <QEvent>
#include <QLabel>

#include <cmath>
#include <QVBoxLayout>

UINoteMarquee::UINoteMarquee(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("noteMarquee"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_cs = new QWidget(this);
    m_cs->setObjectName(QStringLiteral("cs"));
    column->addWidget(m_cs);
    m_tiNote = new QLabel(m_cs);
    m_tiNote->setObjectName(QStringLiteral("tiNote"));
    m_tiNote->setTextFormat(Qt::PlainText);
    StyleClass::set(m_tiNote, QStringLiteral("whiteText"));
    m_tiNote->move(0, 5);
    m_tiNote->setFixedHeight(22);
    ViewBinding::onModel(this, {QStringLiteral("currentFontSize")}, [this] { applyFont(); });
    // The moving area hears of its size first when the notice is laid out and shown; only then
    // is its right edge where the text has to enter.
    m_cs->installEventFilter(this);
}

bool UINoteMarquee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cs && event->type() == QEvent::Resize && !m_initFlag)
        init();
    return QFrame::eventFilter(watched, event);
}

void UINoteMarquee::applyFont()
{
    QFont font = m_tiNote->font();
    const double size = QvliveModelLocator::getInstance()->currentFontSize();
    // A size that is not finite or not above 0 falls back to 16 pixels.
    font.setPixelSize(std::isfinite(size) && size > 0 ? int(size) : 16);
    m_tiNote->setFont(font);
    m_tiNote->adjustSize();
    m_tiNote->setFixedHeight(22);
}

void UINoteMarquee::setMarqueeText(const QString &text)
{
    // A new text goes on from where the old one stood.
    m_marqueeText = text;
    m_tiNote->setText(text);
    m_tiNote->adjustSize();
    m_tiNote->setFixedHeight(22);
}

void UINoteMarquee::init()
{
    if (m_initFlag)
        return;
    m_tiNote->move(m_cs->width(), m_tiNote->y());
    QvliveModelLocator::getInstance()->taskArray()->append(this);
    m_initFlag = true;
}

void UINoteMarquee::executeTask()
{
    if (!m_initFlag)
        return;
    ++m_cntExcuteTime;
    // With a tick of 100 ms, four ticks make 400 and return; the fifth makes 500, moves the text
    // and starts the count again.
    if (QvliveModelLocator::getInstance()->publicTaskDelay() * m_cntExcuteTime < m_delay)
        return;
    m_cntExcuteTime = 0;
    int x = m_tiNote->x() - kStep;
    // A text 300 wide at x = -300 has its right end at 0 and stays; the next step, to -320, puts
    // it at -20 and sends the text back to the right edge.
    if (x + m_tiNote->width() < 0)
        x = m_cs->width();
    m_tiNote->move(x, m_tiNote->y());
}
