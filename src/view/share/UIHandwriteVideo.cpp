/*
 * Plays one writer's handwriting stream beneath a bar that carries the name and either a level
 * meter or a hide button. A change of writer enters through setUser, which moves the property
 * watch to the new user, redraws the bar and then has opHandWriting stop or start the stream. A
 * replay goes straight to playHandwrite with the user already held. What the bar shows is worked
 * out afresh in refresh from the user, the model, the microphone level and the width, so a handler
 * that changes one of these ends by calling it.
 */
#include "view/share/UIHandwriteVideo.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ElidedLabel.h"
#include "common/VideoImageButton.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/ObservableObject.h"
#include "skins/StyleClass.h"
#include "video/LevelMeter.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "vo/User.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr LiveStreamPolicy kHandwritePolicy{"hw_", false, false};

} // namespace

UIHandwriteVideo::UIHandwriteVideo(QWidget *parent) : LiveStreamView(kHandwritePolicy, parent)
{
    // The handlers connected below use widgets that build creates, so it has to run before them.
    build();
    connect(this, &LiveStreamView::micActivityLevelChanged, this, &UIHandwriteVideo::refresh);
    ViewBinding::onModel(this, {QStringLiteral("camHWMinWidth"), QStringLiteral("currentUser")}, [this] { refresh(); });
    ViewBinding::onLang(this, [this] {
        m_imgHide->setToolTip(Lang::getInstance()->getStrings(QStringLiteral("UIHandwrite_HideMinHandwrite")));
    });
}

void UIHandwriteVideo::build()
{
    m_outerStack = new QStackedWidget(this);
    m_outerStack->setObjectName(QStringLiteral("hwOuterStack"));
    m_canvas = new QWidget(m_outerStack);
    m_canvas->setObjectName(QStringLiteral("handwriteCanvas"));
    m_canvas->setAttribute(Qt::WA_Hover);
    // The canvas is filtered rather than the pad, because eventFilter swaps the bar's pages when
    // the pointer enters or leaves it.
    m_canvas->installEventFilter(this);
    m_handwriteUI = new QWidget(m_canvas);
    m_handwriteUI->setObjectName(QStringLiteral("handwriteUI"));
    m_handwriteUI->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_topBar = new QWidget(m_canvas);
    m_topBar->setObjectName(QStringLiteral("hwTopBar"));
    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(0, 0, 2, 0);
    bar->setSpacing(2);
    auto *nameBox = new QWidget(m_topBar);
    nameBox->setFixedWidth(62);
    auto *nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    // A name wider than its box ends in an ellipsis; the tip shows it whole.
    m_lblName = new ElidedLabel(nameBox);
    m_lblName->setObjectName(QStringLiteral("hwName"));
    m_lblName->setSideRoom(2);
    StyleClass::set(m_lblName, QStringLiteral("videoName"));
    m_lblName->setCursor(Qt::PointingHandCursor);
    ToolTipHost::install(m_lblName, ToolTipHost::textTip(120));
    nameRow->addWidget(m_lblName);
    bar->addWidget(nameBox, 0, Qt::AlignTop);
    bar->addStretch();

    m_boxStack = new QStackedWidget(m_topBar);
    m_boxStack->setObjectName(QStringLiteral("hwBoxStack"));
    // The meter is 48 wide and its page keeps 2 free on the right, so 52 leaves 2 to spare. Both
    // pages share this size, and swapping them does not move the name.
    m_boxStack->setFixedSize(48 + 4, 22);
    auto *levelPage = new QWidget(m_boxStack);
    auto *levelRow = new QHBoxLayout(levelPage);
    levelRow->setContentsMargins(0, 0, 2, 0);
    m_level = new LevelMeter(QSize(48, 10), levelPage);
    levelRow->addWidget(m_level, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto *hidePage = new QWidget(m_boxStack);
    auto *hideRow = new QHBoxLayout(hidePage);
    hideRow->setContentsMargins(0, 0, 2, 0);
    hideRow->setSpacing(4);
    hideRow->addStretch();
    m_imgHide = new VideoImageButton(hidePage);
    m_imgHide->setObjectName(QStringLiteral("hwImgHide"));
    m_imgHide->setPictures(EmbedUtil::BTN_HIDE_VIDEO, EmbedUtil::BTN_HIDE_VIDEO_HOVER);
    ToolTipHost::install(m_imgHide, ToolTipHost::textTip(), {nullptr, 50, 0, true, false});
    // The click only clears the model's flag; this pad does not hide itself here.
    connect(m_imgHide, &VideoImageButton::clicked, this, [this] { model()->setMinHandwriteVideoFlag(false); });
    hideRow->addWidget(m_imgHide, 0, Qt::AlignVCenter);
    m_boxStack->addWidget(levelPage);
    m_boxStack->addWidget(hidePage);
    bar->addWidget(m_boxStack);

    m_outerStack->addWidget(m_canvas);
    auto *empty = new QWidget(m_outerStack);
    empty->setObjectName(QStringLiteral("hwEmpty"));
    m_outerStack->addWidget(empty);
    // The canvas was added first, so page 0 is the pad and page 1 the empty page. refresh relies
    // on that order.
    m_outerStack->setCurrentIndex(1);
    refresh();
}

bool UIHandwriteVideo::isLocal(const qvlive::UserPtr &user) const
{
    // Users are compared by id, so two objects for the same person count as one. With no user on
    // either side the answer is false.
    const auto self = model()->currentUser();
    return user && self && user->id() == self->id();
}

void UIHandwriteVideo::setUser(const qvlive::UserPtr &user)
{
    // This compares the objects, not their ids: a new object for the same writer counts as a
    // change and goes through the whole restart.
    if (user == m_user)
        return;
    // Without this the former writer's property changes would go on triggering refresh. On the
    // first call the connection is empty and nothing is disconnected.
    disconnect(m_nameWatch);
    m_user = user;
    if (m_user)
        m_nameWatch = connect(m_user.get(), &platform::binding::ObservableObject::propertyChange, this,
                              [this] { refresh(); });
    refresh();
    // This comes after m_user is set, because watchedUser and replay give the base class that
    // field.
    opHandWriting(m_user);
}

void UIHandwriteVideo::setIsHideButton(bool on)
{
    m_isHideButton = on;
    refresh();
}

void UIHandwriteVideo::refresh()
{
    m_outerStack->setCurrentIndex(m_user ? 0 : 1);
    const QString name = m_user ? m_user->name() : QString();
    m_lblName->setText(name);
    m_lblName->setToolTip(name);
    // The local user's own pad shows no level of its own.
    m_level->setLevel(!m_user || isLocal(m_user) ? 0 : micActivityLevel());
    // The button is offered only at exactly the small picture's width. The model's value is cut to
    // a whole number, so 160.5 matches a width of 160. The finite check comes first because
    // converting NaN or infinity to int is undefined.
    const double minWidth = model()->camHWMinWidth();
    const bool hideOffered = m_user && m_isHideButton && std::isfinite(minWidth) && width() == int(minWidth);
    m_imgHide->setVisible(hideOffered);
}

void UIHandwriteVideo::resizeEvent(QResizeEvent *)
{
    // These widgets sit in no layout of the pad, so each resize places them by hand. The final
    // refresh is needed because the hide button depends on the new width.
    m_outerStack->setGeometry(rect());
    m_handwriteUI->setGeometry(rect());
    m_topBar->setGeometry(0, 0, width(), 22);
    sizeSurface();
    refresh();
}

bool UIHandwriteVideo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas) {
        // Page 1 holds the hide button and page 0 the meter. The event is then passed on to the
        // base class, not consumed.
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            m_boxStack->setCurrentIndex(1);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            m_boxStack->setCurrentIndex(0);
    }
    return LiveStreamView::eventFilter(watched, event);
}

void UIHandwriteVideo::opHandWriting(const qvlive::UserPtr &user)
{
    // The local user's own handwriting is not played here; whatever played before stops with
    // the change of writer, as it does for nobody.
    if (!user || isLocal(user)) {
        stopHWAll();
        return;
    }
    playHandwrite(user);
}

void UIHandwriteVideo::playHandwrite(const qvlive::UserPtr &user)
{
    // The counts start anew with each attempt, including one that ends below because the
    // connection is not ready.
    watchState().resetCounts();
    if (!connectionReady()) {
        watchState().setRunning(false);
        return;
    }
    // The previous stream is closed before the next is opened, so a replay for the same writer
    // does not leave two running.
    stopHWAll();
    if (!user)
        return;
    // The writer given to this start is played, whoever writes when the request goes out.
    openStream([user] { return user; });
}

void UIHandwriteVideo::stopHWInStream()
{
    stopStream();
}
