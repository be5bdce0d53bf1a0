/*
 * Builds the window that asks for a parting message and passes it on when the user confirms.
 * show() obtains the window through SingleWindow's open(), empties the field and brings it
 * forward. The confirm button runs ok(), which gives the text to the model and closes the window,
 * while cancel only closes it. The captions come from a language binding, so they follow a change
 * of language.
 */
#include "view/setting/UIDissolveWin.h"

#include "common/UIButton.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>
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

    // The box says what it is for: its words go to everybody the dissolution sends out.
    auto *labelRow = new QWidget(box);
    auto *labelLayout = new QHBoxLayout(labelRow);
    labelLayout->setContentsMargins(5, 0, 5, 4);
    m_msgLabel = new QLabel(labelRow);
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));
    m_msgLabel->setTextFormat(Qt::PlainText);
    m_msgLabel->setFixedWidth(kMsgWidth);
    m_msgLabel->setWordWrap(true);
    StyleClass::set(m_msgLabel, QStringLiteral("plainText"));
    labelLayout->addWidget(m_msgLabel, 0, Qt::AlignHCenter);
    body()->addWidget(labelRow);

    auto *msgRow = new QWidget(box);
    msgRow->setFixedHeight(kMsgHeight + 2);
    auto *msgLayout = new QHBoxLayout(msgRow);
    msgLayout->setContentsMargins(5, 0, 5, 0);
    m_msg = new QTextEdit(msgRow);
    m_msg->setObjectName(QStringLiteral("msg"));
    // Pasted text loses its formatting here, which matches ok(), where only the plain text is
    // read.
    m_msg->setAcceptRichText(false);
    m_msg->setFixedSize(kMsgWidth, kMsgHeight);
    StyleClass::set(m_msg, QStringLiteral("messageField"));
    msgLayout->addWidget(m_msg, 0, Qt::AlignHCenter);
    m_msgLabel->setBuddy(m_msg);
    body()->addWidget(msgRow);

    const QList<UIButton *> buttons =
        addButtonBar(body(), 60, {QStringLiteral("confirmButton"), QStringLiteral("cancelButton")});
    m_confirm = buttons.at(0);
    m_cancel = buttons.at(1);

    connect(m_confirm, &UIButton::clicked, this, &UIDissolveWin::ok);
    connect(m_cancel, &UIButton::clicked, this, [] { close(); });
    // Registered last because the callback writes to the label and to both buttons, which have to
    // exist by then.
    ViewBinding::onLang(this, [this] {
        m_msgLabel->setText(ViewSupport::text(QStringLiteral("UIDissolveWin_Message")));
        m_confirm->setText(ViewSupport::text(QStringLiteral("UIDissolveWin_ConfirmDissolve")));
        m_cancel->setText(ViewSupport::text(QStringLiteral("Public_Cancel")));
    });
}

UIDissolveWin *UIDissolveWin::show(QWidget *parent)
{
    UIDissolveWin *window = open(parent);
    // Clearing belongs here and not in the constructor, since a window that is opened again would
    // otherwise still hold the words of an earlier, cancelled attempt.
    window->m_msg->clear();
    window->bringToFront();
    return window;
}

void UIDissolveWin::ok()
{
    QvliveModelLocator *model = ViewSupport::model();
    // Without a room view nothing is sent, and the window stays open with the message still in it.
    if (!model->uiRoom())
        return;
    // The text is read before close(), so the request does not depend on what closing does to the
    // window.
    model->httpDissolveProxy(1, m_msg->toPlainText());
    close();
}
