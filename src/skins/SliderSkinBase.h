#pragma once

#include "skins/SkinButton.h"
#include "skins/SkinWidget.h"

#include <QStringList>

class QGraphicsOpacityEffect;
class QVHSliderSkinInnerClass0;

// What the two slider skins share: the part buttons `track`, `trackHighLight` and `thumb`
// (painted in that order, each drawn by its part skin), the value-tip factory `dataTip`, the
// states "normal" and "disabled" (the whole skin at half opacity) and the layout of the parts
// by their constraints. The track and the highlight fill the skin; the thumb spans the skin
// across the track and takes its part skin's length along it, its position along the track
// being the slider's business. Styles the skin does not hold come from its slider.
class SliderSkinBase : public SkinWidget
{
    Q_OBJECT
public:
    QWidget *hostComponent() const { return m_host; }
    void setHostComponent(QWidget *host);

    SkinButton *track() const { return m_track; }
    SkinButton *trackHighLight() const { return m_trackHighLight; }
    SkinButton *thumb() const { return m_thumb; }
    // The parts that a tint of the skin leaves alone.
    static QStringList colorizeExclusions();

    // The dataTip factory part: a new value tip whose outerDocument is this skin.
    virtual QVHSliderSkinInnerClass0 *createDataTip() = 0;

    QString currentState() const { return m_state; }
    void setCurrentState(const QString &state);
    double alpha() const;

    // Places the parts by their constraints; the thumb keeps its position along the track.
    void layoutParts();
    // The size of the parts with the thumb parked at the start of the track, at least the
    // skin's minimum size.
    QSize measure() const;
    QSize sizeHint() const override { return measure(); }

protected:
    template <typename TrackSkin, typename HighLightSkin, typename ThumbSkin>
    void createParts(Qt::Orientation orientation)
    {
        m_orientation = orientation;
        m_track = createPart(QStringLiteral("track"));
        m_track->createSkin<TrackSkin>();
        m_trackHighLight = createPart(QStringLiteral("trackHighLight"));
        m_trackHighLight->createSkin<HighLightSkin>();
        m_thumb = createThumb();
        m_thumb->createSkin<ThumbSkin>();
    }
    explicit SliderSkinBase(QWidget *parent = nullptr);
    QVariant styleFallback(const QString &name) const override;
    void resizeEvent(QResizeEvent *event) override;

    Qt::Orientation m_orientation = Qt::Horizontal;

private:
    SkinButton *createPart(const QString &id);
    SkinButton *createThumb();
    void layoutPart(SkinButton *part) const;

    QWidget *m_host = nullptr;
    SkinButton *m_track = nullptr;
    SkinButton *m_trackHighLight = nullptr;
    SkinButton *m_thumb = nullptr;
    QString m_state = QStringLiteral("normal");
    QGraphicsOpacityEffect *m_fade;
};
