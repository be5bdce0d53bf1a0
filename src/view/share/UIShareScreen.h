#pragma once

#include "model/QvliveModelTypes.h"

#include <QString>
#include <QWidget>

// The screen-share viewer. This first form keeps which "ss_" stream it plays; the picture and
// its zoom come with the sharing views. It registers itself as the model's `uiShareScreen`.
class UIShareScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UIShareScreen(QWidget *parent = nullptr);

    // Closes the incoming screen-share stream and removes its picture.
    void stopSSInStream() { m_playing.clear(); }
    // Stops all its streams.
    void stopSSAll();
    // Plays the "ss_" stream of the model's `currentShareScreenUser` on the play connection.
    void playShareScreen();
    // The own screen is published by the sharing client's capture, not by the viewer.
    void publishShareScreen() {}

    // The connection it plays on.
    qvlive::NetConnectionPtr netConnection() const { return m_netConnection; }
    void setNetConnection(const qvlive::NetConnectionPtr &connection) { m_netConnection = connection; }

    // The stream name played now, empty when none.
    QString playingStream() const { return m_playing; }
    int stopAllCount() const { return m_stopAllCount; }

private:
    qvlive::NetConnectionPtr m_netConnection;
    QString m_playing;
    int m_stopAllCount = 0;
};
