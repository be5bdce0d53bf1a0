#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class VideoView;

// How steadily the participants' streams play on this client, for the end-to-end tests: from a
// `restart`, every shown view of another participant's live stream is followed, and `report`
// gives for each the longest time without a new picture on its surface and without her sound
// arriving, and whether the view started its stream again meanwhile. A stream the view replaced
// is no longer heard, so a restart also shows as a gap in her sound.
class PlaybackWatch : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void restart();
    // [{"account","host","pictures","sounds","pictureGapMs","soundGapMs","restarted"}…]; the
    // gaps count up to now, so a stream that stopped shows its whole silence.
    QJsonArray report() const;

private:
    struct Followed
    {
        QPointer<VideoView> view;
        QString account;
        QString host;           // the class of the view's host: the panel or a cell
        int playCount = 0;
        int pictures = 0;
        int sounds = 0;
        qint64 lastPictureMs = 0;
        qint64 lastSoundMs = 0;
        qint64 pictureGapMs = 0;
        qint64 soundGapMs = 0;
    };
    static void arrived(qint64 now, qint64 &last, qint64 &gap, int &count);

    QElapsedTimer m_clock;
    QList<std::shared_ptr<Followed>> m_followed;
    QList<QMetaObject::Connection> m_connections;
};
