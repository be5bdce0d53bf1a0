#include "votes/ToolWindowFixture.h"
#include "support/EnvironmentScope.h"
#include "support/Pictures.h"
#include "support/PictureRoom.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

#include "assets/EmbedUtil.h"
#include "common/PopUpManager.h"
#include "common/UIAlert.h"
#include "common/UIButton.h"
#include "event/ShareFileEvent.h"
#include "skins/AppStyleSheet.h"
#include "view/player/UIDibblingWin.h"
#include "view/room/UIRoom.h"
#include "view/share/ShareFileUpload.h"
#include "view/share/UIShareFileListItem.h"
#include "view/share/UIShareFileMenu.h"
#include "view/share/UIShareFileWin.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QPushButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrlQuery>

namespace {

platform::Value entry(const QString &id, const QString &owner, int isPublic = 1, const QString &type = QStringLiteral("pdf"),
                      const QString &name = QString())
{
    platform::Value v = platform::Value::object();
    v.set(QStringLiteral("id"), id);
    v.set(QStringLiteral("userID"), owner);
    v.set(QStringLiteral("publicFile"), isPublic);
    v.set(QStringLiteral("fileType"), type);
    v.set(QStringLiteral("fileName"), name.isEmpty() ? QStringLiteral("File ") + id : name);
    v.set(QStringLiteral("url"), QStringLiteral("http://files.example/doc/%1.%2").arg(id, type));
    v.set(QStringLiteral("count"), 3);
    return v;
}

void click(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The tool windows' stage with a room and the user u1 (a participant, not a manager).
class ShareFileWinTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        room = std::make_shared<Room>();
        room->setId(QStringLiteral("9"));
        model->setCurrentRoom(room);
        self = std::make_shared<User>();
        self->setId(QStringLiteral("u1"));
        self->setUserType(QStringLiteral("isUser"));
        model->setCurrentUser(self);
        model->setCurrentPlatform(QStringLiteral("1"));
        loadTexts(textEntries({"UIRoom_ShareFile", "UIFileUploadWin_PublicFile", "UIFileUploadWin_MyFile",
                               "UIShareFileListItem_NoRight", "UIShareFileListItem_ShareFile",
                               "UIShareFileListItem_PlayFile", "UIShareFileListItem_RenameFile", "Public_RequestFault",
                               "UIFileUploadWin_UploadFailed"}));
    }
    void TearDown() override
    {
        delete UIDibblingWin::win();
        delete UIShareFileWin::win();
        delete model->uiShareFileMenu();
        ToolWindowTest::TearDown();
    }
    static QStringList names(const QList<UIShareFileListItem *> &rows)
    {
        QStringList out;
        for (UIShareFileListItem *row : rows)
            out << row->fileName()->text();
        return out;
    }

    qvlive::RoomPtr room;
    qvlive::UserPtr self;
};

// Each section shows its own part of the one list; the list itself stays whole for every
// other reader, also after the window is closed on either section.
TEST_F(ShareFileWinTest, EachSectionFiltersTheWholeListForItself)
{
    auto list = model->shareFileList();
    list->append(entry("1", "u1"));
    list->append(entry("2", "u7"));
    list->append(entry("3", "0"));
    UIShareFileWin *window = UIShareFileWin::show();
    EXPECT_EQ(window->fk(), UIShareFileWin::MyFiles);
    EXPECT_EQ(names(window->rows(UIShareFileWin::MyFiles)), QStringList{"File 1"});
    EXPECT_EQ(names(window->rows(UIShareFileWin::PublicFiles)), (QStringList{"File 2", "File 3"}));
    EXPECT_TRUE(window->list(UIShareFileWin::MyFiles)->isVisibleTo(window));
    EXPECT_FALSE(window->list(UIShareFileWin::PublicFiles)->isVisibleTo(window));

    click(window->header(UIShareFileWin::PublicFiles));
    EXPECT_EQ(window->fk(), UIShareFileWin::PublicFiles);
    EXPECT_TRUE(window->list(UIShareFileWin::PublicFiles)->isVisibleTo(window));
    UIShareFileWin::close();
    // The model's list is not filtered by the window: every file is still found.
    EXPECT_EQ(list->size(), 3);
    EXPECT_TRUE(model->getShareFile(QStringLiteral("1")));

    // A file added while the window is hidden goes to its owner's section; the window comes
    // back on the section it was closed on, at its place.
    const QPoint place = window->pos();
    list->append(entry("4", "u1"));
    EXPECT_EQ(UIShareFileWin::show(), window);
    EXPECT_EQ(window->pos(), place);
    EXPECT_EQ(window->fk(), UIShareFileWin::PublicFiles);
    EXPECT_EQ(names(window->rows(UIShareFileWin::MyFiles)), (QStringList{"File 1", "File 4"}));
}

// A reload replaces the whole list, whatever section is open: nothing of the hidden section is
// kept twice, and a file the answer lists twice is one row.
TEST_F(ShareFileWinTest, AReloadReplacesEverythingOncePerFile)
{
    UIShareFileWin *window = UIShareFileWin::show();
    click(window->header(UIShareFileWin::PublicFiles));
    const QString reply = QStringLiteral(
        "<root><result>Success</result><uploadFileList>"
        "<uploadFile><id>1</id><userID>u1</userID><publicFile>0</publicFile><fileName>Mine</fileName></uploadFile>"
        "<uploadFile><id>2</id><userID>u7</userID><publicFile>1</publicFile><fileName>Old</fileName></uploadFile>"
        "<uploadFile><id>2</id><userID>u7</userID><publicFile>1</publicFile><fileName>New</fileName></uploadFile>"
        "</uploadFileList></root>");
    for (int reload = 0; reload < 2; ++reload) {
        ASSERT_TRUE(UIRoom::applyShareFileList(reply, QStringLiteral("u1"), false));
        EXPECT_EQ(model->shareFileList()->size(), 2);
        EXPECT_EQ(names(window->rows(UIShareFileWin::MyFiles)), QStringList{"Mine"});
        EXPECT_EQ(names(window->rows(UIShareFileWin::PublicFiles)), QStringList{"New"});
    }
}

// Listeners have no files of their own: no my-files header, public files open, no upload.
TEST_F(ShareFileWinTest, AListenerSeesPublicFilesOnly)
{
    self->setVisitor(1);
    UIShareFileWin *window = UIShareFileWin::show();
    EXPECT_EQ(window->fk(), UIShareFileWin::PublicFiles);
    EXPECT_FALSE(window->header(UIShareFileWin::MyFiles)->isVisibleTo(window));
    EXPECT_FALSE(window->uploadButton()->isVisibleTo(window));
    EXPECT_TRUE(window->header(UIShareFileWin::PublicFiles)->isVisibleTo(window));
}

// The row's name takes a click exactly where the room model would open the file, and the model's
// refusal is said.
TEST_F(ShareFileWinTest, TheNameTakesAClickOnlyWhereTheModelOpensTheFile)
{
    auto opened = capture(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT);
    model->shareFileList()->append(entry("2", "u7"));
    UIShareFileWin *window = UIShareFileWin::show();
    click(window->header(UIShareFileWin::PublicFiles));
    UIShareFileListItem *row = window->rows(UIShareFileWin::PublicFiles).value(0);
    ASSERT_TRUE(row);

    struct Case { const char *who; double roomAdmin; bool speaking; bool enabled; };
    const Case cases[] = {
        {"participant", 0, false, false},
        {"speaker", 0, true, true},
        {"manager", 1, false, true},
        {"presenter, who manages whatever roomAdmin says", 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.who);
        self->setUserType(QString::fromLatin1(c.who).startsWith(QLatin1String("presenter"))
                              ? QStringLiteral("isServer") : QStringLiteral("isUser"));
        self->setRoomAdmin(c.roomAdmin);
        model->setCurrentMicUser(c.speaking ? self : nullptr);
        EXPECT_EQ(row->fileName()->isEnabled(), c.enabled);
        EXPECT_EQ(row->fileName()->isEnabled(), model->mayOpenShareFile());
        const qsizetype before = opened->size();
        click(row->fileName());
        EXPECT_EQ(opened->size(), before + (c.enabled ? 1 : 0));
    }
    // A click that reaches the row while the model refuses says why.
    self->setUserType(QStringLiteral("isUser"));
    self->setRoomAdmin(0);
    model->setCurrentMicUser(nullptr);
    row->openFile();
    EXPECT_EQ(alertText(), "<UIShareFileListItem_NoRight>");
}

TEST_F(ShareFileWinTest, RowIconKeyAndName)
{
    UIShareFileListItem row;
    struct Case { const char *type; const AssetImage *icon; };
    const Case cases[] = {
        {"PDF", &EmbedUtil::PDF}, {"pdf", &EmbedUtil::PDF}, {"3gp", &EmbedUtil::GP3}, {"shtml", &EmbedUtil::HTML},
        {"jpeg", nullptr}, {".pdf", nullptr}, {" pdf", nullptr}, {"zip", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        row.setData(entry("1", "u1", 1, QString::fromLatin1(c.type)));
        EXPECT_EQ(row.fileIco()->pixmap().isNull(), c.icon == nullptr);
    }
    row.setData(entry("1", "u1", 0));
    EXPECT_TRUE(row.keyMark()->isVisibleTo(&row));
    row.setData(entry("1", "u1", 1));
    EXPECT_FALSE(row.keyMark()->isVisibleTo(&row));
    // Names are plain text; one too long for the label ends in an ellipsis, whole in the tooltip.
    const QString name = QStringLiteral("<b>A very long file name that does not fit into two hundred pixels</b>.pdf");
    row.setData(entry("1", "u1", 1, QStringLiteral("pdf"), name));
    EXPECT_EQ(row.fileName()->textFormat(), Qt::PlainText);
    EXPECT_EQ(row.fileName()->width(), UIShareFileListItem::kNameWidth);
    EXPECT_EQ(row.fileName()->toolTip(), name);
    EXPECT_EQ(row.fileName()->text(), name);
    EXPECT_TRUE(row.fileName()->isElided());
    EXPECT_TRUE(row.fileName()->shownText().endsWith(QChar(0x2026)));
    row.setData(entry("1", "u1", 1, QStringLiteral("pdf"), QStringLiteral("Notes.pdf")));
    EXPECT_FALSE(row.fileName()->isElided());
}

TEST_F(ShareFileWinTest, TheMenuShowsWhatTheUserMayDoBesideTheRow)
{
    model->shareFileList()->append(entry("2", "u7", 1, QStringLiteral("mp3")));
    model->shareFileList()->append(entry("3", "u7"));
    UIShareFileWin *window = UIShareFileWin::show();
    click(window->header(UIShareFileWin::PublicFiles));
    const auto rows = window->rows(UIShareFileWin::PublicFiles);
    ASSERT_EQ(rows.size(), 2);

    // Someone else's file, no management right, no on-demand mode: no entry, and no empty
    // sliver of a menu either.
    EXPECT_EQ(UIShareFileMenu::showBeside(rows[0]), nullptr);
    UIShareFileMenu *menu = UIShareFileMenu::held();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isHidden());
    EXPECT_FALSE(menu->v3Box()->isVisibleTo(menu));
    EXPECT_FALSE(menu->v4Box()->isVisibleTo(menu));
    self->setRoomAdmin(1);
    room->setDibbling(1);
    EXPECT_TRUE(menu->isHidden());                             // a right that comes opens nothing
    rows[0]->showShareFileMenu();
    EXPECT_FALSE(menu->isHidden());
    EXPECT_TRUE(menu->v3Box()->isVisibleTo(menu));
    EXPECT_TRUE(menu->v4Box()->isVisibleTo(menu));
    EXPECT_LT(menu->v3Box()->y(), menu->v4Box()->y());
    // The rights go while it is open: it closes with its last entry.
    self->setRoomAdmin(0);
    EXPECT_FALSE(menu->isHidden());                            // play is left
    room->setDibbling(0);
    EXPECT_TRUE(menu->isHidden());
    self->setRoomAdmin(1);

    // One menu: the second row's opening moves it beside that row with that row's file.
    rows[1]->showShareFileMenu();
    EXPECT_EQ(UIShareFileMenu::held(), menu);
    const QPoint corner = rows[1]->dataBox()->mapTo(stage.get(), QPoint(0, 0));
    EXPECT_EQ(menu->pos(), QPoint(corner.x() + 225 + 23, corner.y()));
    EXPECT_EQ(menu->item().get(QStringLiteral("id")).toString(), "3");

    auto opened = capture(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT);
    click(menu->v3Box());
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(opened->size(), 1);

    // A secondary click on the row opens it at the pointer (turned where the room ends), not
    // beside the row away from the pointer.
    const QPoint at = rows[1]->mapToGlobal(QPoint(40, 10));
    QContextMenuEvent secondary(QContextMenuEvent::Mouse, QPoint(40, 10), at);
    QApplication::sendEvent(rows[1], &secondary);
    ASSERT_FALSE(menu->isHidden());
    const QRect shown(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_TRUE(QList<QPoint>({shown.topLeft(), shown.topRight() + QPoint(1, 0), shown.bottomLeft() + QPoint(0, 1),
                               shown.bottomRight() + QPoint(1, 1)}).contains(at))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();

    // Switching sections and closing the window hide the menu.
    rows[1]->showShareFileMenu();
    click(window->header(UIShareFileWin::MyFiles));
    EXPECT_TRUE(menu->isHidden());
}

void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The menu offers the rename of the user's own files, and of every file to a manager; the name
// becomes an input, and Return asks the web application (a POST, the password in the body). Once
// it has renamed the file, the room is told the new name; the list itself waits for the room's
// notice. A refusal and a failed request are said; Escape changes nothing.
TEST_F(ShareFileWinTest, TheOwnerRenamesAFileThroughItsMenu)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    enterPictureRoom(*model, server);
    self = model->currentUser();
    model->shareFileList()->append(entry("1", "u1"));
    model->shareFileList()->append(entry("2", "u7"));
    UIShareFileWin *window = UIShareFileWin::show();
    UIShareFileListItem *own = window->rows(UIShareFileWin::MyFiles).value(0);
    UIShareFileListItem *other = window->rows(UIShareFileWin::PublicFiles).value(0);
    ASSERT_TRUE(own && other);

    other->showShareFileMenu();
    UIShareFileMenu *menu = UIShareFileMenu::held();
    EXPECT_FALSE(menu->v5Box()->isVisibleTo(menu));
    self->setRoomAdmin(1);
    EXPECT_TRUE(menu->v5Box()->isVisibleTo(menu));
    self->setRoomAdmin(0);
    own->showShareFileMenu();
    EXPECT_TRUE(menu->v5Box()->isVisibleTo(menu));
    EXPECT_EQ(menu->height(), UIShareFileMenu::kEntryHeight + 2);          // rename only

    click(menu->v5Box());
    EXPECT_TRUE(menu->isHidden());
    ASSERT_TRUE(own->nameEdit()->isVisibleTo(own));
    EXPECT_FALSE(own->fileName()->isVisibleTo(own));
    EXPECT_EQ(own->nameEdit()->text(), "File 1");
    pressKey(own->nameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(own->nameEdit()->isVisibleTo(own));
    EXPECT_TRUE(own->fileName()->isVisibleTo(own));

    auto renamed = capture(ShareFileEvent::SHARE_FILE_EDIT_EVENT);
    server.respond("/app", 200, "<root><result>Success</result></root>");
    own->editName();
    own->nameEdit()->setText(QStringLiteral("  Week 1 <notes>.pdf "));
    pressKey(own->nameEdit(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return renamed->size() == 1; }));
    ASSERT_EQ(server.requests().size(), 1);
    const auto &sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_FALSE(sent.target.contains("secret"));
    const QUrlQuery form(QString::fromUtf8(sent.body));
    EXPECT_EQ(form.queryItemValue("action"), "editFileName");
    EXPECT_EQ(form.queryItemValue("id"), "1");
    EXPECT_EQ(form.queryItemValue("roomID"), "9");
    EXPECT_EQ(form.queryItemValue("account"), "ann");
    EXPECT_EQ(form.queryItemValue("password"), "secret");
    EXPECT_EQ(form.queryItemValue("fileName", QUrl::FullyDecoded), "Week 1 <notes>.pdf");
    const auto event = std::dynamic_pointer_cast<ShareFileEvent>(renamed->first());
    EXPECT_EQ(event->shareFile["id"].stringOr(), "1");
    EXPECT_EQ(event->shareFile["fileName"].stringOr(), "Week 1 <notes>.pdf");
    EXPECT_EQ(names(window->rows(UIShareFileWin::MyFiles)), QStringList{"File 1"});

    struct Case { const char *what; int status; const char *answer; const char *said; };
    const Case cases[] = {
        {"refused", 200, "<root><result>Failure</result><resultInfo>Not yours</resultInfo></root>", "Not yours"},
        {"failed", 500, "", "<Public_RequestFault>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UIAlert::destroyForTesting();
        server.respond("/app", c.status, c.answer);
        window->editFileName(QStringLiteral("2"), QStringLiteral("x.pdf"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !alertText().isEmpty(); }));
        EXPECT_EQ(alertText(), QString::fromLatin1(c.said));
        EXPECT_EQ(renamed->size(), 1);
    }
}

// In on-demand mode the menu plays a file the player plays in the on-demand window.
TEST_F(ShareFileWinTest, PlayOpensTheFileInTheOnDemandPlayer)
{
    model->shareFileList()->append(entry("4", "u7", 1, QStringLiteral("mp3"), QStringLiteral("Listening 1")));
    model->shareFileList()->append(entry("5", "u7", 1, QStringLiteral("pdf")));
    room->setDibbling(1);
    UIShareFileWin *window = UIShareFileWin::show();
    window->fkClick(UIShareFileWin::PublicFiles);
    const auto rows = window->rows(UIShareFileWin::PublicFiles);
    ASSERT_EQ(rows.size(), 2);
    rows[1]->showShareFileMenu();
    UIShareFileMenu *menu = UIShareFileMenu::held();
    EXPECT_FALSE(menu->v4Box()->isVisibleTo(menu));         // not a file the player plays
    rows[0]->showShareFileMenu();
    ASSERT_TRUE(menu->v4Box()->isVisibleTo(menu));
    click(menu->v4Box());
    EXPECT_TRUE(menu->isHidden());
    ASSERT_TRUE(UIDibblingWin::isShown());
    ASSERT_TRUE(model->currentDibbling());
    EXPECT_EQ(model->currentDibbling()->id(), "4");
    EXPECT_EQ(model->currentDibbling()->url(), "http://files.example/doc/4.mp3");
}

// The upload button rests while a file is on its way and only then: a file refused at once and a
// window closed during an upload leave it ready.
TEST_F(ShareFileWinTest, TheUploadButtonRestsOnlyWhileAFileIsOnItsWay)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    enterPictureRoom(*model, server);
    model->currentRoom()->setFileServer(QString::fromUtf8(server.url("/run/")));
    server.hang("/run/");
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("%PDF-1.4");
    file.flush();
    UIShareFileWin *window = UIShareFileWin::show();
    const auto pick = [&](const QString &path) {
        window->browse();
        auto *dialog = window->findChild<QFileDialog *>(QStringLiteral("shareFileDialog"));
        ASSERT_TRUE(dialog);
        Q_EMIT dialog->fileSelected(path);
        dialog->close();
    };
    pick(QStringLiteral("/no/such/file"));
    EXPECT_TRUE(window->uploadButton()->e());
    EXPECT_EQ(alertText(), "<UIFileUploadWin_UploadFailed>");

    pick(file.fileName());
    EXPECT_FALSE(window->uploadButton()->e());
    UIShareFileWin::close();
    EXPECT_TRUE(window->uploadButton()->e());
    EXPECT_FALSE(window->uploader()->running());
}

// The file dialogs' column header reads as a header in the program's colours, not as a black
// bar: the upload dialog, and a save dialog as the download opens it.
TEST_F(ShareFileWinTest, TheFileDialogsColumnHeaderIsLight)
{
    UIShareFileWin *window = UIShareFileWin::show();
    window->browse();
    auto *opening = window->findChild<QFileDialog *>(QStringLiteral("shareFileDialog"));
    ASSERT_TRUE(opening);
    auto *saving = new QFileDialog(window);
    saving->setOption(QFileDialog::DontUseNativeDialog);
    saving->setAcceptMode(QFileDialog::AcceptSave);
    saving->setAttribute(Qt::WA_DeleteOnClose);
    saving->open();
    for (QFileDialog *dialog : {opening, saving}) {
        const bool save = dialog == saving;
        SCOPED_TRACE(save ? "save" : "open");
        dialog->setViewMode(QFileDialog::Detail);
        dialog->resize(600, 400);
        auto *header = dialog->findChild<QHeaderView *>();
        ASSERT_TRUE(header);
        testsupport::savePicture(dialog, save ? QStringLiteral("file_dialog_save") : QStringLiteral("file_dialog_open"));
        const QImage picture = header->grab().toImage();
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        EXPECT_GT(middle.lightness(), 200) << middle.name().toStdString();
        // Its buttons look like buttons, framed (in the accent line while they can be used), not
        // bare words.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (!button->isVisible())
                continue;
            const QImage face = button->grab().toImage();
            const QColor line = button->isEnabled() ? QColor(0x08, 0x8C, 0xCD) : QColor(0xC4, 0xCC, 0xD1);
            EXPECT_EQ(face.pixelColor(0, face.height() / 2), line) << button->text().toStdString();
        }
        dialog->close();
    }
}

// Qt's own words in the upload dialog (its buttons and labels) speak the program's language and
// follow it when it changes while the dialog is open.
TEST_F(ShareFileWinTest, TheUploadDialogSpeaksTheProgramsLanguage)
{
    // Without their keyboard mnemonics, which Qt drops when it words an open dialog again.
    const auto words = [](const QFileDialog *dialog) {
        QStringList shown;
        for (const QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            shown << button->text();
        for (const char *label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            shown << dialog->findChild<QLabel *>(QLatin1String(label))->text();
        return shown.replaceInStrings(QRegularExpression(QStringLiteral("\\(&.\\)|&")), QString());
    };
    const QStringList english{QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("Look in:"),
                              QStringLiteral("File name:"), QStringLiteral("Files of type:")};
    const QStringList chinese{QString::fromUtf8("打开"), QString::fromUtf8("取消"), QString::fromUtf8("查找范围："),
                              QString::fromUtf8("文件名称："), QString::fromUtf8("文件类型：")};
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("zh_CN")));
    UIShareFileWin *window = UIShareFileWin::show();
    window->browse();
    auto *dialog = window->findChild<QFileDialog *>(QStringLiteral("shareFileDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(words(dialog), chinese);
    // A file's size and date in the list, whatever the machine's own language.
    QTemporaryDir folder;
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("seventeen bytes!\n");
    notes.close();
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setDirectory(folder.path());
    const auto columns = [&] {
        const auto *files = qobject_cast<const QFileSystemModel *>(dialog->proxyModel()->sourceModel());
        const QModelIndex row = dialog->proxyModel()->mapFromSource(files->index(notes.fileName()));
        return QStringList{row.siblingAtColumn(1).data().toString(), row.siblingAtColumn(3).data().toString()};
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return !columns().first().isEmpty(); }));
    const QDateTime modified = QFileInfo(notes.fileName()).lastModified();
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(words(dialog), language == QLatin1String("en_US") ? english : chinese);
        const QLocale locale(language);
        EXPECT_EQ(columns(), QStringList({locale.formattedDataSize(17), locale.toString(modified, QLocale::ShortFormat)}));
        testsupport::savePicture(dialog, QStringLiteral("share_file_dialog_") + language);
    }
    dialog->close();
}

// The file picker starts in the user's pictures folder (the home folder where there is none),
// never in the folder the program was started from.
TEST_F(ShareFileWinTest, TheFilePickerStartsInThePicturesFolder)
{
    QTemporaryDir user;
    const testsupport::EnvironmentScope home("HOME", user.path());
    const testsupport::EnvironmentScope config("XDG_CONFIG_HOME", user.filePath("config"));   // no folder names of its own
    UIShareFileWin *window = UIShareFileWin::show();
    for (const bool picturesExist : {false, true}) {
        SCOPED_TRACE(picturesExist);
        if (picturesExist) {
            ASSERT_TRUE(QDir(user.path()).mkpath("Pictures"));
        }
        window->browse();
        auto *dialog = window->findChild<QFileDialog *>(QStringLiteral("shareFileDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(picturesExist ? user.filePath("Pictures") : user.path()).canonicalPath());
        testsupport::savePicture(dialog, QStringLiteral("share_file_dialog_%1").arg(picturesExist ? "pictures" : "home"));
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window's height follows the upload strip: a participant who becomes a listener keeps no
// empty strip, and gets it back with the button.
TEST_F(ShareFileWinTest, TheHeightFollowsTheUploadStrip)
{
    UIShareFileWin *window = UIShareFileWin::show();
    const int withButton = window->height();
    self->setVisitor(1);
    EXPECT_FALSE(window->uploadButton()->isVisibleTo(window));
    EXPECT_EQ(window->height(), 350);
    self->setVisitor(0);
    EXPECT_EQ(window->height(), withButton);
    EXPECT_GT(withButton, 350);
}

TEST_F(ShareFileWinTest, Pictures)
{
    model->shareFileList()->append(entry("1", "u1", 0, QStringLiteral("pptx"), QStringLiteral("Lesson 3 slides")));
    model->shareFileList()->append(entry("2", "u7", 1, QStringLiteral("pdf"), QStringLiteral("Homework sheet with a long name that ends in an ellipsis")));
    model->shareFileList()->append(entry("3", "0", 1, QStringLiteral("jpg"), QStringLiteral("Blackboard photo")));
    model->shareFileList()->append(entry("4", "u7", 1, QStringLiteral("mp3"), QStringLiteral("listening-exercise.mp3")));
    // A type without an icon: its row shows none.
    model->shareFileList()->append(entry("5", "u1", 1, QStringLiteral("txt"), QStringLiteral("reading-notes.txt")));
    room->setDibbling(1);
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        for (const bool presenter : {true, false}) {
            const QString role = presenter ? QStringLiteral("presenter") : QStringLiteral("student");
            self->setRoomAdmin(presenter ? 1 : 0);
            self->setUserType(presenter ? QStringLiteral("isServer") : QStringLiteral("isUser"));
            UIShareFileWin *window = UIShareFileWin::show();
            window->fkClick(UIShareFileWin::MyFiles);
            testsupport::savePicture(window, QStringLiteral("share_file_win_my_%1_%2").arg(role, language));
            UIShareFileListItem *own = window->rows(UIShareFileWin::MyFiles).value(0);
            own->showShareFileMenu();
            testsupport::savePicture(UIShareFileMenu::held(), QStringLiteral("share_file_menu_own_%1_%2").arg(role, language));
            UIShareFileMenu::held()->renameClicked();
            testsupport::savePicture(window, QStringLiteral("share_file_win_rename_%1_%2").arg(role, language));
            pressKey(own->nameEdit(), Qt::Key_Escape);
            window->fkClick(UIShareFileWin::PublicFiles);
            testsupport::savePicture(window, QStringLiteral("share_file_win_public_%1_%2").arg(role, language));
            // The first public file the user may do something with (a student: play the mp3).
            UIShareFileMenu *opened = nullptr;
            for (UIShareFileListItem *row : window->rows(UIShareFileWin::PublicFiles))
                if ((opened = UIShareFileMenu::showBeside(row)))
                    break;
            ASSERT_TRUE(opened);
            testsupport::savePicture(opened, QStringLiteral("share_file_menu_%1_%2").arg(role, language));
            UIShareFileWin::close();
        }
    }
}

} // namespace
