/*
 * Turns mouse input into strokes that are drawn here and sent to the others, and draws the strokes
 * of others through the same onDraw methods. An empty user id marks a local call, which
 * m_currentDraw draws; any other id must pass admits and gets its own tool in m_replays.
 * WhiteBoardRights decides wbControlEnabled, which in turn decides whether the view takes input
 * and which scroll bars and cursor apply. The constructor wires signals and bindings, but init
 * does nothing until hasComplete has run from the event loop.
 */
#include "whiteboard/UIWhiteBoard.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/CursorUtils.h"
#include "framework/BaseModelLocator.h"
#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "platform/binding/Binding.h"
#include "platform/device/Clock.h"
#include "platform/device/Timer.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"
#include "skins/QVHSlider.h"
#include "viewkit/ViewBinding.h"
#include "vo/Room.h"
#include "vo/User.h"
#include "whiteboard/DrawToolFactory.h"
#include "whiteboard/IDraw.h"
#include "whiteboard/PageImageItem.h"
#include "whiteboard/StrokeItem.h"
#include "whiteboard/WhiteBoardRights.h"
#include "whiteboard/WhiteBoardUtil.h"
#include "whiteboard/WhiteBoardView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

using platform::Value;
using platform::binding::bind;

namespace {

// Scroll changes within this time are gathered into one sending.
constexpr int kScrollSendDelayMs = 150;

// Pen values from the base model, as the local drawing and the stroke message carry them.
struct PenValues
{
    double lineSize, alpha;
    quint32 lineColor, fillColor;
};

// Read afresh for each move and release, so a pen changed in the middle of a stroke applies from
// the next event on, both here and in the message.
PenValues currentPen()
{
    const BaseModelLocator *pen = BaseModelLocator::getInstance();
    return {pen->wbLineSize(), pen->wbFillAlpha(), StrokeItem::colourOf(pen->wbLineColor()),
            StrokeItem::colourOf(pen->wbFillColor())};
}

// Received pen values, kept within what a pen can be.
double lineSizeOf(double v)
{
    // Finiteness is tested first because std::clamp would let NaN through. A size of 250 becomes
    // 100, -3 becomes 0, and NaN or infinity becomes 0.
    return std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 0;
}
double alphaOf(double v)
{
    // A value that is not finite counts as fully opaque, where the line size falls back to 0.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1;
}

} // namespace

UIWhiteBoard::UIWhiteBoard(const QString &wbID, QWidget *parent)
    : QWidget(parent), m_wbID(wbID), qvliveModelLocator(QvliveModelLocator::getInstance()),
      m_scroller(new WhiteBoardView(this)), m_util(new WhiteBoardUtil(m_scroller, this)),
      m_loadingBox(new QWidget(this)), m_bar(new QVHSlider(m_loadingBox)),
      m_wbPointer(new QGraphicsPixmapItem(EmbedUtil::ICO_POINTER.pixmap()))
{
    setObjectName(wbID);
    qCDebug(lcRoomBoards) << "board" << wbID << "made";
    m_scroller->setScene(m_util->scene());

    m_bar->setGeometry(0, 0, 330, 15);
    m_bar->setTxtFontSize(14);
    m_bar->setShowThumb(false);
    m_bar->setThumbTop(-8);
    m_bar->setCornerRadius(0);
    m_bar->setTrackColor(0xFFFFFF);
    m_bar->setTrackBorderColor(0xB1D0EA);
    m_bar->setBorderWeight(1);
    m_bar->setTrackHighLightColor(0x00FF00);
    m_bar->setMinimum(0);
    m_bar->setMaximum(100);
    m_bar->setSnapInterval(1);
    m_bar->setShowDataTip(false);
    // The bar lets the mouse through, so that a click lands on the loading box, which carries the
    // click rule.
    m_bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loadingBox->setFixedSize(330, 15);
    // A picture that failed to load is asked for again by a click on its bar.
    connect(ClickRule::on(m_loadingBox), &ClickRule::clicked, this, [this] {
        if (m_util->errorImageFlag())
            m_util->hitRefresh();
    });
    m_loadingBox->setCursor(Qt::PointingHandCursor);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroller, 0, 0);
    // Shares the grid cell of the view, so the bar lies centred over the board and takes no room
    // from it.
    layout->addWidget(m_loadingBox, 0, 0, Qt::AlignCenter);

    // The pointer keeps its size at any zoom and sits on the page point it was moved to.
    m_wbPointer->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    m_wbPointer->setZValue(1e6);
    m_wbPointer->setVisible(false);
    m_util->scene()->addItem(m_wbPointer);

    connect(m_scroller, &WhiteBoardView::pressed, this, [this](const QPointF &at) { onMouseDown(at); });
    connect(m_scroller, &WhiteBoardView::moved, this, [this](const QPointF &at, bool down) { onMouseMove(at, down); });
    connect(m_scroller, &WhiteBoardView::released, this, [this](const QPointF &at) { onMouseUp(at); });
    connect(m_scroller, &WhiteBoardView::entered, this, &UIWhiteBoard::onRollOver);
    connect(m_scroller, &WhiteBoardView::left, this, &UIWhiteBoard::onRollOut);
    // Both bars report every change of value, whether it comes from the user or from code;
    // scheduleScrollSend decides which of them are worth sending.
    connect(m_scroller->horizontalScrollBar(), &QScrollBar::valueChanged, this, &UIWhiteBoard::scheduleScrollSend);
    connect(m_scroller->verticalScrollBar(), &QScrollBar::valueChanged, this, &UIWhiteBoard::scheduleScrollSend);

    bindModel();
    // The surface reports itself created from the event loop, after the workspace has put the
    // board in place.
    QMetaObject::invokeMethod(this, &UIWhiteBoard::hasComplete, Qt::QueuedConnection);
}

UIWhiteBoard::~UIWhiteBoard()
{
    qCDebug(lcRoomBoards) << "board" << m_wbID << "goes";
    // The cursor must be given back here if this board still has it set, as no leave event will
    // come to do so.
    removeCoursor();
    if (m_soWhiteBoard) {
        // The client is detached before closing, so the shared object can no longer call into a
        // board that is being destroyed.
        m_soWhiteBoard->setClient(nullptr);
        m_soWhiteBoard->close();
        delete m_soWhiteBoard.data();
    }
    // The tools were handed m_util in their init, so they are released while it still exists.
    m_currentDraw.reset();
    m_replays.clear();
}

QString UIWhiteBoard::backgroundUrl() const
{
    // Empty unless the page picture is there and visible, so a picture hidden by clearForFile no
    // longer counts as the background.
    return m_util->pageImage() && m_util->pageImage()->isVisible() ? m_util->filePath() : QString();
}

void UIWhiteBoard::bindModel()
{
    auto *model = qvliveModelLocator;
    // The rights follow the user's record too: a presenter's type, a withdrawn management right.
    ViewBinding::onUser(this, {QStringLiteral("id"), QStringLiteral("userType"), QStringLiteral("limitManageFlag")},
                        [this] {
                            updateDrawingControl();
                            updatePointer();
                        });
    bind(model, QStringLiteral("currentMicUser"), this, [this] { updateDrawingControl(); });
    bind(model, QStringLiteral("wbControlEnabled"), this, [this] {
        // Whoever wrote the flag, it only ever grants what the rights allow.
        updateDrawingControl();
        // Runs after the flag has been corrected, and updateScrollPolicy comes last because it
        // reads the takesInput state set here.
        setWBModelListener();
        updateScrollPolicy();
    });
    bind(model, QStringLiteral("wbSelectTool"), this, [this] {
        setWBModelListener();
        updateScrollPolicy();
        // The cursor is replaced only if this board has set one; otherwise a change of tool would
        // alter the cursor while the pointer is elsewhere.
        if (m_cursorSet)
            setCoursor();
    });
    bind(model, QStringLiteral("serverSelectTool"), this, [this] { updatePointer(); });
    // The scale binding belongs to one room object, so it has to be made anew whenever the room
    // changes.
    bind(model, QStringLiteral("currentRoom"), this, [this] { bindRoomScale(); });
    bind(model, QStringLiteral("chatConnectOK"), this, [this] { followChatConnection(); });
    bind(model, QStringLiteral("red5NetConnection"), this, [this] { followChatConnection(); });

    bind(m_util, QStringLiteral("progressFlag"), this, [this] { m_loadingBox->setVisible(m_util->progressFlag()); });
    bind(m_util, QStringLiteral("progressValue"), this, [this] {
        m_bar->setValue(m_util->progressValue());
        // The highlighted part of the track shows only above 0 %, so an unstarted load has an
        // empty bar.
        m_bar->setShowTrackHighlight(m_util->progressValue() > 0);
        updateBarText();
    });
    bind(m_util, QStringLiteral("errorImageFlag"), this, [this] {
        m_bar->setTxtColor(m_util->errorImageFlag() ? 0xFF0000 : 0x000000);
        updateBarText();
    });
    connect(Lang::getInstance(), &Lang::langChange, this, &UIWhiteBoard::updateBarText);
}

void UIWhiteBoard::bindRoomScale()
{
    // Cut before the check for a room, so that with no room left the board does not go on
    // following the old one.
    disconnect(m_roomScaleBinding);
    const auto room = qvliveModelLocator->currentRoom();
    if (!room)
        return;
    // The handler holds the room weakly: a shared pointer kept in a connection on the room itself
    // would keep that room alive.
    m_roomScaleBinding = bind(room.get(), QStringLiteral("wbScale"), this,
                              [this, weak = std::weak_ptr<Room>(room)] {
                                  if (const auto r = weak.lock())
                                      wbScaleListener(r->wbScale());
                              });
}

void UIWhiteBoard::wbScaleListener(double scale)
{
    // The board's size is set before the zoom is applied; resizeEvent keeps the same order.
    m_util->setWhiteBoardSize();
    m_util->setZoom(scale);
}

void UIWhiteBoard::updateBarText()
{
    m_bar->setTxt(m_util->errorImageFlag() ? Lang::getInstance()->getStrings(QStringLiteral("Public_HitRefresh"))
                                           : QStringLiteral("LOADING ") + QString::number(m_util->progressValue()) +
                                                 QLatin1Char('%'));
}

void UIWhiteBoard::updatePointer()
{
    const auto self = qvliveModelLocator->currentUser();
    // With no current user this is false, so the pointer may show; the presenter's own client does
    // not show it through this method.
    const bool presenter = self && self->userType() == WhiteBoardRights::PRESENTER_TYPE;
    m_wbPointer->setVisible(qvliveModelLocator->serverSelectTool() == QLatin1String("wbPointer") && !presenter);
}

void UIWhiteBoard::updateDrawingControl()
{
    // The one place here that writes the flag. It is worked out from the rights each time, so it
    // can be called after any change that might affect them.
    qvliveModelLocator->setWbControlEnabled(WhiteBoardRights::hasDrawingRights(qvliveModelLocator));
}

void UIWhiteBoard::updateScrollPolicy()
{
    // With a tool in hand and input allowed the bars are hidden; in all other cases they appear as
    // needed. Callers must have updated the view's takesInput first.
    const bool drawing = takesInput() && !qvliveModelLocator->wbSelectTool().isEmpty();
    const auto policy = drawing ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    m_scroller->setHorizontalScrollBarPolicy(policy);
    m_scroller->setVerticalScrollBarPolicy(policy);
}

bool UIWhiteBoard::takesInput() const
{
    return m_scroller->takesInput();
}

// ---------------------------------------------------------------- start

void UIWhiteBoard::init()
{
    // A call that comes too early is simply dropped, since hasComplete calls init itself once the
    // board is in place.
    if (!m_created)
        return;
    followChatConnection();
    // Without a room the zoom is 1, that is 100 %.
    changeScale(qvliveModelLocator->currentRoom() ? qvliveModelLocator->currentRoom()->wbScale() : 1);
    updateDrawingControl();
    setWBModelListener();
}

void UIWhiteBoard::hasComplete()
{
    if (m_created)
        return;
    m_created = true;
    init();
}

void UIWhiteBoard::changeScale(double scale)
{
    m_util->setZoom(scale);
}

void UIWhiteBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_util->setWhiteBoardSize();
    m_util->setZoom(qvliveModelLocator->currentRoom() ? qvliveModelLocator->currentRoom()->wbScale() : 1);
}

// ---------------------------------------------------------------- tools and control

void UIWhiteBoard::selectTool(const QString &toolCode)
{
    // If the factory has no tool for the code, the current tool stays in use. A new one is
    // initialised before it replaces the old.
    auto tool = DrawToolFactory::create(toolCode);
    if (!tool)
        return;
    tool->init(m_util);
    m_currentDraw = std::move(tool);
}

void UIWhiteBoard::setWBModelListener()
{
    // The flag alone is not enough: the rights are asked again here, so a flag set elsewhere
    // cannot open the board for input.
    const bool enabled = qvliveModelLocator->wbControlEnabled() && WhiteBoardRights::hasDrawingRights(qvliveModelLocator);
    if (enabled)
        selectTool(qvliveModelLocator->wbSelectTool());
    m_scroller->setTakesInput(enabled);
    // Drops a press in progress, so the moves and the release that follow are ignored once drawing
    // is no longer allowed.
    if (!enabled)
        m_pressed = false;
}

IDraw *UIWhiteBoard::replayDraw(const QString &userId) const
{
    const auto it = m_replays.find(userId);
    return it == m_replays.end() ? nullptr : it->second.tool.get();
}

QString UIWhiteBoard::replayTool(const QString &userId) const
{
    const auto it = m_replays.find(userId);
    return it == m_replays.end() ? QString() : it->second.toolCode;
}

bool UIWhiteBoard::isOwnId(const QString &userId) const
{
    const auto self = qvliveModelLocator->currentUser();
    // An empty id is never the own one, even if the current user's id were empty too.
    return self && !userId.isEmpty() && self->id() == userId;
}

// Decides whether a call with a sender's id is carried out. Empty ids are refused, and own ones
// too unless the own drawing is being taken in; then the board's contents pass without a look at
// the user list. Live calls need a known user who is a drawer now. `typed` is true for calls that
// carry a user type, which must then match the user's record; calls without one pass false.
bool UIWhiteBoard::admits(const QString &userId, const QString &userType, bool typed) const
{
    // The own echo is drawn already; the own strokes of the board's first contents are not.
    if (userId.isEmpty() || (isOwnId(userId) && !m_takingOwnDrawing)) {
        if (m_takingContents)
            qCDebug(lcRoomBoards) << "board" << m_wbID << "leaves an own call of its contents";
        return false;
    }
    // The drawing the server kept for the board comes with its contents: the server keeps only
    // what the room's drawers drew, who may have lost the floor or left the room since.
    if (m_takingContents)
        return true;
    const auto user = qvliveModelLocator->getUser(userId);
    if (!user || (typed && user->userType() != userType))
        return false;
    return WhiteBoardRights::isDrawer(qvliveModelLocator, userId);
}

IDraw *UIWhiteBoard::replayFor(const QString &toolCode, const QString &userId, const QString &userType)
{
    // The sender's type decides which of the two tool fields in the model follows the stroke; a
    // change of the server's tool also brings updatePointer into play.
    if (userType == WhiteBoardRights::PRESENTER_TYPE)
        qvliveModelLocator->setServerSelectTool(toolCode);
    else
        qvliveModelLocator->setMicSelectTool(toolCode);
    // Each sender has an entry of his own, made on first use, so two people drawing at once do not
    // disturb each other's stroke.
    Replay &replay = m_replays[userId];
    // The same code keeps the same tool object, so the state it built on the press is still there
    // for the moves and the release.
    if (replay.toolCode != toolCode || !replay.tool) {
        // A code without a tool keeps the sender's previous one.
        if (auto tool = DrawToolFactory::create(toolCode)) {
            tool->init(m_util);
            replay.tool = std::move(tool);
            replay.toolCode = toolCode;
        }
    }
    // Null if the sender's first code had no tool; the callers check for it.
    return replay.tool.get();
}

// ---------------------------------------------------------------- strokes

IDraw *UIWhiteBoard::strokeTool(const QString &toolCode, const QString &userId, const QString &userType, double x,
                                 double y)
{
    // Coordinates that are not finite are refused for local and received calls alike, before any
    // tool sees them.
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    // Local calls come with an empty id and skip admits, which would refuse it; their rights are
    // checked in onMouseDown.
    if (userId.isEmpty())
        return m_currentDraw.get();
    return admits(userId, userType, true) ? replayFor(toolCode, userId, userType) : nullptr;
}

void UIWhiteBoard::onDrawDown(const QString &toolCode, const QString &userId, const QString &userType, double x,
                              double y)
{
    if (IDraw *tool = strokeTool(toolCode, userId, userType, x, y))
        tool->onDrawDown(userId, userType, x, y);
}

void UIWhiteBoard::onDrawMove(const QString &toolCode, const QString &userId, const QString &userType, double x,
                              double y, double lineSize, double alpha, quint32 lineColor, quint32 fillColor)
{
    // Size and alpha are clamped and the colours cut to 24 bits for every caller, so 0xFF123456
    // reaches the tool as 0x123456.
    if (IDraw *tool = strokeTool(toolCode, userId, userType, x, y))
        tool->onDrawMove(userId, userType, x, y, lineSizeOf(lineSize), alphaOf(alpha), lineColor & 0xFFFFFFu,
                         fillColor & 0xFFFFFFu);
    // The pointer follows the presenter's moves whether or not a tool was found, so the sender is
    // checked again here. Local calls have an empty id and leave it alone.
    if (!userId.isEmpty() && userType == WhiteBoardRights::PRESENTER_TYPE && std::isfinite(x) && std::isfinite(y) &&
        admits(userId, userType, true))
        m_wbPointer->setPos(x, y);
}

void UIWhiteBoard::onDrawUp(const QString &toolCode, const QString &userId, const QString &userType, double x,
                            double y, double lineSize, double alpha, quint32 lineColor, quint32 fillColor)
{
    if (IDraw *tool = strokeTool(toolCode, userId, userType, x, y))
        tool->onDrawUp(userId, userType, x, y, lineSizeOf(lineSize), alphaOf(alpha), lineColor & 0xFFFFFFu,
                       fillColor & 0xFFFFFFu);
}

void UIWhiteBoard::onDrawRollOver(const QString &, const QString &userId, double, double)
{
    // This call carries no user type, so admits is told not to compare one.
    if (admits(userId, QString(), false))
        m_wbPointer->setVisible(true);
}

void UIWhiteBoard::onDrawRollOut(const QString &toolCode, const QString &userId)
{
    if (!admits(userId, QString(), false))
        return;
    qvliveModelLocator->setServerSelectTool(toolCode);
    // Hidden after the tool is written, because a change of serverSelectTool can run
    // updatePointer, which may show the pointer again.
    m_wbPointer->setVisible(false);
}

void UIWhiteBoard::onDrawKeyUp(const QString &, const QString &userId, const QString &userType, const QString &text,
                               quint32 color)
{
    // Received text is cut to kMaxPeerText characters before the tool gets it, and without a
    // current tool the call has no effect.
    if (m_currentDraw && admits(userId, userType, true))
        m_currentDraw->onDrawKeyUp(userId, userType, text.left(kMaxPeerText), color & 0xFFFFFFu);
}

void UIWhiteBoard::onDrawFoucusKeyUp(const QString &, const QString &userId, const QString &userType,
                                     const QString &text, quint32 color)
{
    if (m_currentDraw && admits(userId, userType, true))
        m_currentDraw->onFoucusOut(userId, userType, text.left(kMaxPeerText), color & 0xFFFFFFu);
}

void UIWhiteBoard::sendClear()
{
    if (!WhiteBoardRights::hasDrawingRights(qvliveModelLocator))
        return;
    // Clears here first, with an empty id to mark the call as local; with the own id admits would
    // refuse it as an echo.
    onClear(QString());
    const auto self = qvliveModelLocator->currentUser();
    send(QStringLiteral("onClear"), {Value(self ? self->id() : QString())});
}

void UIWhiteBoard::onClear(const QString &userId)
{
    if (!userId.isEmpty() && !admits(userId, QString(), false))
        return;
    qCDebug(lcRoomBoards) << "board" << m_wbID << "cleared by" << (userId.isEmpty() ? QStringLiteral("this client") : userId);
    // Everything is removed before initWB sets the board up again, and the size is applied last,
    // to the new state.
    m_util->removeAll();
    m_util->initWB();
    m_util->setWhiteBoardSize();
}

// ---------------------------------------------------------------- local input

void UIWhiteBoard::sendStroke(const char *handler, const QPointF &at, bool withPen)
{
    // Builds the arguments in the order the onDraw methods take them: tool, id, type, x, y, then
    // the pen values if wanted. Colours travel as doubles, which hold 24-bit values exactly, for
    // example 0xFFFFFF as 16777215.
    const auto self = qvliveModelLocator->currentUser();
    QList<Value> arguments{Value(qvliveModelLocator->wbSelectTool()), Value(self ? self->id() : QString()),
                           Value(self ? self->userType() : QString()), Value(at.x()), Value(at.y())};
    if (withPen) {
        const PenValues pen = currentPen();
        arguments << Value(pen.lineSize) << Value(pen.alpha) << Value(double(pen.lineColor))
                  << Value(double(pen.fillColor));
    }
    send(QString::fromLatin1(handler), arguments);
}

void UIWhiteBoard::onMouseDown(const QPointF &at)
{
    // A press is the start of everything: without a tool, input or rights m_pressed stays false,
    // and the moves and release that follow do nothing.
    if (qvliveModelLocator->wbSelectTool().isEmpty() || !takesInput() ||
        !WhiteBoardRights::hasDrawingRights(qvliveModelLocator))
        return;
    m_pressed = true;
    // A move held back from an earlier stroke must not be sent as part of this one.
    m_unsentMove.reset();
    onDrawDown(QString(), QString(), QString(), at.x(), at.y());
    sendStroke("onDrawDown", at, false);
}

void UIWhiteBoard::onMouseMove(const QPointF &at, bool buttonDown)
{
    // Moves count only while pressed: a pointer passing over the board sends nothing.
    if (!m_pressed || !buttonDown || qvliveModelLocator->wbSelectTool().isEmpty() || !takesInput())
        return;
    const PenValues pen = currentPen();
    // The local drawing takes every move; only the sending below is throttled.
    onDrawMove(QString(), QString(), QString(), at.x(), at.y(), pen.lineSize, pen.alpha, pen.lineColor, pen.fillColor);
    const qint64 now = platform::device::Clock::instance().monotonicMs();
    // A negative time means that no move was sent yet, so the first goes out at once. With a limit
    // of 25 moves a second the gap would be 1000 / 25 = 40 ms: a move 30 ms after the last one
    // sent is kept in m_unsentMove, where a later one replaces it.
    if (m_lastMoveSentMs >= 0 && now - m_lastMoveSentMs < 1000 / kMaxMovesPerSecond) {
        m_unsentMove = at;
        return;
    }
    m_lastMoveSentMs = now;
    m_unsentMove.reset();
    sendStroke("onDrawMove", at, true);
}

void UIWhiteBoard::onMouseUp(const QPointF &at)
{
    if (!m_pressed)
        return;
    // Cleared before the checks below, so the press ends even if the tool or the input was
    // withdrawn meanwhile.
    m_pressed = false;
    // The others draw a free-hand stroke from its moves: the last one held back by the throttle
    // goes out first, so their copy ends where this one does.
    const std::optional<QPointF> unsent = std::exchange(m_unsentMove, std::nullopt);
    if (qvliveModelLocator->wbSelectTool().isEmpty() || !takesInput())
        return;
    if (unsent)
        sendStroke("onDrawMove", *unsent, true);
    const PenValues pen = currentPen();
    onDrawUp(QString(), QString(), QString(), at.x(), at.y(), pen.lineSize, pen.alpha, pen.lineColor, pen.fillColor);
    // Sent after any held move, so the others get the points in the order they were drawn.
    sendStroke("onDrawUp", at, true);
}

void UIWhiteBoard::onRollOver()
{
    setCoursor();
}

void UIWhiteBoard::onRollOut()
{
    removeCoursor();
}

void UIWhiteBoard::setCoursor()
{
    const QString tool = qvliveModelLocator->wbSelectTool();
    // With nothing to draw with, a cursor set earlier is taken back instead of being left on the
    // board.
    if (tool.isEmpty() || !takesInput()) {
        removeCoursor();
        return;
    }
    if (tool == QLatin1String("wbPointer"))
        CursorUtils::changeCursor(&EmbedUtil::ICO_POINTER, 0, 0);
    else if (tool == QLatin1String("wbEraser"))
        CursorUtils::changeCursor(&EmbedUtil::ICO_ERASER, 0, -12);
    else if (tool == QLatin1String("wbRubber"))
        CursorUtils::changeCursor(&EmbedUtil::ICO_RUBBER, 0, -12);
    else
        CursorUtils::changeCursor(&EmbedUtil::ICO_PEN, 0, -16);
    m_cursorSet = true;
}

void UIWhiteBoard::removeCoursor()
{
    // Only a cursor this board has set is removed; without the check a board that goes away could
    // reset a cursor set by another.
    if (!m_cursorSet)
        return;
    m_cursorSet = false;
    CursorUtils::changeCursor(nullptr);
}

// ---------------------------------------------------------------- scroll following

void UIWhiteBoard::scheduleScrollSend()
{
    // A board in the background scrolls for itself alone: the others follow the board on show.
    if (m_scrollSendPending || !qvliveModelLocator->cbSynchOperate() || !isShownBoard() ||
        !WhiteBoardRights::hasDrawingRights(qvliveModelLocator))
        return;
    // The timer is not restarted by later changes: changes at 0, 40 and 120 ms lead to one sending
    // at about 150 ms, with the position reached by then.
    m_scrollSendPending = true;
    platform::device::Timer::singleShot(kScrollSendDelayMs, this, [this] {
        m_scrollSendPending = false;
        sendScrollPositions();
    });
}

void UIWhiteBoard::sendScrollPositions()
{
    const auto self = qvliveModelLocator->currentUser();
    // Checked again because the user, the synchronising or the board on show may have changed
    // while the timer ran.
    if (!self || !qvliveModelLocator->cbSynchOperate() || !isShownBoard())
        return;
    const QScrollBar *h = m_scroller->horizontalScrollBar();
    const QScrollBar *v = m_scroller->verticalScrollBar();
    // Each axis is sent only if it moved since its last sending, so a purely vertical scroll
    // causes one message. The maximum goes along because a position means little without it: 50 of
    // 200 is a quarter of the way.
    if (h->value() != m_sentScrollX) {
        m_sentScrollX = h->value();
        Value operation = Value::object();
        operation.set(QStringLiteral("wbHX"), h->value());
        operation.set(QStringLiteral("wbMaxX"), h->maximum());
        qvliveModelLocator->dispatcherSynchOperateEvent(self->id(), QStringLiteral("wbHorizontalScrollPosition"),
                                                        operation);
    }
    if (v->value() != m_sentScrollY) {
        m_sentScrollY = v->value();
        Value operation = Value::object();
        operation.set(QStringLiteral("wbVY"), v->value());
        operation.set(QStringLiteral("wbMaxY"), v->maximum());
        qvliveModelLocator->dispatcherSynchOperateEvent(self->id(), QStringLiteral("wbVerticalScrollPosition"),
                                                        operation);
    }
}

// Removes the old shapes and hides the picture on this client alone: unlike sendClear it sends
// nothing, and it does not set the board up again.
void UIWhiteBoard::clearForFile()
{
    m_util->removeOldShape();
    m_util->hideWBImage();
}
