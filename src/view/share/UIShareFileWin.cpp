/*
 * Lists the room's shared files in two folding sections, the user's own and everyone else's, and
 * handles uploading and renaming. searchShareFileList rebuilds the rows of both sections when the
 * file list or the user changes, and showSections then opens the one that m_fk names. An upload
 * goes from the file dialog to the uploader, which reports back through signals. A rename goes
 * from a row's signal to the server, and the local record changes only after the server has
 * agreed.
 */
#include "view/share/UIShareFileWin.h"

#include "assets/EmbedUtil.h"
#include "common/LocalisedFileColumns.h"
#include "common/ClickRule.h"
#include "common/RequestUtil.h"
#include "common/UIAlert.h"
#include "common/UserFolder.h"
#include "common/UIButton.h"
#include "event/ShareFileEvent.h"
#include "model/ManagementRight.h"
#include "model/WebReply.h"
#include "platform/events/EventDispatcher.h"
#include "skins/StyleClass.h"
#include "viewkit/ModelWatch.h"
#include "viewkit/ViewBinding.h"
#include "viewkit/ViewSupport.h"
#include "view/share/ShareFileUpload.h"
#include "view/share/UIShareFileListItem.h"
#include "view/share/UIShareFileMenu.h"
#include "vo/FieldSource.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using ViewSupport::model;
using ViewSupport::text;

// The body's side margins take 15 each, which leaves 250 of 280, the fixed width of the section
// box.
constexpr int kWidth = 280;
// This is the height without the upload button. When the button shows, its height and the body's
// spacing of 10 are added, so a button 30 high gives 350 + 30 + 10 = 390.
constexpr int kHeight = 350;
} // namespace

UIShareFileWin::UIShareFileWin(QWidget *parent) : ToolWindow(QStringLiteral("UIRoom_ShareFile"), kWidth, parent)
{
    setObjectName(QStringLiteral("UIShareFileWin"));
    auto *bodyBox = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(bodyBox);
    bodyLayout->setContentsMargins(15, 15, 15, 15);
    bodyLayout->setSpacing(10);
    body()->addWidget(bodyBox);

    auto *sectionBox = new QFrame(bodyBox);
    sectionBox->setObjectName(QStringLiteral("sectionBox"));
    StyleClass::set(sectionBox, QStringLiteral("whiteBorderBox"));
    sectionBox->setFixedWidth(250);
    auto *column = new QVBoxLayout(sectionBox);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    // The sections are stacked in the order they are made, with the public files above the user's
    // own.
    m_parts[PublicFiles] = makeSection(sectionBox, column, PublicFiles, "public");
    m_parts[MyFiles] = makeSection(sectionBox, column, MyFiles, "my");
    bodyLayout->addWidget(sectionBox, 1);

    m_upload = new UIButton(bodyBox);
    m_upload->setObjectName(QStringLiteral("btnUpload"));
    bodyLayout->addWidget(m_upload, 0, Qt::AlignHCenter);
    connect(m_upload, &UIButton::clicked, this, &UIShareFileWin::browse);

    // The uploader is a child of the window, so it lives across uploads and is destroyed with the
    // window.
    m_uploader = new ShareFileUpload(this);
    connect(m_uploader, &ShareFileUpload::finished, this, [](bool ok, const QString &message) {
        if (ok)
            UIAlert::showSuccess(message, 2, true, false);
        else
            UIAlert::showAlert(message, 2, true, false);
    });
    // The button rests while a file is on its way, however the run ends.
    connect(m_uploader, &ShareFileUpload::runningChanged, m_upload, [this](bool running) { m_upload->setE(!running); });

    ViewBinding::onLang(this, [this] {
        m_parts[PublicFiles].label->setText(text(QStringLiteral("UIFileUploadWin_PublicFile")));
        m_parts[MyFiles].label->setText(text(QStringLiteral("UIFileUploadWin_MyFile")));
        m_upload->setText(text(QStringLiteral("UIFileUploadWin_Upload")));
    });
    // A listener has no files of their own: no my-files header, no upload, public files open.
    ViewBinding::onUser(this, {QStringLiteral("visitor"), QStringLiteral("id")}, [this] {
        // There are three cases, not two: visitor 1 is a listener, visitor 0 owns files, and no
        // user or another value is neither. The last case hides the header and the button but
        // leaves the open section as it was.
        const auto user = model()->currentUser();
        const bool visitor = user && user->visitor() == 1;
        const bool owns = user && user->visitor() == 0;
        if (visitor)
            m_fk = PublicFiles;
        m_parts[MyFiles].header->setVisible(owns);
        m_upload->setVisible(owns);
        // The upload button's strip comes and goes with the button.
        setFixedHeight(kHeight + (owns ? m_upload->sizeHint().height() + 10 : 0));
        // The rows are rebuilt here because the user's id decides which section a file belongs to.
        searchShareFileList();
    });
    ModelWatch::list(model(), QStringLiteral("shareFileList"), [] { return model()->shareFileList().get(); }, this,
                     [this] { searchShareFileList(); });
}

// Builds one section, a clickable header and its scrolling list, and returns the pointers the
// window keeps in m_parts. The widgets themselves belong to their Qt parents, so copying the Part
// is harmless.
UIShareFileWin::Part UIShareFileWin::makeSection(QWidget *box, QVBoxLayout *column, Section section, const char *name)
{
    Part part;
    // The whole header box is the click target.
    auto *header = new QFrame(box);
    connect(ClickRule::on(header), &ClickRule::clicked, this, [this, section] { fkClick(section); });
    header->setObjectName(QString::fromLatin1(name) + QStringLiteral("Header"));
    StyleClass::set(header, QStringLiteral("bgGradient sfBox"));
    header->setFixedHeight(40);
    header->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(5);
    part.icon = new QLabel(header);
    // The icon and the label let mouse events through, so a click on either reaches the header
    // that ClickRule listens to.
    part.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    part.label = new QLabel(header);
    part.label->setTextFormat(Qt::PlainText);
    part.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    StyleClass::set(part.label, QStringLiteral("lw sectionLabel"));
    row->addWidget(part.icon, 0, Qt::AlignVCenter);
    row->addWidget(part.label, 1, Qt::AlignVCenter);
    column->addWidget(header);
    part.header = header;

    part.list = new QScrollArea(box);
    part.list->setObjectName(QString::fromLatin1(name) + QStringLiteral("List"));
    part.list->setFrameShape(QFrame::NoFrame);
    part.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    part.list->setWidgetResizable(true);
    auto *rowsBox = new QWidget(part.list);
    part.rows = new QVBoxLayout(rowsBox);
    part.rows->setContentsMargins(0, 0, 0, 0);
    part.rows->setSpacing(0);
    // The stretch keeps a short list at the top. It must remain the last item, because
    // searchShareFileList clears down to it and inserts rows before it.
    part.rows->addStretch(1);
    part.list->setWidget(rowsBox);
    column->addWidget(part.list, 1);
    return part;
}

UIShareFileWin *UIShareFileWin::show(QWidget *parent)
{
    UIShareFileWin *window = open(parent);
    window->bringToFront();
    return window;
}

void UIShareFileWin::close()
{
    // The window may not have been made yet, but the file menu is closed in either case. Closing
    // only hides the window, so an upload under way has to be cancelled explicitly.
    if (UIShareFileWin *window = win()) {
        window->setVisible(false);
        window->m_uploader->cancel();
    }
    model()->closeShareFileMenu();
}

void UIShareFileWin::fkClick(int index)
{
    // The menu is closed even when the click changes nothing, since it may stand beside a row that
    // is about to be hidden.
    model()->closeShareFileMenu();
    // A click on the open section does not fold it, so a header click cannot leave both sections
    // closed.
    if (m_fk == index)
        return;
    m_fk = index;
    showSections();
}

bool UIShareFileWin::processFilter(const platform::Value &entry) const
{
    // Tells whether an entry belongs to the section now open. Without a user no entry counts as
    // own, so all of them pass while the public files are open and none while the user's own are.
    const auto user = model()->currentUser();
    const bool own = user && FieldSource::toText(entry.get(QStringLiteral("userID"))) == user->id();
    return m_fk == MyFiles ? own : !own;
}

void UIShareFileWin::searchShareFileList()
{
    const auto user = model()->currentUser();
    const QString self = user ? user->id() : QString();
    // Both sections are filled whatever is open, so fkClick only has to switch their visibility.
    for (Section section : {MyFiles, PublicFiles}) {
        QVBoxLayout *rows = m_parts[section].rows;
        // Stopping at one item leaves the stretch in place. takeAt hands over the layout item but
        // does not delete its widget, so both are deleted here. Rows die at once, so a plain
        // pointer to one must not be kept across a list change.
        while (rows->count() > 1) {
            QLayoutItem *item = rows->takeAt(0);
            delete item->widget();
            delete item;
        }
        for (const platform::Value &entry : model()->shareFileList()->items()) {
            const bool own = FieldSource::toText(entry.get(QStringLiteral("userID"))) == self;
            // An entry is skipped when its ownership and the section disagree. The user's own file
            // gives true != false in the public section and is skipped there, then true != true in
            // the other, where it is added.
            if (own != (section == MyFiles))
                continue;
            auto *row = new UIShareFileListItem(rows->parentWidget());
            row->setData(entry);
            // Each row is new, so its signal has to be connected on every rebuild.
            connect(row, &UIShareFileListItem::renameAsked, this, &UIShareFileWin::editFileName);
            // The index just before the stretch keeps the model's order: with only the stretch
            // present the row goes to 0, and with two rows already there the count is 3 and it
            // goes to 2.
            rows->insertWidget(rows->count() - 1, row);
        }
    }
    showSections();
}

void UIShareFileWin::showSections()
{
    for (Section section : {MyFiles, PublicFiles}) {
        const bool open = m_fk == section;
        m_parts[section].list->setVisible(open);
        m_parts[section].icon->setPixmap((open ? EmbedUtil::ICO_TREE_OPEN : EmbedUtil::ICO_TREE_CLOSE).pixmap());
    }
}

QList<UIShareFileListItem *> UIShareFileWin::rows(Section section) const
{
    QList<UIShareFileListItem *> out;
    QVBoxLayout *rows = m_parts[section].rows;
    // The stretch has no widget, so the cast gives null and it is left out of the result.
    for (int i = 0; i < rows->count(); ++i)
        if (auto *row = qobject_cast<UIShareFileListItem *>(rows->itemAt(i)->widget()))
            out << row;
    return out;
}

QWidget *UIShareFileWin::header(Section section) const
{
    return m_parts[section].header;
}

QScrollArea *UIShareFileWin::list(Section section) const
{
    return m_parts[section].list;
}

void UIShareFileWin::browse()
{
    const auto sharer = model()->currentShareScreenUser();
    const auto self = model()->currentUser();
    // A user who is sharing their own screen is told to end that first, and no dialog opens.
    // Another person's sharing does not block the upload.
    if (sharer && self && sharer->id() == self->id()) {
        UIAlert::showAlert(text(QStringLiteral("UIFileUploadWin_CancelSharedDesktop")), 2, true, false);
        return;
    }
    // The uploader is asked directly, so this holds for a call that does not come from the button,
    // which is disabled meanwhile.
    if (m_uploader->running())
        return;
    // Not the system's own dialog: it stays inside the program and opens without a blocking loop.
    // It starts in the user's pictures, where the photos people share are.
    auto *dialog = new QFileDialog(this, QString(), UserFolder::of(QStandardPaths::PicturesLocation));
    dialog->setObjectName(QStringLiteral("shareFileDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setProxyModel(new LocalisedFileColumns(dialog));
    // A new dialog is made for each click and deletes itself when it closes, whether or not a file
    // was picked.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only a chosen file starts an upload; a cancelled dialog does not emit this signal.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { m_uploader->upload(path); });
    dialog->open();
}

bool UIShareFileWin::mayRename(const platform::Value &entry)
{
    // Managers may rename any file and other users only their own. Without a user or a record the
    // answer is no. The file menu uses this same check to show its entry and again at the click.
    const auto user = model()->currentUser();
    return user && !entry.isNullish()
           && (ManagementRight::holds(user) || FieldSource::toText(entry.get(QStringLiteral("userID"))) == user->id());
}

// Sends the new name to the server and leaves the local record alone until the answer arrives, so
// a refused rename needs no undoing.
void UIShareFileWin::editFileName(const QString &fileID, const QString &fileName)
{
    platform::Value params = ShareFileUpload::userForm(QStringLiteral("editFileName"));
    params.set(QStringLiteral("id"), fileID);
    // The name is encoded only for the request; the record below receives it as it was typed.
    params.set(QStringLiteral("fileName"), model()->encodeChinese(fileName));
    // Handles both kinds of failure. The server's own reason is shown when there is one, and a
    // failed request passes an empty reason, which gives the general fault text.
    const auto refused = [](const QString &reason) {
        UIAlert::showAlert(reason.isEmpty() ? text(QStringLiteral("Public_RequestFault")) : reason, 2, true, false);
    };
    // It carries the password: a POST form.
    RequestUtil::httpLoader(
        model()->httpUrl(), params,
        [fileID, fileName, refused](const QString &reply) {
            const WebReply answer(model()->replaceXmlData(reply));
            if (!answer.succeeded()) {
                refused(answer.resultInfo());
                return;
            }
            // The record is looked up again by id after the reply, because the file may have left
            // the list while the request was on its way. In that case nothing is changed or
            // announced.
            const auto record = model()->getShareFile(fileID);
            if (!record)
                return;
            // The name is set before the event is built, since the event carries the record's
            // values as they are at that moment.
            record->setFileName(fileName);
            auto event = std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_EDIT_EVENT);
            event->shareFile = record->toEventValue();
            platform::events::EventDispatcher::instance().dispatchEvent(event);
        },
        [refused](const platform::http::HttpFault &) { refused(QString()); }, QStringLiteral("POST"), false, this);
}
