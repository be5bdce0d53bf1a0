/*
 * Lays out the page shown while a room is monitored, one large tile with the viewer's own small
 * tile in its corner, and keeps it in step with the model. Changes of the model, the room record
 * and the own record end in refresh(), which decides who the tiles show and what is visible. Size
 * changes and the model's videosTile go through setSizeListener(), which stores the inside size
 * that place() turns into geometry. The two paths are separate: refresh() moves nothing and
 * place() changes no user.
 */
#include "video/layout/UIMonitoringVideoLayout.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/VideoImageButton.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/ObservableObject.h"
#include "skins/StyleClass.h"
#include "video/UIVideoListItem.h"
#include "viewkit/ToolTipHost.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <cmath>

namespace {

constexpr int kSelfWidth = 120;
constexpr int kSelfHeight = 90;
// The show image sits 22 pixels in from the box's right and bottom edges.
constexpr int kShowInset = 22;

} // namespace

QSize UIMonitoringVideoLayout::videoSize(VideoLayoutFamily family, QSize page, int videosTile)
{
    const double w = page.width() - 2.0;
    const double h = page.height() - 2.0;
    if (family == VideoLayoutFamily::Stage || videosTile == 1)
        return {int(std::trunc(w)), int(std::trunc(h))};
    // On the wall the tighter side decides. A page of 802 x 452 leaves 800 x 450, and 450 * 4 / 3
    // = 600 is narrower than 800, so the result is 600 x 450. A page of 402 x 602 leaves 400 x
    // 600, where 800 would be too wide, so the width stays and the result is 400 x 300.
    const double k = h * 4 / 3;
    if (w > k)
        return {int(std::trunc(k)), int(std::trunc(h))};
    return {int(std::trunc(w)), int(std::trunc(w * 3 * 0.25))};
}

// Each widget is the parent of a later one, so the members must stay declared in this order in the
// class: layout box, row box, canvas, then the tiles and the show image on the canvas.
UIMonitoringVideoLayout::UIMonitoringVideoLayout(VideoLayoutFamily family, QWidget *parent)
    : QWidget(parent),
      m_family(family),
      m_model(QvliveModelLocator::getInstance()),
      m_layoutBox(new QWidget(this)),
      m_rowBox(new QWidget(m_layoutBox)),
      m_canvas(new QWidget(m_rowBox)),
      m_large(new UIVideoListItem(VideoCellKind::Monitoring, m_canvas)),
      m_minVideo(new QWidget(m_canvas)),
      m_self(new UIVideoListItem(VideoCellKind::Monitoring, m_minVideo)),
      m_imgHide(new VideoImageButton(m_canvas))
{
    const bool wall = family == VideoLayoutFamily::Wall;
    m_layoutBox->setObjectName(QStringLiteral("layoutBox"));
    StyleClass::set(m_layoutBox, QStringLiteral("bcBox"));
    m_layoutBox->setAttribute(Qt::WA_StyledBackground);
    m_minVideo->setObjectName(QStringLiteral("minVideo"));
    m_minVideo->setAttribute(Qt::WA_StyledBackground);
    m_large->setVideoType(wall ? QStringLiteral("videos") : QStringLiteral("video"));
    if (wall)
        StyleClass::set(m_large, QStringLiteral("borderBox"));
    m_minVideo->resize(kSelfWidth, kSelfHeight);
    m_self->resize(kSelfWidth, kSelfHeight);
    m_self->setVideoType(QStringLiteral("selfVideo"));
    m_self->setIsHideButton(true);
    m_imgHide->setObjectName(QStringLiteral("imgHide"));
    m_imgHide->setPictures(EmbedUtil::BTN_HIDE_VIDEO, EmbedUtil::BTN_HIDE_VIDEO_HOVER);
    // 20 pixels, so that it stands whole 22 pixels in from the corner.
    m_imgHide->setScaledContents(true);
    m_imgHide->setFixedSize(20, 20);
    // The tip opens to the left of its usual place.
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(0), {nullptr, 20, 0, true, false});
    // The click only sets the flag. The model's change event then brings refresh(), which hides
    // this image and lets the own frame show: the flag being true means the own video is open.
    connect(m_imgHide, &VideoImageButton::clicked, this, [this] { m_model->setMinSelfVideoFlag(true); });
    connect(Lang::getInstance(), &Lang::langChange, this,
            [this] { m_imgHide->setToolTip(Lang::getInstance()->getStrings(QStringLiteral("VideoView_ShowVideo"))); });
    m_imgHide->setToolTip(Lang::getInstance()->getStrings(QStringLiteral("VideoView_ShowVideo")));
    followModel();
    refresh();
    // The stored inside size is still 0 x 0 here, so the boxes get their real size with the first
    // resize event.
    place();
}

void UIMonitoringVideoLayout::followModel()
{
    auto followRecords = [this] {
        // The room and user records can be replaced as objects. Without dropping the old
        // connections a record no longer current would go on causing refreshes, and each call
        // would add another connection.
        disconnect(m_roomConnection);
        disconnect(m_userConnection);
        const auto onField = [this](const platform::binding::PropertyChangeEvent &event) {
            static const QStringList fields{QStringLiteral("monitoringFlag"), QStringLiteral("roomMode"),
                                            QStringLiteral("userType"), QStringLiteral("videoFlag")};
            if (fields.contains(event.property))
                refresh();
        };
        if (auto *room = m_model->currentRoom().get())
            m_roomConnection = connect(room, &platform::binding::ObservableObject::propertyChange, this, onField);
        if (auto *user = m_model->currentUser().get())
            m_userConnection = connect(user, &platform::binding::ObservableObject::propertyChange, this, onField);
    };
    connect(m_model, &platform::binding::ObservableObject::propertyChange, this,
            [this, followRecords](const platform::binding::PropertyChangeEvent &event) {
                // Tiling changes only the box's size, not who is shown, so the tiles' users are
                // left alone.
                if (event.property == QLatin1String("videosTile")) {
                    setSizeListener();
                    return;
                }
                static const QStringList followed{QStringLiteral("currentRoom"), QStringLiteral("currentUser"),
                                                  QStringLiteral("currentServerUser"), QStringLiteral("minSelfVideoFlag"),
                                                  QStringLiteral("hideMonitoringSelfVideoFlag")};
                if (!followed.contains(event.property))
                    return;
                // A new record must be followed as well as read, or its later field changes would
                // go unnoticed.
                if (event.property == QLatin1String("currentRoom") || event.property == QLatin1String("currentUser"))
                    followRecords();
                refresh();
            });
    followRecords();
}

void UIMonitoringVideoLayout::refresh()
{
    const auto room = m_model->currentRoom();
    const auto self = m_model->currentUser();
    const bool minSelf = m_model->minSelfVideoFlag();
    m_imgHide->setVisible(!minSelf);
    // Without the room's or the own record the tiles keep what they show.
    if (room && self) {
        // The wall page and the stage page each answer to their own room mode. When the room is in
        // the other mode, both tiles get no user.
        const int mode = m_family == VideoLayoutFamily::Wall ? QvliveModelLocator::ROOM_MODE_2()
                                                             : QvliveModelLocator::ROOM_MODE_1();
        const bool monitored = room->monitoringFlag() == 1 && room->roomMode() == mode;
        const bool presenter = self->userType() == BaseUser::USER_TYPE_ISSERVER();
        m_large->setUser(monitored && !presenter ? m_model->currentServerUser() : nullptr);
        // The own tile needs more than the large one: the viewer's video flag must be 1 and his
        // type that of a plain user.
        const bool onVideo = self->videoFlag() == 1 && self->userType() == BaseUser::USER_TYPE_ISUSER();
        m_self->setUser(monitored && onVideo ? self : nullptr);
    }
    StyleClass::set(m_minVideo, QStringLiteral("bgGradient coteBox ") + (m_self->user() ? QStringLiteral("borderBox") : QString()));
    // This reads the own tile's user, so it must come after the users are set above. The frame
    // shows only with a user in it, the own video open, and the model's hide flag, a text, other
    // than "true".
    m_minVideo->setVisible(m_model->hideMonitoringSelfVideoFlag() != QLatin1String("true") && m_self->user() && minSelf);
}

void UIMonitoringVideoLayout::setSizeListener()
{
    // A page without width or height keeps the last good inside size instead of working out a
    // negative one.
    if (width() == 0 || height() == 0)
        return;
    const QSize inside = videoSize(m_family, size(), m_model->videosTile());
    m_videoWidth = inside.width();
    m_videoHeight = inside.height();
    place();
}

void UIMonitoringVideoLayout::place()
{
    const int w = width();
    const int h = height();
    m_layoutBox->setGeometry(0, 0, m_videoWidth + 2, m_videoHeight + 2);
    // The row box sits between a 1-pixel rim above and below and clips the page-sized canvas,
    // which it centres vertically: on the stage page the canvas stands where the page does, and
    // the row box hides only the page's top and bottom rows.
    m_rowBox->setGeometry(0, 1, m_videoWidth + 2, m_videoHeight);
    // On a stage page 600 high the inside is 598, which gives -1 and, with the row box at 1, puts
    // the canvas at the page's top. On a wall page of 402 x 601 the inside is 300 high and -150.5
    // is floored to -151.
    const int canvasTop = int(std::floor((m_videoHeight - h) * 0.5));
    m_canvas->setGeometry(0, canvasTop, w, h);
    m_large->setGeometry(0, 0, w, h);
    // The own frame and the show image stand in the row box's bottom-right corner, which on the
    // wall's 4:3 box lies inside the page: placed from the page's corner they would fall outside
    // the box, clipped away, and a hidden own video could not be shown again.
    const QPoint corner = m_canvas->mapFrom(m_rowBox, QPoint(m_rowBox->width(), m_rowBox->height()));
    // The corner is in canvas coordinates, so the row box and the canvas must be placed first. On
    // a wall page of 802 x 452 the row box is 602 x 450 and the corner (602, 451), which puts the
    // frame at (482, 361) and the show image at (580, 429).
    m_minVideo->move(corner.x() - kSelfWidth, corner.y() - kSelfHeight);
    m_imgHide->move(corner.x() - kShowInset, corner.y() - kShowInset);
    m_minVideo->raise();
    m_imgHide->raise();
}

void UIMonitoringVideoLayout::resizeEvent(QResizeEvent *)
{
    setSizeListener();
    // With a zero side the call above returns before placing anything, and this one still fits the
    // canvas and large tile to the page.
    place();
}
