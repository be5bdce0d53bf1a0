/*
 * Text settings arrive as styles, are converted and pass through the property setters, which touch
 * the label only when assign returns true. The constructor therefore styles the label once itself,
 * from the starting values. The slider calls initializationComplete once, after attaching the
 * skin, to read the three styles together; later changes come singly through styleChanged.
 */
#include "skins/QVHSliderSkin.h"

#include "skins/QVHSliderSkinInnerClass0.h"
#include "skins/QVHSliderThumbSkin.h"
#include "skins/QVHSliderTrackHighLightSkin.h"
#include "skins/QVHSliderTrackSkin.h"
#include "skins/SkinButton.h"
#include "skins/StyleValue.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

QVHSliderSkin::QVHSliderSkin(QWidget *parent)
    : SliderSkinBase(parent), m_txtGroup(new SkinWidget(this)), m_txtLabel(new QLabel(m_txtGroup))
{
    setMinimumHeight(11);
    createParts<QVHSliderTrackSkin, QVHSliderTrackHighLightSkin, QVHSliderThumbSkin>(Qt::Horizontal);
    m_txtGroup->setObjectName(QStringLiteral("txtGroup"));
    // The group covers the whole skin, so without this it would keep presses from reaching the
    // track below it.
    m_txtGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs the thumb, so it comes after createParts. The group was made before the parts; this
    // puts it directly below the thumb, above the track and the highlight.
    m_txtGroup->stackUnder(thumb());
    auto *row = new QHBoxLayout(m_txtGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_txtLabel, 0, Qt::AlignCenter);
    m_txtLabel->setObjectName(QStringLiteral("txtLabel"));
    m_txtLabel->setTextFormat(Qt::PlainText);
    applyLabelStyle();
}

void QVHSliderSkin::setTxt(const QString &value)
{
    if (assign(m_txt, value, "txt")) {
        m_txtLabel->setText(m_txt);
        // Places the label for its new text at once instead of at the next layout request.
        m_txtGroup->layout()->activate();
    }
}

void QVHSliderSkin::setTxtFontSize(int value)
{
    if (assign(m_txtFontSize, value, "txtFontSize"))
        applyLabelStyle();
}

void QVHSliderSkin::setTxtColor(uint value)
{
    if (assign(m_txtColor, value, "txtColor"))
        applyLabelStyle();
}

void QVHSliderSkin::applyLabelStyle()
{
    // The label's own sheet: the application's label type size must not override the slider's.
    m_txtLabel->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; background: transparent;")
                                  .arg(std::max(m_txtFontSize, 1))
                                  .arg(QColor(QRgb(m_txtColor & 0xFFFFFF)).name()));
    // Applies the sheet's font now, so that the layout pass that follows measures the text at its
    // new size.
    m_txtLabel->ensurePolished();
    m_txtGroup->layout()->activate();
}

QVHSliderSkinInnerClass0 *QVHSliderSkin::createDataTip()
{
    auto *tip = new QVHSliderSkinInnerClass0;
    tip->setOuterDocument(this);
    return tip;
}

void QVHSliderSkin::styleChanged(const QString &name)
{
    if (name == QLatin1String("txtFontSize"))
        setTxtFontSize(StyleValue::toInt(getStyle(name)));
    else if (name == QLatin1String("txtColor"))
        setTxtColor(StyleValue::toUint(getStyle(name)));
    else if (name == QLatin1String("txt"))
        setTxt(StyleValue::toText(getStyle(name)));
}

void QVHSliderSkin::initializationComplete()
{
    // An unset "txtFontSize" keeps the 12 the skin starts with: 0 would make the text invisible.
    const QVariant size = getStyle(QStringLiteral("txtFontSize"));
    if (size.isValid())
        setTxtFontSize(StyleValue::toInt(size));
    setTxtColor(StyleValue::toUint(getStyle(QStringLiteral("txtColor"))));
    setTxt(StyleValue::toText(getStyle(QStringLiteral("txt"))));
}

void QVHSliderSkin::resizeEvent(QResizeEvent *event)
{
    // No layout manages the group, so it is fitted to the skin here, which keeps the text centred.
    m_txtGroup->setGeometry(rect());
    SliderSkinBase::resizeEvent(event);
}
