#pragma once

// The steps of a shared file between client processes: uploading a file or a red picture
// through the shared-file window's file dialog, finding it listed, and seeing its page on a
// whiteboard. "The presenter" below is any manager whose window offers the upload.
#include "ClientProcess.h"

#include "support/Pictures.h"
#include "support/WaitUntil.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

// Whether one of the first rows of that client's open shared-file window is named `name`.
inline bool lists(ClientTestSocket &process, const QString &name)
{
    return testsupport::waitUntil([&] {
        for (int row = 0; row < 4; ++row)
            if (process.text(QStringLiteral("UIShareFileListItem"), QStringLiteral("fileName"), row) == name)
                return true;
        return false;
    }, 30000);
}

inline const QColor kRed(200, 30, 30);

// Whether at least a few thousand pixels of `picture` have that colour (a page of it, scaled).
inline bool covers(const QImage &picture, const QColor &colour)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            near += std::abs(qRed(line[x]) - colour.red()) + std::abs(qGreen(line[x]) - colour.green())
                        + std::abs(qBlue(line[x]) - colour.blue()) < 30;
    }
    return near > 4000;
}

// The presenter uploads the file at `path` through the shared-file window's file dialog; true
// once his own section lists it under its name.
inline ::testing::AssertionResult uploadFileAt(ClientTestSocket &teacher, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The right-hand panel shows once the room has laid itself out.
    HookAnswer step = HookAnswer::done();
    if (!testsupport::waitUntil([&] { return step = teacher.click(QStringLiteral("UIRight"), 0, QStringLiteral("boxShareFile")); }, 30000)
        || !testsupport::waitUntil([&] { return step = teacher.click(QStringLiteral("UIShareFileWin"), 0, QStringLiteral("btnUpload")); }, 30000)
        || !testsupport::waitUntil([&] { return !teacher.text(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit")).isNull(); }, 30000))
        return ::testing::AssertionFailure() << "no file dialog: " << qPrintable(step.why());
    // The whole path pasted, then Return. Typed key by key, every folder on the way gets selected
    // in the dialog's list as its name is completed, and Return then opens one of them instead.
    if (!(step = teacher.paste(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit"), path, 0, true)))
        return ::testing::AssertionFailure() << "the path was not given: " << qPrintable(step.why());
    // The presenter's own section lists it once the server has taken and registered it.
    if (!lists(teacher, name))
        return ::testing::AssertionFailure() << "not listed";
    return ::testing::AssertionSuccess();
}

// The same with the file `name` of his profile folder.
inline ::testing::AssertionResult uploadFile(ClientProcess &teacher, const QString &name)
{
    return uploadFileAt(teacher, QDir(teacher.profileDir()).filePath(name));
}

// The presenter uploads a red picture named `name` the same way.
inline ::testing::AssertionResult uploadPicture(ClientProcess &teacher, const QString &name)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(kRed);
    if (!picture.save(QDir(teacher.profileDir()).filePath(name)))
        return ::testing::AssertionFailure() << "the picture was not saved";
    return uploadFile(teacher, name);
}

// The presenter uploads a red picture named `name` and opens it: it becomes the page of the
// room's whiteboard.
inline ::testing::AssertionResult openPictureAsPage(ClientProcess &teacher, const QString &name)
{
    if (const auto uploaded = uploadPicture(teacher, name); !uploaded)
        return uploaded;
    if (!teacher.clickOnceReachable(QStringLiteral("UIShareFileListItem"), 0, QStringLiteral("fileName")))
        return ::testing::AssertionFailure() << "the picture was not opened";
    return ::testing::AssertionSuccess();
}

// Polls grabs of the client's shown whiteboard until it shows the red page; the last grab goes
// to the pictures as `pictureName`.
inline bool boardShowsRed(ClientProcess &process, const QString &pictureName)
{
    QImage board;
    const bool shown = testsupport::waitUntil([&] {
        board = process.grab(QStringLiteral("UIWhiteBoard"));
        return covers(board, kRed);
    }, 30000);
    board.save(testsupport::picturesDir() + QLatin1Char('/') + pictureName);
    return shown;
}

