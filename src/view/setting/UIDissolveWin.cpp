#include "view/setting/UIDissolveWin.h"

#include "common/UIButton.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QHBoxLayout>
#include <QTextEdit>


namespace {
constexpr int kMsgWidth = 262;
constexpr int kMsgHeight = 100;
} // namespace

UIDissolveWin::UIDissolveWin(QWidget *parent)
    : ToolWindow(QStringLiteral("UIDissolveWin_DissolveRoom"), kMsgWidth + 2 * 5 + 2, parent)
{
    body()->setContentsMargins(0, 10, 0, 0);
    body()->setSpacing(0);
    QWidget *box = body()->parentWidget();

    auto *msgRow = new QWidget(box);
    msgRow->setFixedHeight(kMsgHeight + 2);
    auto *msgLayout = new QHBoxLayout(msgRow);
    msgLayout->setContentsMargins(5, 0, 5, 0);
    m_msg = new QTextEdit(msgRow);
    m_msg->setObjectName(QStringLiteral("msg"));
    m_msg->setAcceptRichText(false);
    m_msg->setFixedSize(kMsgWidth, kMsgHeight);
    StyleClass::set(m_msg, QStringLiteral("messageField"));
    msgLayout->addWidget(m_msg, 0, Qt::AlignHCenter);
    body()->addWidget(msgRow);

    const QList<UIButton *> buttons =
        addButtonBar(body(), 60, {QStringLiteral("confirmButton"), QStringLiteral("cancelButton")});
    m_confirm = buttons.at(0);
    m_cancel = buttons.at(1);

    connect(m_confirm, &UIButton::clicked, this, &UIDissolveWin::ok);
    connect(m_cancel, &UIButton::clicked, this, [] { close(); });
    ViewBinding::onLang(this, [this] {
        m_confirm->setText(ViewSupport::text(QStringLiteral("UIDissolveWin_ConfirmDissolve")));
        m_cancel->setText(ViewSupport::text(QStringLiteral("Public_Cancel")));
    });
}

UIDissolveWin *UIDissolveWin::show(QWidget *parent)
{
    UIDissolveWin *window = open(parent);
    window->m_msg->clear();
    window->bringToFront();
    return window;
}

void UIDissolveWin::ok()
{
    QvliveModelLocator *model = ViewSupport::model();
    if (!model->uiRoom())
        return;
    model->httpDissolveProxy(1, m_msg->toPlainText());
    close();
}
