#pragma once

#include <QString>

// A tab's whiteboard in its role of showing the pages of a shared file.
class SharedFileBoard
{
public:
    // Takes away the drawing and the page of the file shown before.
    virtual void clearForFile() = 0;
    virtual void openFile(const QString &id, const QString &converType, const QString &fileType, const QString &fileName,
                          const QString &filePath, const QString &url, int count, int currentCount, bool save) = 0;

protected:
    ~SharedFileBoard() = default;
};

// The whiteboard workspace (its tabs) as the room model sees it.
class WhiteboardWorkspaceView
{
public:
    // The whiteboard of the tab whose page is named by the tab's number; null when there is none.
    virtual SharedFileBoard *tabFileBoard(double tab) const = 0;

protected:
    ~WhiteboardWorkspaceView() = default;
};
