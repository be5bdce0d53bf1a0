/*
 * Shows one file record as a row and turns the user's clicks into opening, menu and rename
 * actions. setData stores the record, and the later actions read it from there instead of from the
 * labels. For a rename, editName puts an input in the label's place, and endEdit puts the label
 * back and emits renameAsked when there is a new name to ask for. The row never writes the new
 * name itself; it shows one when setData is called with a record that has it.
 */
#include "view/share/UIShareFileListItem.h"

#include "assets/AssetImage.h"
#include "assets/EmbedUtil.h"
#include "common/ClickRule.h"
#include "common/ElidedLabel.h"
#include "common/FileTypeIcon.h"
#include "common/UIAlert.h"
#include "skins/StyleClass.h"
#include "viewkit/ToolTipHost.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/share/UIShareFileMenu.h"
#include "vo/FieldSource.h"

#include <QEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
using ViewSupport::model;
using ViewSupport::text;

QString field(const platform::Value &item, const char *name)
{
    return FieldSource::toText(item.get(QString::fromLatin1(name)));
}
} // namespace

UIShareFileListItem::UIShareFileListItem(QWidget *parent)
    : QWidget(parent), m_dataBox(new QWidget(this)), m_fileIco(new QLabel), m_keyMark(new QLabel), m_fileName(new ElidedLabel),
      m_nameEdit(new QLineEdit)
{
    setObjectName(QStringLiteral("shareFileRow"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_dataBox, 0, Qt::AlignLeft);
    // The contents fit this fixed width: margin 5, icon 16, spacing 2 and name 200 make 223 of
    // 225.
    m_dataBox->setFixedSize(225, 35);
    auto *row = new QHBoxLayout(m_dataBox);
    row->setContentsMargins(5, 0, 0, 0);
    row->setSpacing(2);

    auto *iconFrame = new QWidget(m_dataBox);
    iconFrame->setFixedSize(16, 16);
    m_fileIco->setParent(iconFrame);
    m_fileIco->setGeometry(0, 0, 16, 16);
    // The key joins the frame after the icon, so it is stacked above it. At offset 6 and 10 wide
    // it ends at 16, which puts it in the icon's bottom-right corner.
    m_keyMark->setParent(iconFrame);
    m_keyMark->setGeometry(6, 6, 10, 10);
    m_keyMark->setPixmap(EmbedUtil::ICO_KEY.pixmap());
    m_keyMark->setScaledContents(true);
    ToolTipHost::install(m_keyMark, ToolTipHost::textTip());
    row->addWidget(iconFrame, 0, Qt::AlignVCenter);

    // A name too long for the label ends in an ellipsis; its tooltip holds the whole name.
    m_fileName->setObjectName(QStringLiteral("fileName"));
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setFixedWidth(kNameWidth);
    StyleClass::set(m_fileName, QStringLiteral("lw shareFileName"));
    m_fileName->setCursor(Qt::PointingHandCursor);
    connect(ClickRule::on(m_fileName), &ClickRule::clicked, this, &UIShareFileListItem::openFile);
    ToolTipHost::install(m_fileName, ToolTipHost::textTip(243));
    row->addWidget(m_fileName, 0, Qt::AlignVCenter);
    // A rename is typed in place of the name.
    m_nameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    // The input is as wide as the label, and one of the two is hidden at a time, so swapping them
    // leaves the row's layout unchanged.
    m_nameEdit->setFixedWidth(kNameWidth);
    m_nameEdit->setVisible(false);
    // The filter catches Escape and the loss of focus, while Return arrives through the signal
    // connected below.
    m_nameEdit->installEventFilter(this);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] { endEdit(true); });
    row->addWidget(m_nameEdit, 0, Qt::AlignVCenter);
    row->addStretch(1);

    ViewBinding::onLang(this, [this] { m_keyMark->setToolTip(text(QStringLiteral("Public_Private"))); });
    // The same rule the room model applies when a file is opened.
    ViewBinding::onModel(this, {QStringLiteral("currentUser"), QStringLiteral("currentMicUser")},
                         [this] { m_fileName->setEnabled(model()->mayOpenShareFile()); });
    ViewBinding::onUser(this, {QStringLiteral("roomAdmin"), QStringLiteral("id")},
                        [this] { m_fileName->setEnabled(model()->mayOpenShareFile()); });
}

void UIShareFileListItem::setData(const platform::Value &item)
{
    // The record is stored first because getFileIco reads the type from m_item, not from the
    // argument.
    m_item = item;
    getFileIco();
    const QString name = field(item, "fileName");
    m_fileName->setText(name);
    m_fileName->setToolTip(name);
    // The key shows only for a publicFile of 0; a value of 1 hides it.
    m_keyMark->setVisible(item.get(QStringLiteral("publicFile")).toNumber() == 0);
}

void UIShareFileListItem::getFileIco()
{
    // A type without a picture gives null, and the label is then cleared so that an icon from an
    // earlier record does not stay.
    const AssetImage *image = FileTypeIcon::image(field(m_item, "fileType"));
    if (image)
        m_fileIco->setPixmap(image->pixmap().scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_fileIco->clear();
}

void UIShareFileListItem::openFile()
{
    openForRoom(m_item);
}

void UIShareFileListItem::openForRoom(const platform::Value &item)
{
    using Opening = QvliveModelLocator::FileOpening;
    // Both refusals tell the user why through their own text, while a successful opening shows no
    // message here.
    switch (model()->openShareFile(item)) {
    case Opening::Opened:
        return;
    case Opening::NotAllowed:
        UIAlert::showAlert(text(QStringLiteral("UIShareFileListItem_NoRight")), 2, true, false);
        return;
    case Opening::NotShown:
        UIAlert::showAlert(text(QStringLiteral("UIShareFileListItem_CannotShow")), 2, true, false);
        return;
    }
}

void UIShareFileListItem::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu of the file opens on a secondary click anywhere on the row, at the pointer.
    UIShareFileMenu::showBeside(this, event->globalPos());
    // Accepting the event keeps it from travelling on to the parent widgets.
    event->accept();
}

void UIShareFileListItem::showShareFileMenu()
{
    UIShareFileMenu::showBeside(this);
}

void UIShareFileListItem::editName()
{
    // The input starts from the record's full name. Focus is set last, once the input is visible,
    // so that typing can begin at once.
    m_nameEdit->setText(field(m_item, "fileName"));
    m_nameEdit->selectAll();
    m_fileName->setVisible(false);
    m_nameEdit->setVisible(true);
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

void UIShareFileListItem::endEdit(bool keep)
{
    // Hiding the focused input makes it lose focus, which calls this again with keep false. After
    // Return the order is endEdit(true), hide, endEdit(false), and the second call stops here.
    // isHidden tells the input's own state, even when the whole window is not visible.
    if (m_nameEdit->isHidden())
        return;
    // The text is trimmed before it is compared, so a stored name typed again with a space at the
    // end asks for nothing.
    const QString typed = m_nameEdit->text().trimmed();
    m_nameEdit->setVisible(false);
    m_fileName->setVisible(true);
    // The list shows the new name when the room hears of it.
    if (keep && !typed.isEmpty() && typed != field(m_item, "fileName"))
        Q_EMIT renameAsked(field(m_item, "id"), typed);
}

bool UIShareFileListItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameEdit) {
        // Escape is consumed here so that it does not also reach the window. The loss of focus
        // below is passed on, because the input needs that event itself.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            endEdit(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            endEdit(false);
    }
    return QWidget::eventFilter(watched, event);
}
