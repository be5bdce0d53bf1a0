#pragma once

#include "common/SingleWindow.h"
#include "platform/value/Value.h"
#include "viewkit/ToolWindow.h"

#include <QList>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class UIButton;
class ShareFileUpload;
class UIShareFileListItem;

// The room's shared files in two sections that open one at a time: public files (every file
// of someone else) and my files (the user's own). Both show the room model's one list of
// shared files, each through its own owner filter, so the list itself stays whole for every
// other reader. One window for the client; closing only hides it, and it keeps its place and
// open section. A participant who is not a listener can upload a file from this device.
class UIShareFileWin : public ToolWindow, public SingleWindow<UIShareFileWin>
{
    Q_OBJECT
public:
    enum Section { MyFiles = 0, PublicFiles = 1 };

    static UIShareFileWin *show(QWidget *parent = nullptr);
    // Hides the window, stops an upload's status poll and hides the file menu.
    static void close();
    using SingleWindow<UIShareFileWin>::win;

    int fk() const { return m_fk; }
    void fkClick(int index);
    // Whether an entry of the list belongs to the open section (owner compared as text).
    bool processFilter(const platform::Value &entry) const;

    // The rows of a section, in the list's order.
    QList<UIShareFileListItem *> rows(Section section) const;
    QWidget *header(Section section) const;
    QScrollArea *list(Section section) const;
    UIButton *uploadButton() const { return m_upload; }
    ShareFileUpload *uploader() const { return m_uploader; }

    // Picks a file to upload (not while the user shares their own screen).
    void browse();

    // Whether the current user may rename the entry's file: their own, or any for a manager.
    static bool mayRename(const platform::Value &entry);
    // Asks the web application to rename the file; once it has, the room is told, and the lists
    // change when the room's notice comes back. A refusal or a failed request is said.
    void editFileName(const QString &fileID, const QString &fileName);

private:
    friend class SingleWindow<UIShareFileWin>;
    explicit UIShareFileWin(QWidget *parent);
    void closeBoxClicked() override { close(); }

    struct Part
    {
        QWidget *header = nullptr;
        QLabel *icon = nullptr;
        QLabel *label = nullptr;
        QScrollArea *list = nullptr;
        QVBoxLayout *rows = nullptr;
    };
    Part makeSection(QWidget *box, QVBoxLayout *column, Section section, const char *name);
    // Rows again from the model's list (each section through its own filter).
    void searchShareFileList();
    void showSections();

    int m_fk = MyFiles;
    Part m_parts[2];
    UIButton *m_upload = nullptr;
    ShareFileUpload *m_uploader = nullptr;
};
