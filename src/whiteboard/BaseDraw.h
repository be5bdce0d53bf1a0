#pragma once

#include "whiteboard/IDraw.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/WhiteBoardUtil.h"

#include <QPointer>

#include <cmath>

// What every drawing tool keeps: whether a press is pending, the layer it draws into, the
// element it draws into (`comp`: the current free-hand stroke or a shape's preview) and its
// anchor. A preview that is not on the layer belongs to the tool; one on the layer belongs to
// the layer, and a clear or an eraser may take it away at any time.
class BaseDraw : public IDraw
{
public:
    ~BaseDraw() override;

    void init(WhiteBoardUtil *layer) override { disp = layer; }
    void onDrawKeyUp(const QString &, const QString &, const QString &, quint32) override {}
    void onFoucusOut(const QString &, const QString &, const QString &, quint32) override {}

    bool IsDown = false;
    QPointer<WhiteBoardUtil> disp;
    QPointer<StrokeItem> comp;
    double oX = std::nan("");
    double oY = std::nan("");

protected:
    // The local user's own input: no id, or the local user's id.
    static bool isLocal(const QString &userId);
    bool hasAnchor() const { return std::isfinite(oX) && std::isfinite(oY); }
    // Drops the preview if the tool still owns it, and starts a fresh one.
    void newPreview();
    // The preview is on the layer.
    bool previewOnLayer() const;
};
