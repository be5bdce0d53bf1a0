#pragma once

#include "model/WhiteboardWorkspaceView.h"
#include "platform/net/SharedObject.h"
#include "platform/value/Value.h"
#include "whiteboard/WhiteBoardView.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class IDraw;
class QGraphicsPixmapItem;
class QVHSlider;
class QvliveModelLocator;
class WhiteBoardUtil;

// One whiteboard: the page surface in its scroller, a loading bar over it while a page loads
// and the presenter's pointer on top. The local drawer's input is drawn at once by the local
// tool and goes to every participant through the board's shared object ("soWhiteBoard_<id>");
// strokes from others are replayed with one tool per sender. The page shown is kept in the
// shared object's page slot ("shareFileData_<id>"), so late joiners see it.
//
// Who draws is derived on every change of the local user, the microphone holder and the rights
// flag; strokes, clears and pages are taken only from the presenter or the microphone holder.
// The board opens its shared object once it is created and the chat connection is up, opens it
// again after every reconnection and closes it when it goes.
class UIWhiteBoard : public QWidget, public SharedFileBoard
{
    Q_OBJECT
public:
    static inline const QString WHITEBOARD_SO_NAME = QStringLiteral("soWhiteBoard");
    static inline const QString SHARE_FILEDATA_NAME = QStringLiteral("shareFileData");
    // Longest text taken from a peer.
    static constexpr int kMaxPeerText = 2000;
    // Pointer moves sent per second at most.
    static constexpr int kMaxMovesPerSecond = 60;

    explicit UIWhiteBoard(const QString &wbID, QWidget *parent = nullptr);
    ~UIWhiteBoard() override;

    QString wbID() const { return m_wbID; }
    // The page record shown, or null.
    const platform::Value &fileData() const { return m_fileData; }
    WhiteBoardView *wbScroller() const { return m_scroller; }
    WhiteBoardUtil *whiteBoardUtil() const { return m_util; }
    QVHSlider *bar() const { return m_bar; }
    QWidget *loadingBox() const { return m_loadingBox; }
    QGraphicsPixmapItem *wbPointer() const { return m_wbPointer; }
    bool created() const { return m_created; }
    platform::net::SharedObject *soWhiteBoard() const { return m_soWhiteBoard; }
    QString sharedObjectName() const { return WHITEBOARD_SO_NAME + QLatin1Char('_') + m_wbID; }
    QString pageSlotName() const { return SHARE_FILEDATA_NAME + QLatin1Char('_') + m_wbID; }
    // The page picture's address (empty when none) and how many page records the board wrote
    // for the others.
    QString backgroundUrl() const;
    int publishedCount() const { return m_publishedCount; }

    IDraw *currentDraw() const { return m_currentDraw.get(); }
    // The tool replaying a sender's strokes, and its code.
    IDraw *replayDraw(const QString &userId) const;
    QString replayTool(const QString &userId) const;
    bool takesInput() const;

    // Start: once created and while the chat connection is up.
    void init();
    void hasComplete();
    void changeScale(double scale);
    void selectTool(const QString &toolCode);
    // Attaches the local input while drawing control is on, detaches it otherwise.
    void setWBModelListener();

    // ---- strokes and clearing (received through the shared object, or local with an empty id)
    void onDrawDown(const QString &toolCode, const QString &userId, const QString &userType, double x, double y);
    void onDrawMove(const QString &toolCode, const QString &userId, const QString &userType, double x, double y,
                    double lineSize, double alpha, quint32 lineColor, quint32 fillColor);
    void onDrawUp(const QString &toolCode, const QString &userId, const QString &userType, double x, double y,
                  double lineSize, double alpha, quint32 lineColor, quint32 fillColor);
    void onDrawRollOver(const QString &toolCode, const QString &userId, double x, double y);
    void onDrawRollOut(const QString &toolCode, const QString &userId);
    void onDrawKeyUp(const QString &toolCode, const QString &userId, const QString &userType, const QString &text,
                     quint32 color);
    void onDrawFoucusKeyUp(const QString &toolCode, const QString &userId, const QString &userType,
                           const QString &text, quint32 color);
    void sendClear();
    void onClear(const QString &userId);
    void sendSelectTool() {}

    // ---- local input, in the surface's coordinates
    void onMouseDown(const QPointF &at);
    void onMouseMove(const QPointF &at, bool buttonDown = true);
    void onMouseUp(const QPointF &at);
    void onRollOver();
    void onRollOut();
    void setCoursor();
    void removeCoursor();

    // ---- the page and the shared object
    void connectSharedObject();
    void soWhiteBoardOnSyncHandler(const QList<platform::Value> &changeList);
    void openFile(const QString &id, const QString &converType, const QString &fileType, const QString &fileName,
                  const QString &filePath, const QString &url, int count, int currentCount, bool save) override;
    // Takes away the old drawing and page before another file opens.
    void clearForFile() override;
    void removeFile(bool save);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Replay
    {
        QString toolCode;
        std::unique_ptr<IDraw> tool;
    };

    void bindModel();
    void bindRoomScale();
    void updateDrawingControl();
    void updateScrollPolicy();
    void updatePointer();
    void updateBarText();
    void followChatConnection();
    void wbScaleListener(double scale);
    // The message passes the room check: a drawer of the room, with the type the room lists.
    bool admits(const QString &userId, const QString &userType, bool typed) const;
    bool isOwnId(const QString &userId) const;
    // The sender's replay tool for `toolCode` (rebuilt when the sender changed tool).
    IDraw *replayFor(const QString &toolCode, const QString &userId, const QString &userType);
    // The tool a stroke message goes to: the local tool for an empty id, else the sender's replay
    // tool when the room admits the sender; null for a position that is no number.
    IDraw *strokeTool(const QString &toolCode, const QString &userId, const QString &userType, double x, double y);
    void send(const QString &handler, const QList<platform::Value> &arguments);
    void sendStroke(const char *handler, const QPointF &at, bool withPen);
    void installClient();
    void applyPageRecord(const platform::Value &record);
    // The strokes that come with the object's contents are drawn whoever drew them, and with
    // its first contents the own ones too.
    void takeKeptDrawing();
    // A page address from a peer's record: rebuilt from the room's shared-file list, else
    // taken only as http or https on one of the room's own hosts.
    QString receivedPageAddress(const platform::Value &record, int count, int currentCount) const;
    // This board is the one the room shows (its tab is the room's current whiteboard).
    bool isShownBoard() const;
    void scheduleScrollSend();
    void sendScrollPositions();

    QString m_wbID;
    QvliveModelLocator *qvliveModelLocator;
    platform::Value m_fileData = platform::Value::null();
    // The page record as the page slot holds it for the page shown (null: none), so that the
    // object's contents given again after a reconnection are told apart from a new page.
    platform::Value m_slotPage = platform::Value::null();
    bool m_contentsTaken = false;
    bool m_takingOwnDrawing = false;
    bool m_takingContents = false;      // while the object's contents are delivered
    WhiteBoardView *m_scroller;
    WhiteBoardUtil *m_util;
    QWidget *m_loadingBox;
    QVHSlider *m_bar;
    QGraphicsPixmapItem *m_wbPointer;
    bool m_created = false;
    bool m_cursorSet = false;
    bool m_pressed = false;
    qint64 m_lastMoveSentMs = -1;
    std::optional<QPointF> m_unsentMove;        // the last move the throttle held back
    QPointer<platform::net::SharedObject> m_soWhiteBoard;
    std::weak_ptr<platform::net::NetConnection> m_soConnection;     // the one it was opened on
    std::unique_ptr<IDraw> m_currentDraw;
    std::map<QString, Replay> m_replays;
    int m_publishedCount = 0;
    QMetaObject::Connection m_roomScaleBinding;
    int m_sentScrollX = -1;
    int m_sentScrollY = -1;
    bool m_scrollSendPending = false;
};
