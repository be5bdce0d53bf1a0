/*
 * Builds and runs one row of the polling set-up window. setUser() parses the record into m_user,
 * and refresh() then shows either the fixed-video label or the tick box and fits the name into the
 * space left. Language changes and resizes refit the name as well. A click on the box edits the
 * model's running polling list, but only while the room is polling.
 */
#include "view/picker/UIPollingItem.h"

#include "model/QvliveListSorts.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/SkinnedCheckBox.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/UserHead.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/userlist/UIUserTip.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kPollingRowHeight = 35;
// The row less this and the right-hand part (the box, or the fixed-video label) is the name's.
constexpr int kPollingNameMargin = 45;

} // namespace

UIPollingItem::UIPollingItem(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kPollingRowHeight);
    StyleClass::fill(this, QStringLiteral("wbcBox"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 0, 0);
    row->setSpacing(2);

    m_imgHead = UserHead::forRow(kPollingRowHeight, this);
    row->addWidget(m_imgHead, 0, Qt::AlignVCenter);

    // A long name is cut at the label's end, without an ellipsis.
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("account"));
    m_account->setTextFormat(Qt::PlainText);
    StyleClass::set(m_account, QStringLiteral("listName"));
    row->addWidget(m_account, 0, Qt::AlignVCenter);
    // The tip asks for m_user through the lambda, so it follows a record replaced later.
    m_accountTip = UIUserTip::attach(m_account, [this] { return m_user; },
                      {this, -150, kPollingRowHeight + 2, false, true});

    m_fvLabel = new QLabel(this);
    m_fvLabel->setObjectName(QStringLiteral("fvLabel"));
    StyleClass::set(m_fvLabel, QStringLiteral("toolbarText"));
    m_fvLabel->setContentsMargins(0, 0, 4, 0);
    row->addWidget(m_fvLabel, 0, Qt::AlignVCenter);

    m_cbBox = new QWidget(this);
    m_cbBox->setObjectName(QStringLiteral("cbBox"));
    auto *boxRow = new QHBoxLayout(m_cbBox);
    boxRow->setContentsMargins(0, 0, 2, 0);
    m_cbID = new SkinnedCheckBox(m_cbBox);
    m_cbID->setObjectName(QStringLiteral("cbID"));
    m_cbID->setCursor(Qt::PointingHandCursor);
    ToolTipHost::install(m_cbID, ToolTipHost::textTip(0));
    boxRow->addWidget(m_cbID, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_cbBox, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // `clicked` comes from the user only, after the tick has changed.
    connect(m_cbID, &QCheckBox::clicked, this, &UIPollingItem::selectMe);

    // The label's text changes its width with the language, so the name has to be fitted again.
    ViewBinding::onLang(this, [this] {
        m_fvLabel->setText(ViewSupport::text(QStringLiteral("UIPollingItem_FixedVideo")));
        m_cbID->setToolTip(ViewSupport::text(QStringLiteral("UIPollingItem_AddPolling")));
        placeName();
    });
    refresh();
}

void UIPollingItem::setUser(const platform::Value &record)
{
    // m_user must be replaced first, since both the tip and refresh() work from it.
    m_user = User::parseObject(FieldSource(record));
    UIUserTip::recordReplaced(m_accountTip, m_user);
    refresh();
}

QString UIPollingItem::userId() const
{
    return m_user ? m_user->id() : QString();
}

bool UIPollingItem::fixed() const
{
    // A row without a record is not fixed, so it shows the box rather than the label.
    return m_user && m_user->pollingTime() == QLatin1String("0");
}

void UIPollingItem::refresh()
{
    const bool isFixed = fixed();
    m_fvLabel->setVisible(isFixed);
    m_cbBox->setVisible(!isFixed);
    // Before the first setUser() only the choice between label and box is made; head and name stay
    // as built.
    if (!m_user)
        return;
    m_imgHead->setUser(*m_user);
    m_imgHead->setToolTip(QString());      // the head of a polling row has no tip
    m_account->setText(m_user->name());
    m_account->setToolTip(m_user->name());
    placeName();
}

void UIPollingItem::placeName()
{
    // The shown part's own width: a hidden one has no laid-out width yet.
    const QWidget *right = fixed() ? static_cast<QWidget *>(m_fvLabel) : m_cbBox;
    // In a row 300 wide with a right-hand part of 60, the name gets 300 - 45 - 60 = 195. A row too
    // narrow for both gives 0 instead of a negative width.
    m_account->setFixedWidth(std::max(0, width() - kPollingNameMargin - right->sizeHint().width()));
}

void UIPollingItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeName();
}

void UIPollingItem::selectMe()
{
    // The tick has already changed when this runs, so isChecked() is the state the user wants.
    // Outside a polling run it returns without touching the list.
    QvliveModelLocator *model = ViewSupport::model();
    const auto room = model->currentRoom();
    if (!m_user || !room || room->pollingFlag() != 1)
        return;
    const auto list = model->tmpPollingList();
    const QString id = m_user->id();
    const int listed = QvliveModelLocator::listIndexOf(list, id);
    if (m_cbID->isChecked()) {
        // The sort is set when the list is empty, before the first entry goes in.
        if (list->size() == 0)
            list->setSort(QvliveListSorts::tmpPollingList());
        // An id already listed is not appended a second time.
        if (listed < 0)
            list->append(m_user->toEventValue());
    } else if (listed >= 0) {
        // Unticking a participant who is not listed changes nothing; a negative index never gets
        // here.
        list->removeAt(listed);
    }
}
