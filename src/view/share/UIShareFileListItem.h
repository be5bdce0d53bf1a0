#pragma once

#include "platform/value/Value.h"

#include <QWidget>

class ElidedLabel;
class QLabel;
class QLineEdit;

// One row of the shared-file window: the file's type as a 16 x 16 icon, a key over it when the
// file is private, and the file's name (a name too long for its place ends in an ellipsis; the
// tooltip holds it whole). A click on the name opens the file for the whole room; the name is
// enabled exactly while the room model would let the current user do that (the model's one
// rule), and a click the model refuses says so.
class UIShareFileListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kNameWidth = 200;

    explicit UIShareFileListItem(QWidget *parent = nullptr);

    // The row's file record; the row shows what the record holds now.
    void setData(const platform::Value &item);
    const platform::Value &item() const { return m_item; }

    QWidget *dataBox() const { return m_dataBox; }
    QLabel *fileIco() const { return m_fileIco; }
    QLabel *keyMark() const { return m_keyMark; }
    ElidedLabel *fileName() const { return m_fileName; }

    // Opens the row's file for the room, as a click on the name does.
    void openFile();
    // Opens `item` for the room and tells the user why not when the model refuses (the row's
    // click and the file menu's share entry).
    static void openForRoom(const platform::Value &item);
    // Opens the shared-file menu beside the row, holding the row's file.
    void showShareFileMenu();
    // The name becomes an input holding it: Return asks for the typed name (trimmed, when it
    // differs), Escape or leaving the input ends it without a change.
    void editName();
    QLineEdit *nameEdit() const { return m_nameEdit; }

Q_SIGNALS:
    void renameAsked(const QString &fileID, const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void getFileIco();
    void endEdit(bool keep);

    platform::Value m_item;
    QWidget *m_dataBox;
    QLabel *m_fileIco;
    QLabel *m_keyMark;
    ElidedLabel *m_fileName;
    QLineEdit *m_nameEdit;
};
