/*
 * Builds the strip once and then lets two flags of the model decide whether it is visible; the
 * text follows the language.
 */
#include "view/room/UIConnectionNotice.h"

#include "assets/AssetCatalogue.h"
#include "model/QvliveModelLocator.h"
#include "skins/StyleClass.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"

#include <QHBoxLayout>
#include <QLabel>

UIConnectionNotice::UIConnectionNotice(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("UIConnectionNotice"));
    StyleClass::set(this, QStringLiteral("connectionNotice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 12, 5);
    row->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("noticeIcon"));
    icon->setPixmap(AssetCatalogue::views_connectionLostIco.pixmap());
    row->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    hide();

    using namespace ViewBinding;
    QvliveModelLocator *m = ViewSupport::model();
    // Both flags are needed: a lost connection alone does not show the strip.
    // UIRoom::closeNetConnection() clears reconnectFlag, so a connection ended there for good does
    // not announce itself as being made again.
    onModel(this, {QStringLiteral("roomConnectionLost"), QStringLiteral("reconnectFlag")},
            [this, m] { setVisible(m->roomConnectionLost() && m->reconnectFlag()); });
    onLang(this, [this] { m_text->setText(ViewSupport::text(QStringLiteral("ConnectCommand_ConnectionLost"))); });
}
