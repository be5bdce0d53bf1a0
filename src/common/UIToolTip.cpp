#include "common/UIToolTip.h"

#include "skins/StyleClass.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

UIToolTip::UIToolTip(QWidget *parent) : QFrame(parent)
{
    setMinimumHeight(24);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    m_box = new QFrame(this);
    m_box->setAttribute(Qt::WA_StyledBackground);
    StyleClass::set(m_box, QStringLiteral("bgGradient tipBox"));
    auto *inner = new QVBoxLayout(m_box);
    inner->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_box);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: #016597; background: transparent; border: none;"));
    inner->addWidget(m_label, 0, Qt::AlignVCenter);
    outer->addWidget(m_box);
    relayout();
}

void UIToolTip::setText(const QString &text)
{
    m_text = text;
    relayout();
}

void UIToolTip::setMw(double maxWidth)
{
    m_mw = maxWidth;
    relayout();
}

int UIToolTip::maxTextWidth() const
{
    return m_mw > 0 ? int(m_mw) : 500;
}

void UIToolTip::relayout()
{
    m_label->setText(m_text);
    const int natural = m_label->fontMetrics().horizontalAdvance(m_text);
    m_label->setFixedWidth(qMax(0, qMin(natural, maxTextWidth())));
    m_label->setFixedHeight(m_label->heightForWidth(m_label->width()) > 0 ? m_label->heightForWidth(m_label->width())
                                                                          : m_label->sizeHint().height());
    // Hidden widgets keep their cached size hints: refresh them up the chain.
    m_box->layout()->invalidate();
    m_box->updateGeometry();
    layout()->invalidate();
    adjustSize();
}

namespace {
class ToolTipFilter : public QObject
{
public:
    ToolTipFilter(QWidget *target, double maxWidth, std::function<QString()> textOf)
        : QObject(target), m_maxWidth(maxWidth), m_textOf(std::move(textOf))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *target = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::ToolTip && target) {
            const QString text = m_textOf ? m_textOf() : target->toolTip();
            if (m_textOf && text.isEmpty())
                return false;
            if (!m_tip) {
                m_tip = new UIToolTip;
                m_tip->setWindowFlags(Qt::ToolTip);
                m_tip->setAttribute(Qt::WA_DeleteOnClose);
            }
            m_tip->setMw(m_maxWidth);
            m_tip->setText(text);
            m_tip->move(static_cast<QHelpEvent *>(event)->globalPos() + QPoint(12, 16));
            m_tip->show();
            return true;
        }
        if ((event->type() == QEvent::Leave || event->type() == QEvent::Hide) && m_tip)
            m_tip->close();
        return false;
    }

private:
    double m_maxWidth;
    std::function<QString()> m_textOf;
    QPointer<UIToolTip> m_tip;
};
} // namespace

void UIToolTip::attach(QWidget *target, double maxWidth)
{
    if (target)
        target->installEventFilter(new ToolTipFilter(target, maxWidth, {}));
}

void UIToolTip::attach(QWidget *target, double maxWidth, std::function<QString()> textOf)
{
    if (target)
        target->installEventFilter(new ToolTipFilter(target, maxWidth, std::move(textOf)));
}
