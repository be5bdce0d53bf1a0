/*
 * Shows the handwriting pads of up to two writers in one area and takes pictures of them. Changes
 * of the model's writers, flags and sizes, and resizes of the parent panel, all end in `layOut`,
 * which places everything anew from the current state. A picture starts in `hwPhotograph`: the
 * user's own pad goes straight to `draw`, another writer's is asked for by an event. `draw`
 * uploads a snapshot, and `pictureAnswered` then either registers the file or passes the result on
 * by event, depending on who asked.
 */
#include "view/share/UIHandwrite.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/GlowFrame.h"
#include "common/UIAlert.h"
#include "common/VideoImageButton.h"
#include "event/HandwriteEvent.h"
#include "model/PictureUpload.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/share/UIHandwriteVideo.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>

using ViewSupport::model;
using ViewSupport::text;

namespace {

// A handwriting size from the configuration, in whole pixels (nothing for a missing one).
int side(double value)
{
    // The finite test comes first because converting NaN or infinity to int is undefined. The cap
    // keeps the result within int and widget limits: 20000 gives 16384, 320.7 gives 320, and -5
    // gives 0.
    return std::isfinite(value) && value > 0 ? int(std::min(value, 16384.0)) : 0;
}

QSize fullSize()
{
    return QSize(side(model()->camHWWidth()), side(model()->camHWHeight()));
}

QSize smallSize()
{
    return QSize(side(model()->camHWMinWidth()), side(model()->camHWMinHeight()));
}

// The panel below the area keeps 31 pixels for itself.
constexpr int kPanelReserve = 31;
constexpr int kPhotographThrottleMs = 3000;

} // namespace

// The widgets must exist before `bindModel` and `followPanel`, whose callbacks use them without
// null checks. The model gets the pointer last, when the area is complete.
UIHandwrite::UIHandwrite(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uiHandwriteArea"));
    build();
    bindModel();
    followPanel();
    model()->setUiHandwrite(this);
}

void UIHandwrite::build()
{
    m_boxStack = new QStackedWidget(this);
    m_boxStack->setObjectName(QStringLiteral("hwBoxStack"));
    m_handwriteBox = new QScrollArea(m_boxStack);
    m_handwriteBox->setObjectName(QStringLiteral("handwriteBox"));
    m_handwriteBox->setFrameShape(QFrame::NoFrame);
    m_handwriteCanvas = new QWidget;
    m_handwriteCanvas->setObjectName(QStringLiteral("handwriteCanvas"));
    m_handwriteBox->setWidget(m_handwriteCanvas);
    // The glow around the pads is drawn once beside them, not by an effect that would render
    // and blur every pad's picture again.
    const std::unique_ptr<QGraphicsEffect> filter(QvliveModelLocator::getBitmapFilter());
    // The filter is deleted when `build` returns, so the glow frame must not keep a pointer to it.
    m_glow = new GlowFrame(m_handwriteCanvas, GlowFrame::glowOf(filter.get()));
    m_viewCanvas = new QWidget(m_handwriteCanvas);
    m_viewCanvas->setObjectName(QStringLiteral("viewCanvas"));

    const auto padBox = [this](const QString &name) {
        auto *box = new QWidget(m_viewCanvas);
        box->setObjectName(name);
        box->setAttribute(Qt::WA_StyledBackground);
        StyleClass::set(box, QStringLiteral("bgGradient coteBox borderBox"));
        return box;
    };
    m_maxHandwrite = padBox(QStringLiteral("maxHandwrite"));
    m_serverHandwriteView = new UIHandwriteVideo(m_maxHandwrite);
    m_serverHandwriteView->setObjectName(QStringLiteral("serverHandwriteView"));
    m_serverHandwriteView->setIsHideButton(false);
    m_minHandwrite = padBox(QStringLiteral("minHandwrite"));
    m_micHandwriteView = new UIHandwriteVideo(m_minHandwrite);
    m_micHandwriteView->setObjectName(QStringLiteral("micHandwriteView"));
    m_micHandwriteView->setIsHideButton(true);
    // The small box's resizes are watched so that the pad inside it is fitted again through
    // `layOut`.
    m_minHandwrite->installEventFilter(this);

    m_imgHide = new VideoImageButton(m_viewCanvas);
    m_imgHide->setObjectName(QStringLiteral("hwShowMin"));
    m_imgHide->setPictures(EmbedUtil::BTN_HIDE_VIDEO, EmbedUtil::BTN_HIDE_VIDEO_HOVER);
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(), {nullptr, 20, 0, true, false});
    connect(m_imgHide, &VideoImageButton::clicked, this, [] { model()->setMinHandwriteVideoFlag(true); });

    auto *idleBox = new QWidget(m_boxStack);
    idleBox->setObjectName(QStringLiteral("hwIdleBox"));
    // The order of adding gives the pages the indices `layOut` selects: 0 for the pads, 1 for the
    // idle page.
    m_boxStack->addWidget(m_handwriteBox);
    m_boxStack->addWidget(idleBox);
}

void UIHandwrite::bindModel()
{
    QvliveModelLocator *m = model();
    // Each pad follows its writer; the listener rule runs after the pad took the new writer.
    ViewBinding::onModel(this, {QStringLiteral("currentServerHandwrite")}, [this, m] {
        m_serverHandwriteView->setUser(m->currentServerHandwrite());
        setServerHandwriteListener(m->currentServerHandwrite());
    });
    ViewBinding::onModel(this, {QStringLiteral("currentMicHandwrite")}, [this, m] {
        m_micHandwriteView->setUser(m->currentMicHandwrite());
        setMicHandwriteListener(m->currentMicHandwrite());
    });
    // The writer callbacks above lay out only when exactly one writer is left. This binding covers
    // the other changes: both writing, nobody writing, the flag and the configured sizes.
    ViewBinding::onModel(this,
                         {QStringLiteral("currentServerHandwrite"), QStringLiteral("currentMicHandwrite"),
                          QStringLiteral("minHandwriteFlag"), QStringLiteral("camHWWidth"),
                          QStringLiteral("camHWHeight"), QStringLiteral("camHWMinWidth"),
                          QStringLiteral("camHWMinHeight")},
                         [this] { layOut(); });
    ViewBinding::onLang(this, [this] {
        m_imgHide->setToolTip(text(QStringLiteral("UIHandwrite_ShowMinHandwrite")));
    });
}

void UIHandwrite::followPanel()
{
    // The area takes the panel's width and its height less what the panel keeps.
    m_panel = parentWidget();
    // Only later resizes of the panel set the area's size; nothing is measured here. Without a
    // parent there is nothing to follow.
    if (m_panel)
        m_panel->installEventFilter(this);
}

bool UIHandwrite::eventFilter(QObject *watched, QEvent *event)
{
    // The area's own size is set before `layOut`, which reads it. A panel of 800 x 600 gives 800 x
    // 569, and one lower than 31 gives height 0 instead of a negative one. `layOut` may resize the
    // small box and so come back here, but the second pass sets the same geometry and the chain
    // ends.
    if (event->type() == QEvent::Resize) {
        if (watched == m_panel)
            setFixedSize(m_panel->width(), std::max(0, m_panel->height() - kPanelReserve));
        if (watched == m_panel || watched == m_minHandwrite)
            layOut();
    }
    return QWidget::eventFilter(watched, event);
}

// Can be called at any time and repeatedly, since it keeps no state of its own and derives each
// position from the model, the pads and the area's size.
void UIHandwrite::layOut()
{
    QvliveModelLocator *m = model();
    const bool server = m->currentServerHandwrite() != nullptr;
    const bool writing = server || m->currentMicHandwrite();
    // This asks the pad, not the model, so the pad must have been given its new user before the
    // layout runs.
    const bool micShown = m_micHandwriteView->user() != nullptr;
    m_boxStack->setGeometry(rect());
    m_boxStack->setCurrentIndex(writing ? 0 : 1);

    const QSize full = fullSize();
    // A canvas smaller than the area is centred in that direction. One that fills or exceeds it
    // starts at the left or top edge, and the scroll area reaches the rest.
    const Qt::Alignment across = full.width() < width() ? Qt::AlignHCenter : Qt::AlignLeft;
    const Qt::Alignment down = height() > full.height() ? Qt::AlignVCenter : Qt::AlignTop;
    m_handwriteBox->setAlignment(across | down);
    m_handwriteCanvas->setFixedSize(full);
    m_viewCanvas->setGeometry(0, 0, full.width(), full.height());
    m_glow->setActive(writing);

    m_maxHandwrite->setGeometry(0, 0, full.width(), full.height());
    const QSize small = smallSize();
    // With a server writer the small box sits in the bottom right corner: a full size of 640 x 480
    // and a small one of 160 x 120 put it at 480, 360. Without one, the mic writer's box takes the
    // whole canvas.
    if (server)
        m_minHandwrite->setGeometry(full.width() - small.width(), full.height() - small.height(), small.width(),
                                    small.height());
    else
        m_minHandwrite->setGeometry(0, 0, full.width(), full.height());
    // The small box and the button at line's end of the canvas exclude each other: with a mic
    // writer the flag picks one of them, without one both are hidden.
    m_minHandwrite->setVisible(micShown && m->minHandwriteFlag());
    m_imgHide->setGeometry(full.width() - 22, full.height() - 22, m_imgHide->sizeHint().width(),
                           m_imgHide->sizeHint().height());
    m_imgHide->setVisible(micShown && !m->minHandwriteFlag());
    m_imgHide->raise();
    // Comes last because the pads copy the sizes their boxes were just given.
    setHandwriteSize();
}

void UIHandwrite::setHandwriteSize()
{
    // `rect` starts at 0, 0 in the box's own coordinates, which are the ones its child pad is
    // placed in.
    m_serverHandwriteView->setGeometry(m_maxHandwrite->rect());
    m_micHandwriteView->setGeometry(m_minHandwrite->rect());
}

void UIHandwrite::setServerHandwriteListener(const qvlive::UserPtr &user)
{
    // A change that leaves exactly one writer shows the small picture again.
    const bool other = model()->currentMicHandwrite() != nullptr;
    // True when one side writes and the other does not. With both or neither writing, the flag
    // stays as it was. The direct `layOut` makes sure of a new layout even if the flag was already
    // true.
    if ((user != nullptr) != other) {
        model()->setMinHandwriteFlag(true);
        layOut();
    }
}

void UIHandwrite::setMicHandwriteListener(const qvlive::UserPtr &user)
{
    const bool other = model()->currentServerHandwrite() != nullptr;
    // The same rule seen from the mic side: a mic writer leaving while the server one stays sets
    // the flag, and one joining a server writer does not.
    if ((user != nullptr) != other) {
        model()->setMinHandwriteFlag(true);
        layOut();
    }
}

// Takes a picture of the server pad's writer, or of the mic pad's when the server pad has none.
void UIHandwrite::hwPhotograph()
{
    QvliveModelLocator *m = model();
    if (!m->currentServerHandwrite() && !m->currentMicHandwrite())
        return;
    // With the last picture at 10000, a call at 12000 is dropped and one at 13000 goes on. One at
    // 9000 goes on too, as the clock must have moved back.
    const qint64 now = platform::device::Clock::instance().currentTimeMs();
    const double last = m->hwPhotographTime();
    // A clock set back does not lock the pictures out.
    if (now - last < kPhotographThrottleMs && now >= last)
        return;
    // Stored before the checks below, so a call that ends at one of them still starts the 3
    // seconds. The return above for no writer does not.
    m->setHwPhotographTime(double(now));
    const qvlive::UserPtr writer = m_serverHandwriteView->user() ? m_serverHandwriteView->user()
                                                                 : m_micHandwriteView->user();
    const auto self = m->currentUser();
    if (!writer || !self)
        return;
    // The user is the writer, so the picture is taken from this client's pad, with the same id as
    // requester and writer.
    if (writer->id() == self->id()) {
        draw(self->id(), writer->id());
        return;
    }
    // For another writer nothing is drawn here; the event carries who asks and whose handwriting
    // is wanted.
    auto event = std::make_shared<HandwriteEvent>(HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT);
    event->sendUserID = self->id();
    event->acceptUserID = writer->id();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

// Uploads the pad of `acceptUserID` on behalf of `sendUserID`. If neither pad holds that writer,
// it returns without a message or an event.
void UIHandwrite::draw(const QString &sendUserID, const QString &acceptUserID)
{
    UIHandwriteVideo *view = nullptr;
    for (UIHandwriteVideo *pad : {m_serverHandwriteView, m_micHandwriteView})
        if (!view && pad->user() && pad->user()->id() == acceptUserID)
            view = pad;
    if (!view)
        return;
    // One upload per picture: a request may follow 3 s after the last while this one waits.
    auto *upload = new PictureUpload(this);
    // The upload lives until its last answer: it is dropped here unless a registration follows,
    // and otherwise in the handler below. `deleteLater` is needed because the object is still
    // emitting its signal. As a child of this widget it also goes when the widget does.
    connect(upload, &PictureUpload::pictureAnswered, this, [this, upload, sendUserID](const PictureUpload::Outcome &o) {
        // Only the requester's own picture goes on to its registration.
        if (!pictureAnswered(upload, sendUserID, o))
            upload->deleteLater();
    });
    connect(upload, &PictureUpload::registered, this, [upload](const PictureUpload::Outcome &o) {
        upload->deleteLater();
        if (o.accepted()) {
            PictureUpload::announce(o.record);
            UIAlert::showAlert(text(QStringLiteral("UIHandwriteSettingWin_PhotographSuccess")),
                               2, true, false);
        } else {
            // Refused with the server's words, or the web application was not reached.
            UIAlert::showAlert(o.kind == PictureUpload::Outcome::Kind::Refused
                                   ? o.reason
                                   : text(QStringLiteral("Public_RequestFails")),
                               3, true, false);
        }
    });
    const QString name = text(QStringLiteral("UIHandwriteSettingWin_Photograph"))
                         + QvliveModelLocator::getDateTime(QStringLiteral("YYYYMMDDJJNNSS"));
    // Started after both connections, so an answer cannot arrive before its handler is attached.
    // The picture is ordered under the requester's id, not the writer's.
    upload->uploadSnapshot(view, view->size(), {name, sendUserID, 0, QString()});
}

// Returns true only when a registration was started, which tells `draw` to keep the upload alive.
bool UIHandwrite::pictureAnswered(PictureUpload *upload, const QString &sendUserID, const PictureUpload::Outcome &o)
{
    // The user is read when the answer comes. If there is none by then, the picture counts as
    // someone else's and its result goes out by event.
    const auto self = model()->currentUser();
    const bool mine = self && sendUserID == self->id();
    const bool accepted = o.accepted();
    if (accepted && mine) {
        upload->registerFile(o.record);
        return true;
    }
    if (accepted) {
        // Another user's request ends here with the saved record sent on under the requester's id;
        // this client does not register it.
        auto event = std::make_shared<HandwriteEvent>(HandwriteEvent::SAVE_HANDWRITE_EVENT);
        event->sendUserID = sendUserID;
        event->shareFile = o.record->toValue();
        platform::events::EventDispatcher::instance().dispatchEvent(event);
    } else if (mine) {
        // Refused, or failed on the way: the requester hears of it.
        UIAlert::showAlert(o.reason.isEmpty() ? text(QStringLiteral("Public_RequestFails"))
                                              : o.reason,
                           3, true, false);
    } else {
        // The failure is the requester's to hear about, so no alert is shown here and the reason
        // travels in the event.
        auto event = std::make_shared<HandwriteEvent>(HandwriteEvent::ERROR_HANDWRITE_EVENT);
        event->sendUserID = sendUserID;
        event->error = o.reason;
        platform::events::EventDispatcher::instance().dispatchEvent(event);
    }
    return false;
}
