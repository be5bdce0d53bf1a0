#pragma once

#include "model/QvliveModelTypes.h"
#include "video/layout/VideoLayoutGeometry.h"

#include <QList>
#include <QWidget>

class QvliveModelLocator;
class UIVideoListItem;

// One stage or wall layout (a row of the layout table): its numbered cells on their grid, each
// showing the participant whose `videoIndex` the server gave that number, and the operations
// through which its layout area finds, changes, replays, counts and removes the participants.
//
// Each layout exists once: the initializing view makes every layout of both families at
// start-up (`initAll`) and the room model keeps them (`uiVideoLayout4`, `uiVideosLayout12`,
// ...). The cells come into being when an area first shows the layout; until then every
// operation finds no cell. The stage sizes its cells from its own size, the wall from the
// room's size less the right-hand panel and the title bars, at 4:3 unless `videosTile` is 1.
//
// Single-participant operations act on the first cell (by number) that shows the identifier;
// all-cell operations on every occupied cell.
class VideoLayoutGrid : public QWidget
{
    Q_OBJECT
public:
    explicit VideoLayoutGrid(const VideoLayoutSpec &spec, QWidget *parent = nullptr);

    // A new layout of that row, kept in the room model's reference for it.
    static VideoLayoutGrid *init(const VideoLayoutSpec &spec);
    // Every layout of both families (the initializing view, once).
    static void initAll();
    // The layout the model keeps for that row; made when the model keeps none.
    static VideoLayoutGrid *held(const VideoLayoutSpec &spec);

    const VideoLayoutSpec &spec() const { return *m_spec; }
    int NUM() const { return m_spec->num; }
    int videoWidth() const { return m_cellSize.width(); }
    int videoHeight() const { return m_cellSize.height(); }
    // The bordered box the cells stand in.
    QWidget *layoutBox() const { return m_frame; }
    bool hasCells() const { return !m_cells.isEmpty(); }
    // Makes the cells, numbered 1 to NUM, at the current cell size (once).
    void createCells();
    // Runs the size rule again.
    void setSizeListener();

    // Placement and access.
    UIVideoListItem *getUIVideoListItem(int number) const;
    qvlive::UserPtr getVideoUser(const QString &userID) const;
    // Puts each entry of the model's video list, as a record of its own, into its cell.
    void addVideoUserList();
    // Puts the record into the cell numbered by its `videoIndex`: a whole number from 1 to NUM;
    // any other index places nobody.
    void addVideoUser(const qvlive::UserPtr &user);
    bool checkExistVideoUser(const QString &userID) const;
    int countVideoUsers() const;
    // The cells video polling may fill: empty ones and those of polled participants.
    int countPollingVideos() const;
    bool checkExistNotPollingVideoUser(const QString &userID) const;
    void removeAllPollingVideos();
    void removeVideoUser(const QString &userID);
    void removeAllVideoUser();

    // Changes to the shown records.
    void changePollingTime(const QString &userID, const QString &pollingTime);
    void renameVideoUser(const QString &userID, const QString &name);
    // Sets one field of a fixed set of the record's fields, from text; other keys change nothing.
    void modifyValue(const QString &userID, const QString &key, const QString &value);
    void setLimitManageFlag(const QString &userID, double flag);
    void setLimitAllVideoFlag(double flag);
    void setLimitAllAudioFlag(double flag);
    void setLimitAllMessageFlag(double flag);
    void setLimitVideoFlag(const QString &userID, double flag);
    void setLimitAudioFlag(const QString &userID, double flag);
    void setLimitMessageFlag(const QString &userID, double flag);
    void setPublishVideoFlag(const QString &userID, double flag);
    void setPublishAudioFlag(const QString &userID, double flag);

    // The cells' videos.
    void setVideo(const QString &userID, bool open);
    void setSoundValue(double volume);
    void monitorVideos();
    void replayVideos();
    void replayMinVideos();
    void replayVideo(const QString &userID);
    void openVideoWin(const QString &userID);
    void closeVideoWin(const QString &userID);
    void openVideoFullScreen(const QString &userID);

    // The fields `modifyValue` may set.
    static const QStringList &modifiableFields();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    UIVideoListItem *firstCellOf(const QString &userID) const;
    QList<UIVideoListItem *> occupiedCells() const;
    template <typename Setter>
    void setOnFirst(const QString &userID, Setter setter);
    template <typename Setter>
    void setOnAll(Setter setter);
    void placeCells();
    QSizeF layoutSize() const;

    const VideoLayoutSpec *m_spec;
    QvliveModelLocator *m_model;
    QWidget *m_frame;
    QList<UIVideoListItem *> m_cells;
    QSize m_cellSize{0, 0};
};
