#include "view/login/UIConnectError.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "common/IcoTool.h"
#include "common/UIButton.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/login/UIInitialize.h"
#include "view/login/UILogin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;

QLabel *reasonTextLine(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    StyleClass::set(line, QStringLiteral("plainText"));
    return line;
}
}

UIConnectError::UIConnectError(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UIConnectError"));
    auto *outer = new QVBoxLayout(this);
    auto *messageBox = new QWidget(this);
    messageBox->setObjectName(QStringLiteral("messageBox"));
    // The drawn size, taller where the reason takes more lines (a dissolution's message).
    messageBox->setFixedWidth(400);
    messageBox->setMinimumHeight(146);
    outer->addWidget(messageBox, 0, Qt::AlignCenter);
    auto *column = new QVBoxLayout(messageBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *topRow = new QWidget(messageBox);
    topRow->setMinimumHeight(80);
    auto *top = new QHBoxLayout(topRow);
    m_icon = new QLabel(topRow);
    m_icon->setObjectName(QStringLiteral("connectErrorIco"));
    top->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QWidget(topRow);
    texts->setMinimumHeight(60);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    // Centred by stretches, not by the layouts' alignment: an aligned layout sizes its content by
    // its preferred width, so a reason wrapped to the narrower column lost its last line.
    textColumn->addStretch(1);
    m_reason = reasonTextLine(texts);
    m_reason->setObjectName(QStringLiteral("reasonLine"));
    textColumn->addWidget(m_reason);
    m_closing = reasonTextLine(texts);
    m_closing->setObjectName(QStringLiteral("closingLine"));
    m_closing->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textColumn->addWidget(m_closing);
    textColumn->addStretch(1);
    top->addWidget(texts, 1);
    column->addWidget(topRow);

    m_buttonRow = new QWidget(messageBox);
    m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
    m_buttonRow->setFixedHeight(60);
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(2, 0, 2, 0);
    buttons->setSpacing(8);
    m_loginButton = new UIButton(m_buttonRow);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_closeButton = new UIButton(m_buttonRow);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addStretch(1);
    buttons->addWidget(m_loginButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    column->addWidget(m_buttonRow);
    connect(m_closeButton, &UIButton::clicked, this, &UIConnectError::closePage);
    connect(m_loginButton, &UIButton::clicked, this, &UIConnectError::backToLogin);

    ViewBinding::onModel(this, {QStringLiteral("red5ConnectError")}, [this] {
        // Where the ending gave no reason of its own, the general one stands in.
        const QString reason = model()->red5ConnectError();
        m_reason->setText(reason.isEmpty() ? text(QStringLiteral("UIConnectError_Disconnected")) : reason);
    });
    // The room's own word (dissolved, locked, ...) shows the notice's icon; a broken or refused
    // connection the network's.
    ViewBinding::onModel(this, {QStringLiteral("red5ConnectNotice")}, [this] {
        m_icon->setPixmap(model()->red5ConnectNotice() ? IcoTool::ICO_INFO_ALERT().pixmap()
                                                       : AssetCatalogue::views_connectErrorIco.pixmap());
    });
    // Only a user who was in the room has left it.
    const auto closingLine = [this] {
        m_closing->setText(text(model()->loadRoomDataFlag() ? QStringLiteral("UIConnectError_ExitSystem")
                                                            : QStringLiteral("UIConnectError_NotEntered")));
    };
    ViewBinding::onModel(this, {QStringLiteral("loadRoomDataFlag")}, closingLine);
    ViewBinding::onLang(this, [this, closingLine] {
        closingLine();
        m_closeButton->setText(text(QStringLiteral("UIConnectError_ClosePage")));
        m_loginButton->setText(text(QStringLiteral("UIConnectError_BackToLogin")));
        if (model()->red5ConnectError().isEmpty())
            m_reason->setText(text(QStringLiteral("UIConnectError_Disconnected")));
    });
    ViewBinding::onModel(this, {QStringLiteral("currentPlatform")}, [this] {
        m_buttonRow->setVisible(model()->currentPlatform() != QLatin1String("3"));
    });
    QSizePolicy keep = m_closeButton->sizePolicy();
    keep.setRetainSizeWhenHidden(false);
    m_closeButton->setSizePolicy(keep);
    m_closeButton->setVisible(platform::Value(ModelNeighbours::config(QStringLiteral("hideClosePage"))).toNumber() != 1);
    QMetaObject::invokeMethod(this, &UIConnectError::init, Qt::QueuedConnection);
}

void UIConnectError::init()
{
    if (m_initDone)
        return;
    m_initDone = true;
    model()->setUiConnectError(this);
}

void UIConnectError::backToLogin()
{
    UIInitialize::backToLogin();
    // The stay that was sent out is over: a password the login does not remember is typed anew.
    // Cancel in the room-password view keeps it, as the login view's own fields were left.
    if (auto *login = qobject_cast<UILogin *>(model()->uiLogin().data()))
        login->forgetUnrememberedPassword();
}

void UIConnectError::closePage()
{
    // In a web page the page closes itself; a window of its own ends the program, as closing
    // the window does.
    if (!ModelNeighbours::callPage(QStringLiteral("closePage")))
        ModelNeighbours::exitApplication();
}
