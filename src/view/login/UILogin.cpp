/*
 * Builds the login form in code, ties its texts, rows and sizes to the shared model, and turns
 * typed, remembered or launch values into a room entry. The constructor creates the widgets, binds
 * them and queues init, which fills the fields and may enter at once. A click, Enter in the
 * password field, a launch naming everything and a remembered automatic login all meet in
 * startEntry, which hands over to the model's UIInitialize. Values travel through the model, so
 * they must be set there before startEntry runs. m_entryInProgress holds off a second entry and
 * any room look-up until loginEnabled(true) clears it. Changes of text, row or window size end in
 * fitPanel and placeHeader, which size the panel and lay the header over it.
 */
#include "view/login/UILogin.h"

#include "app/Lang.h"
#include "assets/AssetCatalogue.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/UIButton.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/PendingLayouts.h"
#include "viewkit/RemoteImage.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/SkinnedRadioButton.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/login/EntryAlert.h"
#include "view/login/RememberedLogin.h"
#include "view/login/UIInitialize.h"
#include "vo/Room.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using ViewSupport::model;
using ViewSupport::setShownInLayout;
using ViewSupport::text;

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested.
bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

constexpr int kHeaderRise = 16;      // the header pictures reach this far above the panel

} // namespace

// The order matters: the rows need skBox's layout, bindModel touches nearly every widget including
// the header's, and init relies on the bindings. A widget used in bindModel must therefore be
// created above that call.
UILogin::UILogin(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UILogin"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_uiBox = new QWidget(this);
    m_uiBox->setObjectName(QStringLiteral("uiBox"));
    outer->addStretch(2);
    // Stretches of 2, 96 and 2 add up to 100, so uiBox gets about 96 % of the view's width; at
    // 1000 pixels that is some 960, with 20 left free on either side.
    outer->addWidget(m_uiBox, 96);
    outer->addStretch(2);
    auto *uiColumn = new QVBoxLayout(m_uiBox);
    uiColumn->setContentsMargins(0, 0, 0, 0);
    m_loginPanel = new QWidget(m_uiBox);
    m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
    uiColumn->addWidget(m_loginPanel, 0, Qt::AlignCenter);

    // loginBox is a child of loginPanel but in no layout of it. placeHeader sets its geometry by
    // hand, which is what lets the form slide up for an on-screen keyboard while the panel keeps
    // its place.
    m_loginBox = new QFrame(m_loginPanel);
    m_loginBox->setObjectName(QStringLiteral("loginBox"));
    StyleClass::set(m_loginBox, QStringLiteral("bgGradient titleBox"));
    auto *columns = new QHBoxLayout(m_loginBox);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto *logoColumn = new QWidget(m_loginBox);
    logoColumn->setObjectName(QStringLiteral("logoColumn"));
    logoColumn->setFixedWidth(310);
    auto *logoLayout = new QVBoxLayout(logoColumn);
    logoLayout->setAlignment(Qt::AlignCenter);
    m_sideImage = new RemoteImage(logoColumn);
    m_sideImage->setObjectName(QStringLiteral("sideImage"));
    logoLayout->addWidget(m_sideImage, 0, Qt::AlignCenter);
    columns->addWidget(logoColumn);

    auto *dividerColumn = new QWidget(m_loginBox);
    dividerColumn->setObjectName(QStringLiteral("dividerColumn"));
    dividerColumn->setFixedWidth(1);
    auto *dividerLayout = new QVBoxLayout(dividerColumn);
    dividerLayout->setContentsMargins(0, 15, 0, 0);
    auto *divider = new QLabel(dividerColumn);
    divider->setObjectName(QStringLiteral("dividerImage"));
    divider->setPixmap(AssetCatalogue::views_login_line.pixmap());
    dividerLayout->addWidget(divider, 0, Qt::AlignCenter);
    columns->addWidget(dividerColumn);

    auto *skBox = new QWidget(m_loginBox);
    skBox->setObjectName(QStringLiteral("skBox"));
    auto *rows = new QVBoxLayout(skBox);
    // Kept as a member because fitPanel resets these margins whenever the form's width is worked
    // out again.
    m_skRows = rows;
    rows->setContentsMargins(0, 100, 0, 0);
    rows->setSpacing(10);
    rows->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->addWidget(skBox, 1);

    m_roomIdRow = makeRow(skBox, &m_roomIdLabel, QStringLiteral("roomIdRow"));
    m_tiRoomID = makeInput(m_roomIdRow, QStringLiteral("tiRoomID"));
    m_accountRow = makeRow(skBox, &m_accountLabel, QStringLiteral("accountRow"));
    m_tiAccount = makeInput(m_accountRow, QStringLiteral("tiAccount"));
    m_passwordRow = makeRow(skBox, &m_passwordLabel, QStringLiteral("passwordRow"));
    m_tiPassword = makeInput(m_passwordRow, QStringLiteral("tiPassword"));
    m_tiPassword->setEchoMode(QLineEdit::Password);

    m_languageRow = makeRow(skBox, &m_languageLabel, QStringLiteral("languageRow"));
    m_landBox = new QWidget(m_languageRow);
    m_landBox->setObjectName(QStringLiteral("landBox"));
    m_landLayout = new QHBoxLayout(m_landBox);
    m_landLayout->setContentsMargins(0, 0, 0, 0);
    m_landLayout->setSpacing(8);
    m_landLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_languageRow->layout()->addWidget(m_landBox);
    // Texts are never cut: where the row is short, the label's column gives way down to the
    // label's own text before the panel grows (fitPanel).
    auto *languageLayout = static_cast<QHBoxLayout *>(m_languageRow->layout());
    m_languageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    languageLayout->setStretchFactor(m_languageLabel, 1000);
    languageLayout->setStretchFactor(m_landBox, 1);
    m_userReg = new QLabel(m_languageRow);
    m_userReg->setObjectName(QStringLiteral("user_reg"));
    m_userReg->setTextFormat(Qt::PlainText);
    m_userReg->setCursor(Qt::PointingHandCursor);
    QFont underlined = m_userReg->font();
    underlined.setUnderline(true);
    m_userReg->setFont(underlined);
    connect(ClickRule::on(m_userReg), &ClickRule::clicked, this, [] {
        model()->openUrl(ModelNeighbours::config(QStringLiteral("http_reg")), QStringLiteral("_blank"));
    });
    m_languageRow->layout()->addWidget(m_userReg);
    m_langRbg = new QButtonGroup(this);
    m_langRbg->setObjectName(QStringLiteral("langRbg"));
    // buttonClicked is emitted for a user's click and not for setChecked, so preselecting a
    // language in init does not start a language change. The code handed on is the "data" property
    // that init puts on each radio button.
    connect(m_langRbg, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *button) { rb_itemClickHandler(button->property("data").toString()); });

    m_optionRow = new QWidget(skBox);
    m_optionRow->setObjectName(QStringLiteral("optionRow"));
    auto *options = new QHBoxLayout(m_optionRow);
    options->setContentsMargins(0, 0, 0, 0);
    // The indent lines the boxes up with the inputs where there is room and gives way where
    // there is none: the boxes keep their whole labels.
    m_optionIndent = new QWidget(m_optionRow);
    m_optionIndent->setFixedHeight(1);
    m_optionIndent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    options->addWidget(m_optionIndent, 1000);
    m_cbRememberLogin = new SkinnedCheckBox(m_optionRow);
    m_cbRememberLogin->setObjectName(QStringLiteral("cbRememberLogin"));
    m_cbRememberLogin->setCursor(Qt::PointingHandCursor);
    m_cbRememberLogin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    options->addWidget(m_cbRememberLogin);
    m_cbAutomaticLogin = new SkinnedCheckBox(m_optionRow);
    m_cbAutomaticLogin->setObjectName(QStringLiteral("cbAutomaticLogin"));
    m_cbAutomaticLogin->setCursor(Qt::PointingHandCursor);
    m_cbAutomaticLogin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    options->addWidget(m_cbAutomaticLogin);
    options->addStretch(1);
    rows->addWidget(m_optionRow);

    m_buttonRow = new QWidget(skBox);
    m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 5, 0, 5);
    m_buttonIndent = new QWidget(m_buttonRow);
    m_buttonIndent->setFixedHeight(1);
    buttons->addWidget(m_buttonIndent);
    m_btnStack = new QStackedWidget(m_buttonRow);
    m_btnStack->setObjectName(QStringLiteral("btnStack"));
    buttons->addWidget(m_btnStack, 1);
    rows->addWidget(m_buttonRow);
    // Builds one page of the button stack and returns its two buttons through the out parameters.
    // The members they point to are filled inside the loop, so the connections have to come after
    // it.
    const auto makePage = [this](const QString &name, int mw, int h, const QString &captionClass, UIButton **user,
                                 UIButton **visitor) {
        auto *page = new QWidget(m_btnStack);
        page->setObjectName(name);
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (UIButton **slot : {user, visitor}) {
            auto *button = new UIButton(page);
            button->setMw(mw);
            button->setH(h);
            button->setCaptionClass(captionClass);
            row->addWidget(button);
            *slot = button;
        }
        // The lambda copies the button pointer itself, since the parameter `user` is gone once
        // makePage returns. The second argument is the kind of login, 0 for an account and 1 for a
        // visitor, and ends up as the model's visitor flag.
        connect(*user, &UIButton::clicked, this, [this, button = *user] { buttonClicked(button, 0); });
        connect(*visitor, &UIButton::clicked, this, [this, button = *visitor] { buttonClicked(button, 1); });
        m_btnStack->addWidget(page);
    };
    // The order of these two calls fixes the page index: 0 is the normal page and 1 the large one,
    // which applyLayoutSize relies on when it picks a page.
    makePage(QStringLiteral("normalButtonPage"), 80, 35, QString(), &m_userLogin, &m_visitorLogin);
    makePage(QStringLiteral("largeButtonPage"), 120, 65, QStringLiteral("bw"), &m_userLogin2, &m_visitorLogin2);
    m_userLogin->setObjectName(QStringLiteral("userLogin"));
    m_visitorLogin->setObjectName(QStringLiteral("visitorLogin"));
    m_userLogin2->setObjectName(QStringLiteral("userLogin2"));
    m_visitorLogin2->setObjectName(QStringLiteral("visitorLogin2"));
    rows->addStretch(1);

    buildHeader();
    bindModel();
    // Queued, so init runs from the event loop after construction is over, when code that creates
    // this view has had its chance to finish.
    QMetaObject::invokeMethod(this, &UILogin::init, Qt::QueuedConnection);
}

// Adds a row to the parent's column and hands the label back through `label`. The parent must
// already have a QVBoxLayout, because the cast below is unchecked. Rows appear in the order of the
// calls.
QWidget *UILogin::makeRow(QWidget *parent, QLabel **label, const QString &name)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    *label = new QLabel(row);
    (*label)->setTextFormat(Qt::PlainText);
    (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(*label);
    static_cast<QVBoxLayout *>(parent->layout())->addWidget(row);
    return row;
}

// The frame draws the border, so the line edit's own frame is switched off. The row must come from
// makeRow or have a QHBoxLayout too, as the cast is unchecked. The event filter gives the field
// its Enter key handling and, for the room number, the look-up on losing focus.
QLineEdit *UILogin::makeInput(QWidget *row, const QString &name)
{
    auto *frame = new QFrame(row);
    StyleClass::set(frame, QStringLiteral("whiteBorderBox"));
    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(1, 1, 1, 1);
    auto *input = new QLineEdit(frame);
    input->setObjectName(name);
    input->setFrame(false);
    input->setAttribute(Qt::WA_MacShowFocusRect, false);
    box->addWidget(input);
    row->layout()->addWidget(frame);
    static_cast<QHBoxLayout *>(row->layout())->setStretchFactor(frame, 1);
    input->installEventFilter(this);
    return input;
}

// Creates the header's parts with their fixed sizes only. Where they go depends on the panel's
// width, so placeHeader moves them each time that may have changed.
void UILogin::buildHeader()
{
    // The header lies above the panel and reaches above its upper edge; only its pictures and
    // the close box take the pointer, the rest of the panel beneath stays usable.
    m_hBox = new QWidget(this);
    m_hBox->setObjectName(QStringLiteral("hBox"));
    m_headLeft = new QLabel(m_hBox);
    m_headLeft->setObjectName(QStringLiteral("headLeft"));
    m_headLeft->setPixmap(AssetCatalogue::views_login_head_left.pixmap());
    m_headLeft->adjustSize();
    m_headBox = new QFrame(m_hBox);
    m_headBox->setObjectName(QStringLiteral("headBox"));
    m_headBox->setFixedSize(310, 62);
    StyleClass::set(m_headBox, QStringLiteral("headFrame"));
    m_imgLogin = new RemoteImage(m_headBox);
    m_imgLogin->setObjectName(QStringLiteral("imgLogin"));
    m_imgLogin->setFill(true);
    // The picture is 306 by 58 at (2, 2) inside a box of 310 by 62, which leaves a rim of 2 pixels
    // on every side. A change to the box's size needs the same change here.
    m_imgLogin->setGeometry(2, 2, 306, 58);
    m_headRight = new QLabel(m_hBox);
    m_headRight->setObjectName(QStringLiteral("headRight"));
    m_headRight->setPixmap(AssetCatalogue::views_login_head_right.pixmap());
    m_headRight->adjustSize();
    m_closeBox = new QWidget(m_hBox);
    m_closeBox->setObjectName(QStringLiteral("closeBox"));
    m_closeBox->setFixedSize(30, 30);
    m_closeBox->setCursor(Qt::PointingHandCursor);
    auto *closeLayout = new QHBoxLayout(m_closeBox);
    closeLayout->setContentsMargins(0, 0, 0, 0);
    m_imgClose = new QLabel(m_closeBox);
    m_imgClose->setObjectName(QStringLiteral("imgClose"));
    m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE.pixmap());
    // The label lets the pointer through, so clicks land on closeBox, where the click rule and the
    // event filter are attached.
    m_imgClose->setAttribute(Qt::WA_TransparentForMouseEvents);
    closeLayout->addWidget(m_imgClose, 0, Qt::AlignCenter);
    m_closeBox->installEventFilter(this);
    connect(ClickRule::on(m_closeBox), &ClickRule::clicked, this, [] { model()->exitRoom(); });
    m_roomNameBox = new QWidget(m_hBox);
    m_roomNameBox->setObjectName(QStringLiteral("roomNameBox"));
    auto *nameLayout = new QHBoxLayout(m_roomNameBox);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_roomNameLabel = new QLabel(m_roomNameBox);
    m_roomNameLabel->setObjectName(QStringLiteral("roomNameLabel"));
    m_roomNameLabel->setTextFormat(Qt::PlainText);
    StyleClass::set(m_roomNameLabel, QStringLiteral("lw roomNameText"));
    nameLayout->addWidget(m_roomNameLabel, 0, Qt::AlignCenter);
    m_hBox->raise();
}

// Connects model, room and language to the widgets. The lambdas capture `this` and the model
// pointer, and those that change a text or a row's visibility finish with refit or placeHeader,
// because either can change the size the panel needs or the header's mask.
void UILogin::bindModel()
{
    using namespace ViewBinding;
    QvliveModelLocator *m = model();
    // roomHeight decides between the normal and the large form, so a change of it has to restyle
    // everything and not merely move the panel.
    onModel(this, {QStringLiteral("roomHeight")}, [this] { applyLayoutSize(); });
    onLang(this, [this] {
        m_roomIdLabel->setText(text(QStringLiteral("UILogin_RoomID")));
        m_accountLabel->setText(text(QStringLiteral("UILogin_Account")));
        m_passwordLabel->setText(text(QStringLiteral("UILogin_Password")));
        m_languageLabel->setText(text(QStringLiteral("UILogin_Lang")));
        m_userReg->setText(text(QStringLiteral("UILogin_UserRegister")));
        m_cbRememberLogin->setText(text(QStringLiteral("UILogin_RememberLogin")));
        m_cbAutomaticLogin->setText(text(QStringLiteral("UILogin_AutomaticLogin")));
        for (UIButton *button : {m_userLogin, m_userLogin2})
            button->setText(text(QStringLiteral("UILogin_UserLogin")));
        for (UIButton *button : {m_visitorLogin, m_visitorLogin2})
            button->setText(text(QStringLiteral("UILogin_VisitorLogin")));
        refit();
    });
    // Platform "1" is the one that offers automatic login, and "3" the one without a close box.
    // refit follows because the check box takes part in the row's width and the close box in the
    // header's mask.
    onModel(this, {QStringLiteral("currentPlatform")}, [this, m] {
        const QString platform = m->currentPlatform();
        setShownInLayout(m_cbAutomaticLogin, platform == QLatin1String("1"), platform == QLatin1String("1"));
        m_closeBox->setVisible(platform != QLatin1String("3"));
        refit();
    });
    onModel(this, {QStringLiteral("resDir")},
            [this, m] { m_sideImage->setSource(m->resDir() + QStringLiteral("bg_login.png")); });
    onModel(this, {QStringLiteral("showRoomID")},
            [this, m] {
                // A row shown after a refused room holds that room's number, for the user to correct.
                if (m->showRoomID() && m_tiRoomID->text().isEmpty())
                    m_tiRoomID->setText(m->roomID());
                setShownInLayout(m_roomIdRow, m->showRoomID(), m->showRoomID());
                refit();
            });
    // A choice needs at least two languages: a missing list, an empty one or a single entry hides
    // the whole row, and with it the registration link that lies in it.
    const auto languages = [this, m] {
        const bool several = m->langList() && m->langList()->size() > 1;
        setShownInLayout(m_languageRow, several, several);
        refit();
    };
    // The row follows the list and what is added to it or taken from it.
    auto *listWatch = new QObject(this);
    onModel(this, {QStringLiteral("langList")}, [this, m, languages, listWatch] {
        // The connections to a list use a child of listWatch as their context, so deleting that
        // child cuts them. Without this, a list that was replaced but is still alive elsewhere
        // would go on driving the row.
        qDeleteAll(listWatch->findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly));
        languages();
        if (auto list = m->langList()) {
            auto *watch = new QObject(listWatch);
            using platform::binding::ObservableListBase;
            connect(list.get(), &ObservableListBase::reset, watch, languages);
            connect(list.get(), &ObservableListBase::itemsAdded, watch, languages);
            connect(list.get(), &ObservableListBase::itemsRemoved, watch, languages);
        }
    });
    // The title: the room's name once a room number has been looked up, else the login title.
    const auto title = [this, m] {
        const auto room = m->currentRoom();
        // The && binds before the ?:, so the room's name needs both a room number and a current
        // room; with either missing the login title is shown. placeHeader must follow, because the
        // mask is cut to the label's width and a longer name would otherwise be clipped.
        m_roomNameLabel->setText(!m->roomID().isEmpty() && room ? room->roomName() : text(QStringLiteral("UILogin_Title")));
        placeHeader();
    };
    onRoom(this, {QStringLiteral("roomName")}, title);
    onModel(this, {QStringLiteral("roomID")}, title);
    onLang(this, title);
    onRoom(this, {QStringLiteral("showReg"), QStringLiteral("visitor")}, [this, m] {
        const auto room = m->currentRoom();
        // Without a registration address the link is hidden whatever the room says. With an
        // address but no current room, neither branch runs and the link keeps the state it had.
        if (ModelNeighbours::config(QStringLiteral("http_reg")).isEmpty())
            setShownInLayout(m_userReg, false, false);
        else if (room)
            setShownInLayout(m_userReg, room->showReg() == 1, room->showReg() == 1);
        const bool hideVisitor = ModelNeighbours::config(QStringLiteral("hideVisitorLogin")) == QLatin1String("1");
        for (UIButton *button : {m_visitorLogin, m_visitorLogin2}) {
            const bool inLayout = room ? room->visitor() == 1 : true;
            // Visibility and place in the layout are decided apart. With hideVisitorLogin "1" and
            // a room whose visitor() is 1, shown is false while inLayout stays true. With no
            // current room, visitors count as admitted.
            const bool shown = !hideVisitor && (room ? room->visitor() == 1 : true);
            setShownInLayout(button, shown, inLayout);
        }
        refit();
    });
    // The header frames the configured logo: without a logo, or until its picture has come, the
    // header shows nothing rather than an empty frame.
    const auto header = [this] {
        // isVisibleTo(m_headBox) asks only whether the picture itself is hidden. isVisible() would
        // be false before the window is shown, and also after an earlier run hid headBox, so the
        // header could never come back.
        const bool logoShown = m_imgLogin->isVisibleTo(m_headBox) && m_imgLogin->hasPicture();
        for (QWidget *part : {static_cast<QWidget *>(m_headLeft), static_cast<QWidget *>(m_headBox),
                              static_cast<QWidget *>(m_headRight)})
            part->setVisible(logoShown);
        placeHeader();
    };
    // Connected before setSource below, so a picture that is ready at once is not missed. The
    // direct call at the end sets the state for the time until one arrives.
    connect(m_imgLogin, &RemoteImage::loaded, this, header);
    const QString logo = ModelNeighbours::config(QStringLiteral("loginLogo"));
    setShownInLayout(m_imgLogin, !logo.isEmpty(), !logo.isEmpty());
    m_imgLogin->setSource(logo);
    header();
}

// The comparison is strict: with the 500 that init sets for platforms "2" and "3", a room height
// of 500 still gives the normal form and 501 the large one.
bool UILogin::isLarge() const
{
    return model()->roomHeight() > m_bigHeight;
}

// Applies one of two sets of sizes. In the large form labels are 160 wide instead of 120, inputs
// 50 high instead of 30, and the button row 75 instead of 45, which its 65-pixel buttons plus two
// margins of 5 fill exactly.
void UILogin::applyLayoutSize()
{
    const bool large = isLarge();
    const QString style = large ? QStringLiteral("bw") : QStringLiteral("lw");
    const int labelWidth = large ? 160 : 120;
    for (QLabel *label : {m_roomIdLabel, m_accountLabel, m_passwordLabel}) {
        label->setFixedWidth(labelWidth);
        StyleClass::set(label, style);
    }
    m_languageLabel->setMinimumWidth(0);
    // Only a maximum, unlike the fixed width of the labels above, so that this column can shrink
    // when the languages need the space. The option row's indent below is treated the same way.
    m_languageLabel->setMaximumWidth(labelWidth);
    StyleClass::set(m_languageLabel, style);
    m_optionIndent->setMinimumWidth(0);
    m_optionIndent->setMaximumWidth(labelWidth);
    m_buttonIndent->setFixedWidth(large ? 160 : 120);
    for (QLineEdit *input : {m_tiRoomID, m_tiAccount, m_tiPassword}) {
        input->setFixedHeight(large ? 50 : 30);
        input->setTextMargins(0, large ? 8 : 2, 0, 0);
        StyleClass::set(input, style);
    }
    m_landBox->setFixedHeight(large ? 50 : 30);
    m_buttonRow->setFixedHeight(large ? 75 : 45);
    m_btnStack->setCurrentIndex(large ? 1 : 0);
    for (QWidget *widget : {static_cast<QWidget *>(m_userReg), static_cast<QWidget *>(m_cbRememberLogin),
                            static_cast<QWidget *>(m_cbAutomaticLogin)})
        StyleClass::set(widget, style);
    StyleClass::set(m_roomNameLabel, style + QStringLiteral(" roomNameText"));
    refit();
}

// fitPanel goes first because placeHeader reads the panel's new size. Calling them the other way
// round would centre the header on the old width.
void UILogin::refit()
{
    fitPanel();
    placeHeader();
}

// Sets the panel to the drawn size or to what its content needs, whichever is larger, in each
// direction by itself. The panel also shrinks back when a row is hidden or a shorter language is
// chosen, since nothing of the previous size is kept.
void UILogin::fitPanel()
{
    const bool large = isLarge();
    const int boundWidth = QvliveModelLocator::DEFAULT_LOGIN_WIDTH() + (large ? m_plusWidth : 0);
    // The rows take 95 % of the form column, as the layout was drawn, a little clear of the
    // divider.
    const int formWidth = boundWidth - 311;
    // The form column is what remains after the logo column's 310 and the divider's 1. A twentieth
    // of it is the 5 % left free on the right: a form 400 wide gets a right margin of 20.
    m_skRows->setContentsMargins(8, 100, formWidth / 20, 0);
    // A language whose texts need more than the drawn width widens the panel rather than cut them,
    // and rows shown later (the room number after a refused room) make it taller where the drawn
    // height would leave a control outside.
    PendingLayouts::redo(m_loginBox);
    // Read only after the redo above; a hint taken while a text or style change is still pending
    // would describe the old content.
    const QSize needed = m_loginBox->minimumSizeHint();
    const int width = std::max(boundWidth, needed.width());
    const int height = std::max(QvliveModelLocator::DEFAULT_LOGIN_HEIGHT() + (large ? m_plusHeight : 0), needed.height());
    m_loginPanel->setFixedSize(width, height);
}

// Lays loginBox and the header over the panel from the panel's current place, then masks the
// header to its visible parts. Any change to the title's text, a header part's visibility or
// m_loginBoxY needs a call to it.
void UILogin::placeHeader()
{
    // Where the panel lies is for the view's layouts to say, after a change of its size or of
    // the view's.
    PendingLayouts::redo(this);
    const QRect panel(m_loginPanel->mapTo(this, QPoint(0, 0)), m_loginPanel->size());
    m_loginBox->setGeometry(0, m_loginBoxY, panel.width(), panel.height());
    // hBox follows loginBox's y; its own coordinates start kHeaderRise above the panel.
    m_hBox->setGeometry(panel.x(), panel.y() + m_loginBoxY - kHeaderRise, panel.width(), panel.height() + kHeaderRise);
    // For a panel 600 wide, boxX is (600 - 310) / 2 = 145. The left picture then starts at 127,
    // the right one at 454, overlapping the box by one pixel, and the close box at x 560 and y 31.
    const int boxX = (panel.width() - m_headBox->width()) / 2;
    m_headBox->move(boxX, 0);
    m_headLeft->move(boxX - 18, 0);
    m_headRight->move(boxX + m_headBox->width() - 1, 0);
    m_closeBox->move(panel.width() - 40, 15 + kHeaderRise);
    m_roomNameBox->setGeometry(0, 65 + kHeaderRise, panel.width(), 30);
    m_roomNameLabel->setMaximumWidth(m_uiBox->width());
    // The title's own place in its row, which the mask follows.
    PendingLayouts::redo(m_roomNameBox);
    // Collected in hBox's coordinates. The title label's geometry is relative to roomNameBox, so
    // it has to be shifted by that box's position, while the others are direct children of hBox
    // and fit as they are.
    QRegion region;
    for (QWidget *child : {static_cast<QWidget *>(m_headLeft), static_cast<QWidget *>(m_headBox),
                           static_cast<QWidget *>(m_headRight), m_closeBox})
        if (child->isVisibleTo(m_hBox))
            region += child->geometry();
    region += m_roomNameLabel->geometry().translated(m_roomNameBox->pos());
    // A mask cuts off painting as well as the pointer, so a part left out of the region would be
    // invisible, not just unclickable. raise keeps the header above the panel it overlaps.
    m_hBox->setMask(region);
    m_hBox->raise();
}

// The panel's size does not depend on the view's, only its centred position does, so placing the
// header again is enough here.
void UILogin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHeader();
}

void UILogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The form takes its styled sizes, and the panel its place, each time the view is shown.
    refit();
}

// Start-up in a fixed order: register with the model, set the size threshold, restore the
// remembered login, decide on the room field, build the language buttons, then enter if the launch
// named everything. m_initDone makes a second call harmless, which would otherwise add the
// language buttons twice.
void UILogin::init()
{
    if (m_initDone)
        return;
    m_initDone = true;
    QvliveModelLocator *m = model();
    m->setUiLogin(this);
    // Only a launch that names all three goes straight in; a room filled in below from the
    // remembered login waits for the user's click.
    const bool launchNamesEverything = !m->roomID().isEmpty() && !m->account().isEmpty() && !m->password().isEmpty();
    if (m->currentPlatform() == QLatin1String("2") || m->currentPlatform() == QLatin1String("3")) {
        // isLarge compares with this threshold, so the sizes must be applied again once it has
        // changed.
        m_bigHeight = 500;
        applyLayoutSize();
    }
    if (!m->currentUser()) {
        const bool accountGiven = !m->account().isEmpty();
        // The password may come much later than this call, so the field is held by a QPointer and
        // tested before use. A launch that gave its own account does not get the remembered
        // password put into its field.
        QPointer<QLineEdit> password = m_tiPassword;
        const auto record = RememberedLogin::read(this, [this, password, accountGiven](const QString &secret) {
            if (password && !accountGiven)
                password->setText(secret);
            // After the rest of the start-up, whether the keyring answered at once or later.
            QMetaObject::invokeMethod(
                this, [this, secret] { rememberedPasswordArrived(secret); }, Qt::QueuedConnection);
        });
        // The record is available at once, while its password comes through the callback. Without
        // a record only the account from the launch is filled in, and the remember box stays as it
        // was.
        if (!record) {
            m_tiAccount->setText(QvliveModelLocator::replaceNull(m->account()));
        } else {
            m_cbRememberLogin->setChecked(true);
            // A room given by the launch takes precedence over the remembered one, and the field
            // is then left alone here.
            if (m->roomID().isEmpty())
                m_tiRoomID->setText(record->roomID.value_or(QString()));
            m_tiAccount->setText(accountGiven ? m->account() : record->account);
            // The desktop keeps the automatic-login choice from one start to the next: the box
            // shows it, the tray and the room settings offer to change it, and when it is on and
            // no room was given the remembered login enters by itself.
            if (m->currentPlatform() == QLatin1String("1") && record->automaticLogin) {
                // Set whenever the record holds a choice, even a stored "off"; the tick on the
                // next line carries the choice itself.
                m->setAutomaticLoginFlag(true);
                m_cbAutomaticLogin->setChecked(*record->automaticLogin);
                // Takes effect in rememberedPasswordArrived, which is queued and so sees this
                // value even if the password came during the read. A missing room number or
                // account leaves it false, and the form then simply waits for the user.
                m_automaticPending = *record->automaticLogin && m->roomID().isEmpty()
                                     && !record->roomID.value_or(QString()).isEmpty() && !record->account.isEmpty();
                // Kept apart from the fields, because the user can type in those before the
                // password arrives.
                m_automaticRoomID = record->roomID.value_or(QString());
                m_automaticAccount = record->account;
            }
        }
    }
    // Without a room from the launch the user must be able to type one. A remembered number is
    // looked up straight away, except when an automatic login is pending: that entry asks for the
    // room information itself, or rememberedPasswordArrived does so if no password comes.
    if (m->roomID().isEmpty()) {
        m->setShowRoomID(true);
        if (!m_tiRoomID->text().isEmpty() && !m_automaticPending)
            getRoomInfo();
    }
    const bool large = isLarge();
    if (const auto list = m->langList()) {
        for (int i = 0; i < list->size(); ++i) {
            const platform::Value item = list->at(i);
            auto *button = new SkinnedRadioButton(m_landBox);
            button->setText(item.get(QStringLiteral("label")).toString());
            button->setProperty("data", item.get(QStringLiteral("data")).toString());
            StyleClass::set(button, large ? QStringLiteral("bw") : QStringLiteral("lw"));
            // Marks the model's current language. The codes are compared as text, so if none of
            // the list's entries equals it, no button is checked.
            button->setChecked(m->currentLang() == item.get(QStringLiteral("data")).toString());
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            m_langRbg->addButton(button);
            m_landLayout->addWidget(button);
            // Shown now, not later by the layout, so that the fit below counts it.
            button->show();
        }
    }
    fitPanel();
    // The form moves up only for its own three fields; a keyboard opened for any other widget
    // leaves it in place. Closing the keyboard brings it back whatever has the focus.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        QInputMethod *keyboard = QGuiApplication::inputMethod();
        QWidget *focus = QApplication::focusWidget();
        if (!keyboard->isVisible())
            onAfter();
        else if (focus == m_tiRoomID || focus == m_tiAccount || focus == m_tiPassword)
            onBefore(keyboard->keyboardRectangle());
    });
    placeHeader();
    // The decision was taken at the start of init, because getRoomInfo above may since have put a
    // remembered room into the model. A launch with only account and password would otherwise look
    // complete by now.
    if (launchNamesEverything)
        enterWithLaunchValues();
}

// Searches the widget tree instead of keeping a list, so the result is empty until init has
// created the buttons.
QList<QRadioButton *> UILogin::languageButtons() const
{
    return m_landBox->findChildren<QRadioButton *>();
}

void UILogin::message(const QString &key)
{
    EntryAlert::show(text(key), 3);
}

// loginEnabled switches the buttons through setE, so the test of e() is what makes a click during
// a running entry do nothing.
void UILogin::buttonClicked(UIButton *button, int kind)
{
    if (button->e())
        login(kind);
}

// Checks the fields in the order they are shown and stops at the first empty one with a message.
// Once they pass, the values go to the model, are remembered, and the entry starts. For a visitor,
// kind 1, neither account nor password is required and the model's password is left unchanged.
void UILogin::login(int kind)
{
    // One entry at a time: Enter in the password field must not start a second one.
    if (m_entryInProgress)
        return;
    QvliveModelLocator *m = model();
    const QString typedRoom = m_tiRoomID->text();
    if (typedRoom.isEmpty()) {
        // An empty field is acceptable when the model already has a room, as with a launch that
        // gave one while the field is hidden.
        if (m->roomID().isEmpty()) {
            loginEnabled(true);
            message(QStringLiteral("UILogin_RoomIDNotEmpty"));
            return;
        }
    } else {
        m->setRoomID(typedRoom);
    }
    if (kind == 0) {
        if (m_tiAccount->text().isEmpty()) {
            loginEnabled(true);
            message(QStringLiteral("UILogin_AccountNotEmpty"));
            return;
        }
        if (m_tiPassword->text().isEmpty()) {
            loginEnabled(true);
            message(QStringLiteral("UILogin_PasswordNotEmpty"));
            return;
        }
        m->setPassword(m_tiPassword->text());
        // The flag belongs to the password set just above. A launch may have left another value
        // for its own password, which must not be applied to a typed one.
        m->setEncryptPwdFlag(0);
    }
    m->setAccount(QvliveModelLocator::replaceNull(m_tiAccount->text()));
    m->setVisitorFlag(kind);
    // Has to come after setRoomID and before the entry, since it reads the model's room number and
    // the fields as the user left them.
    rememberLogin();
    startEntry();
}

// Starts an entry from the model's values alone, without reading the fields, and returns whether
// it did. It declines while an entry runs, when a user is already present, or when room, account
// or password is empty.
bool UILogin::enterWithLaunchValues()
{
    QvliveModelLocator *m = model();
    if (m_entryInProgress || m->currentUser() || m->roomID().isEmpty() || m->account().isEmpty()
        || m->password().isEmpty())
        return false;
    // A flag that is NaN or infinite counts as not given and becomes 0; a finite value from the
    // launch is kept.
    if (!std::isfinite(m->visitorFlag()))
        m->setVisitorFlag(0);
    if (!std::isfinite(m->encryptPwdFlag()))
        m->setEncryptPwdFlag(0);
    startEntry();
    return true;
}

// Runs the automatic login once its password is there. The pending mark is cleared before anything
// else, so a further answer does nothing, and an entry the user has started meanwhile takes
// precedence.
void UILogin::rememberedPasswordArrived(const QString &password)
{
    if (!m_automaticPending)
        return;
    m_automaticPending = false;
    QvliveModelLocator *m = model();
    if (m_entryInProgress || m->currentUser())
        return;
    // init left out the room look-up in the hope of an automatic entry, so it is made up for here
    // before the focus moves to the password field.
    if (password.isEmpty()) {
        // No keyring, or it forgot the password: the user finishes the login, and hears why
        // the automatic login waits for him.
        getRoomInfo();
        passwordNotRemembered();
        m_tiPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Fields and model both get the remembered values: the entry works from the model, and the
    // form should show the same login if the entry fails and the user has to try again.
    m_tiRoomID->setText(m_automaticRoomID);
    m_tiAccount->setText(m_automaticAccount);
    m_tiPassword->setText(password);
    m->setAutomaticLoginFlag(true);
    m->setRoomID(m_automaticRoomID);
    m->setAccount(m_automaticAccount);
    m->setPassword(password);
    m->setEncryptPwdFlag(0);
    m->setVisitorFlag(0);
    startEntry();
}

// The common start of every entry. It expects room, account, password and flags to be in the model
// already and checks none of them.
void UILogin::startEntry()
{
    QvliveModelLocator *m = model();
    loginEnabled(false);
    // Set before getRoomInfo is called, so that an entry ending at once can clear it through
    // loginEnabled(true). Set afterwards, it would stay on and block every later login.
    m_entryInProgress = true;
    // Done only while reconnectFlag is off. The flag is on from then on, so a repeated attempt
    // does not reset the two connection marks unless something has switched it off again.
    if (!m->reconnectFlag()) {
        m->setReconnectFlag(true);
        m->setVideoConnectOK(false);
        m->setPublishVideoConnectOK(false);
    }
    // qobject_cast gives null for a missing object as well as for one of another class; the
    // buttons are then returned at once, since no reply would ever do it. The first 0 asks for the
    // look-up to continue into the login, unlike the -1 in getRoomInfo.
    if (auto *entry = qobject_cast<UIInitialize *>(m->uiInitialize().data()))
        entry->getRoomInfo(0, 0);
    else
        loginEnabled(true);
}

// Stores or deletes the remembered login according to the two boxes. Either tick is enough to
// store it, as automatic login cannot work without a record; with neither, an earlier record is
// removed.
void UILogin::rememberLogin()
{
    QvliveModelLocator *m = model();
    // The box decides for this login both ways: unticked, an accepted login does not switch
    // automatic login on again.
    if (m->currentPlatform() == QLatin1String("1"))
        m->setAutomaticLoginFlag(m_cbAutomaticLogin->isChecked());
    if (!m_cbRememberLogin->isChecked() && !m_cbAutomaticLogin->isChecked()) {
        RememberedLogin::remove(this);
        return;
    }
    RememberedLogin::Record record;
    // Left unset when the field is hidden and the launch gave the room. init treats a record
    // without a room as an empty room number, which also rules out an automatic login.
    if (m->roomID().isEmpty() || m->showRoomID())
        record.roomID = m_tiRoomID->text();
    record.account = m_tiAccount->text();
    // Automatic login needs the password at the next start: where no keyring keeps it, the
    // user hears so now rather than meeting an empty password then.
    const bool automatic = m->currentPlatform() == QLatin1String("1") && m_cbAutomaticLogin->isChecked();
    // The answer can come after the boxes have changed, so `automatic` is captured as it was at
    // this login. A password that could not be stored is reported only if automatic login depends
    // on it.
    RememberedLogin::write(record, m_tiPassword->text(), this, [this, automatic](bool stored) {
        if (automatic && !stored)
            passwordNotRemembered();
    });
}

// Uses the same test as rememberLogin, so the password leaves the field in exactly the case where
// the record is removed.
void UILogin::forgetUnrememberedPassword()
{
    if (!m_cbRememberLogin->isChecked() && !m_cbAutomaticLogin->isChecked())
        m_tiPassword->clear();
}

void UILogin::passwordNotRemembered()
{
    EntryAlert::show(text(QStringLiteral("UILogin_PasswordNotRemembered")));
}

// Switches the buttons of both pages, so a change of size during an entry does not bring up
// enabled ones. The two directions differ: true also ends the entry in progress, while false does
// not begin one, which is left to startEntry.
void UILogin::loginEnabled(bool enabled)
{
    for (UIButton *button : {m_userLogin, m_visitorLogin, m_userLogin2, m_visitorLogin2})
        button->setE(enabled);
    if (enabled)
        m_entryInProgress = false;
}

// Looks up the typed room without logging in. During an entry it does nothing, because the newer
// request would make UIInitialize drop the entry's reply.
void UILogin::getRoomInfo()
{
    const QString typed = m_tiRoomID->text();
    // No look-up beside a running entry.
    if (m_entryInProgress)
        return;
    QvliveModelLocator *m = model();
    if (typed.isEmpty()) {
        // A room field the user emptied names no room any more; a hidden field keeps the room
        // the launch gave.
        if (m->showRoomID())
            if (auto *entry = qobject_cast<UIInitialize *>(m->uiInitialize().data()))
                entry->forgetRoom();
        return;
    }
    // Both values are emptied before the new number is set, so nothing from a room looked up
    // earlier is carried over to this one.
    m->setRtmptPublishVideo(QString());
    m->setRtmptVideo(QString());
    m->setRoomID(typed);
    if (auto *entry = qobject_cast<UIInitialize *>(m->uiInitialize().data()))
        entry->getRoomInfo(-1, 0);
}

// Moving the focus makes the room field lose it, and eventFilter answers that with getRoomInfo.
// Enter here therefore also looks the room up.
void UILogin::roomIDKeyboarHandler(int key)
{
    if (isEnterKey(key))
        m_tiAccount->setFocus();
}

void UILogin::accountKeyboarHandler(int key)
{
    if (isEnterKey(key))
        m_tiPassword->setFocus();
}

// Enter counts as a login with an account, kind 0. The visitor login is reached only through its
// buttons.
void UILogin::passwordKeyboarHandler(int key)
{
    if (isEnterKey(key))
        login(0);
}

void UILogin::rb_itemClickHandler(const QString &code)
{
    model()->setCurrentLang(code);
    model()->changeLang(code);
}

// Moves the form up by a fixed 150 pixels, whatever the keyboard's height. An empty rectangle
// changes nothing.
void UILogin::onBefore(const QRectF &keyboard)
{
    if (keyboard.isEmpty())
        return;
    QvliveModelLocator *m = model();
    // The first size reported is kept: once the stored height is no longer 0, later keyboards do
    // not overwrite it.
    if (m->softKeyboardRectHeight() == 0) {
        m->setSoftKeyboardRectWidth(int(keyboard.width()));
        m->setSoftKeyboardRectHeight(int(keyboard.height()));
    }
    // placeHeader adds this offset to both loginBox and hBox, so form and header move together
    // while the panel stays where it is.
    m_loginBoxY = -150;
    placeHeader();
}

void UILogin::onAfter()
{
    m_loginBoxY = 0;
    placeHeader();
}

// Serves the three input fields and the close box, telling them apart by `watched`. Nothing is
// swallowed here: each case ends in the base class call, so a field still receives the key or
// focus event after the handler has run.
bool UILogin::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // In a browser and on the desktop Enter moves on and logs in, as a form there does; on
        // a phone or a tablet the on-screen keyboard's own key closes it instead.
        if (model()->currentPlatform() == QLatin1String("0") || model()->currentPlatform() == QLatin1String("1")) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (watched == m_tiRoomID)
                roomIDKeyboarHandler(key);
            else if (watched == m_tiAccount)
                accountKeyboarHandler(key);
            else if (watched == m_tiPassword)
                passwordKeyboarHandler(key);
        }
        break;
    case QEvent::FocusOut:
        // A message box that takes the keyboard for a moment is no move out of the field.
        if (watched == m_tiRoomID && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            getRoomInfo();
        break;
    // Swaps the picture of the label inside closeBox. The pair of Enter and Leave must stay
    // complete, or the hover picture would remain after the pointer has gone.
    case QEvent::Enter:
        if (watched == m_closeBox)
            m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE_HOVER.pixmap());
        break;
    case QEvent::Leave:
        if (watched == m_closeBox)
            m_imgClose->setPixmap(EmbedUtil::WIN_HEAD_CLOSE.pixmap());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
