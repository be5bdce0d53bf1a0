#pragma once

#include "platform/value/Value.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class QScrollArea;
class WhiteBoardUtil;

// One whiteboard canvas. This first form keeps the page shown as background (its record in
// `fileData`) inside a scroller whose scroll positions the room follows; the strokes, the
// tools and the shared object come with the whiteboard canvas.
class UIWhiteBoard : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize kDefaultBoardSize{1600, 1200};

    explicit UIWhiteBoard(const QString &wbID, QWidget *parent = nullptr);
    ~UIWhiteBoard() override;

    QString wbID() const { return m_wbID; }
    // The page record last opened, or null.
    const platform::Value &fileData() const { return m_fileData; }
    QScrollArea *wbScroller() const { return m_scroller; }
    WhiteBoardUtil *whiteBoardUtil() const { return m_util.get(); }
    // The page picture's address shown as background, empty when none.
    QString backgroundUrl() const { return m_backgroundUrl; }
    // How many page records were written into the board's shared slot.
    int publishedCount() const { return m_publishedCount; }

    // Shows the page at `filePath` (through the model's file-server rewrite) as background,
    // keeps its record in `fileData` and in the model's `currentSOFile`, and with `publish`
    // writes it into the board's shared slot for the others.
    void openFile(const QString &id, const QString &converType, const QString &fileType, const QString &fileName,
                  const QString &filePath, const QString &url, int count, int currentCount, bool publish);
    // Takes the page picture away and gives the board its default size.
    void hideImage();

private:
    QString m_wbID;
    platform::Value m_fileData = platform::Value::null();
    QScrollArea *m_scroller;
    QWidget *m_board;
    std::unique_ptr<WhiteBoardUtil> m_util;
    QString m_backgroundUrl;
    int m_publishedCount = 0;
};
