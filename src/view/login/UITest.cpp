/*
 * Builds a three-column panel for trying out parts of the program by hand: tiles that switch the
 * root view, a slider, a scrolled picture and two text inputs. The tiles are made by makeTile,
 * which also puts them under this view's event filter for their hover picture.
 * bordercontainer3_clickHandler fills the model with a sample room and user and then takes the
 * same path as the room tile, while loadShareFileData requests the file list under the same sample
 * id. init() registers the panel in the model once the event loop runs.
 */
#include "view/login/UITest.h"

#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/RequestUtil.h"
#include "framework/RootViewStack.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "skins/QVHSlider.h"
#include "skins/StyleClass.h"
#include "viewkit/RemoteImage.h"
#include "viewkit/ViewSupport.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
// One id serves as the room's id, the user's id and account, and the room of the file-list
// request, so the sample data fit together.
const QString kSampleRoom = QStringLiteral("99");

// Puts the picture into the Window brush, which Qt paints as the widget's background only because
// makeTile turned autoFillBackground on.
void tileBackground(QFrame *tile, const AssetImage &image)
{
    QPalette palette = tile->palette();
    palette.setBrush(QPalette::Window, QBrush(image.pixmap()));
    tile->setPalette(palette);
}
} // namespace

UITest::UITest(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UITest"));
    auto *mainRow = new QHBoxLayout(this);
    mainRow->setContentsMargins(50, 50, 50, 50);
    mainRow->setAlignment(Qt::AlignTop);
    QList<QVBoxLayout *> columns;
    // Stretch 1 for the three columns shares the width equally among them, and the spacing of 50
    // starts their content at the same height.
    for (int i = 0; i < 3; ++i) {
        auto *column = new QVBoxLayout;
        column->setAlignment(Qt::AlignTop);
        column->addSpacing(50);
        mainRow->addLayout(column, 1);
        columns << column;
    }
    m_loginTile = makeTile(this, QStringLiteral("boxShareFile"), QStringLiteral("登录界面"));
    columns[0]->addWidget(m_loginTile);
    columns[0]->addSpacing(50);
    m_img = makeTile(this, QStringLiteral("img"), QStringLiteral("主界面"));
    columns[0]->addWidget(m_img);
    connect(ClickRule::on(m_loginTile), &ClickRule::clicked, this, &UITest::bordercontainer1_clickHandler);
    connect(ClickRule::on(m_img), &ClickRule::clicked, this, &UITest::bordercontainer2_clickHandler);
    columns[0]->addSpacing(50);
    // The slider widens its own box beyond 200 x 15 so that its thumb, which rises 8 pixels above
    // the track, stays whole: it is placed by hand in a holder with that much room around it.
    constexpr int kThumbRoom = 8;
    auto *sliderBox = new QWidget(this);
    // 200 + 2 * 8 by 15 + 2 * 8 makes a holder of 216 x 31; the slider then sits at (8, 8) in it.
    sliderBox->setFixedSize(200 + 2 * kThumbRoom, 15 + 2 * kThumbRoom);
    m_btHSlider = new QVHSlider(sliderBox);
    m_btHSlider->setObjectName(QStringLiteral("btHSlider"));
    m_btHSlider->setGeometry(kThumbRoom, kThumbRoom, 200, 15);
    m_btHSlider->setMinimum(0);
    m_btHSlider->setMaximum(50);
    m_btHSlider->setSnapInterval(5);
    m_btHSlider->setThumbTop(-8);
    m_btHSlider->setCornerRadius(6);
    m_btHSlider->setTrackColor(0x666666);
    m_btHSlider->setTrackHighLightColor(0x6AC3ED);
    m_btHSlider->setShowDataTip(false);
    m_btHSlider->setStyle(QStringLiteral("liveDragging"), true);
    m_btHSlider->setCursor(Qt::PointingHandCursor);
    columns[0]->addWidget(sliderBox);

    m_msgScroller = new QScrollArea(this);
    m_msgScroller->setObjectName(QStringLiteral("msgScroller"));
    // Created without a parent because setWidget() below hands it to the scroll area, which owns
    // it from then on. Its fixed size stays as it is, so the area scrolls the picture instead of
    // shrinking it.
    auto *picture = new RemoteImage;
    picture->setFixedSize(892, 1263);
    picture->setFill(true);
    // The two parts are joined without a separator, so the configured fileServer has to end with
    // its own slash.
    picture->setSource(ModelNeighbours::config(QStringLiteral("fileServer")) + QStringLiteral("sample.jpg"));
    m_msgScroller->setWidget(picture);
    columns[1]->addWidget(m_msgScroller, 1);

    m_ti = new QLineEdit(this);
    m_ti->setObjectName(QStringLiteral("ti"));
    m_ti->setFixedHeight(40);
    StyleClass::set(m_ti, QStringLiteral("bigField"));
    columns[2]->addWidget(m_ti);
    m_ta = new QTextEdit(this);
    m_ta->setObjectName(QStringLiteral("ta"));
    m_ta->setAcceptRichText(false);
    m_ta->setFixedHeight(300);
    columns[2]->addWidget(m_ta);
    QMetaObject::invokeMethod(this, &UITest::init, Qt::QueuedConnection);
}

QFrame *UITest::makeTile(QWidget *parent, const QString &name, const QString &caption)
{
    auto *tile = new QFrame(parent);
    tile->setObjectName(name);
    tile->setFixedSize(61, 45);
    tile->setFrameShape(QFrame::Box);
    tile->setAutoFillBackground(true);
    tileBackground(tile, EmbedUtil::ctrl_bg);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *label = new QLabel(caption, tile);
    // The caption lets the mouse through, so that the tile itself is the target of clicks wherever
    // they land on it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(label, 0, Qt::AlignCenter);
    tile->installEventFilter(this);
    return tile;
}

void UITest::init()
{
    if (m_initDone)
        return;
    m_initDone = true;
    model()->setUiTest(this);
}

void UITest::bordercontainer1_clickHandler()
{
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_LOGIN()));
}

void UITest::bordercontainer2_clickHandler()
{
    RootViewStack::show(model()->uiMain(), int(QvliveModelLocator::STATE_VIEW_ROOM()));
}

// The room and the user go into the model before the view is switched, so the room view finds both
// when it comes up.
void UITest::bordercontainer3_clickHandler()
{
    auto room = std::make_shared<Room>();
    room->setId(kSampleRoom);
    room->setRoomName(QStringLiteral("Sample room"));
    room->setRoomMode(0);
    room->setRoomLayout(QStringLiteral("1"));
    room->setVideosLayout(QStringLiteral("1"));
    model()->setCurrentRoom(room);
    auto user = std::make_shared<User>();
    user->setId(kSampleRoom);
    user->setAccount(kSampleRoom);
    user->setName(QStringLiteral("Sample user"));
    model()->setCurrentUser(user);
    bordercontainer2_clickHandler();
}

// The reply goes straight to the room view's static list handler. The fault handler is left empty,
// so this panel does nothing of its own when the request fails.
void UITest::loadShareFileData()
{
    QvliveModelLocator *m = model();
    platform::Value params = m->webRequestForm(QStringLiteral("listUploadFile"));
    params.set(QStringLiteral("roomID"), kSampleRoom);
    RequestUtil::httpLoader(
        m->httpUrl(), params,
        [](const QString &reply) { UIRoom::applyShareFileList(reply, std::nullopt, false); }, {},
        QvliveModelLocator::REQUEST_METHOD(), true, this);
}

// Swaps a tile's picture as the mouse enters and leaves. Other watched objects fall through, and
// the base class's answer lets the tile handle the event too.
bool UITest::eventFilter(QObject *watched, QEvent *event)
{
    auto *tile = qobject_cast<QFrame *>(watched);
    if (tile && (tile == m_loginTile || tile == m_img)) {
        if (event->type() == QEvent::Enter)
            tileBackground(tile, EmbedUtil::ctrl_bg_hover);
        else if (event->type() == QEvent::Leave)
            tileBackground(tile, EmbedUtil::ctrl_bg);
    }
    return QWidget::eventFilter(watched, event);
}
