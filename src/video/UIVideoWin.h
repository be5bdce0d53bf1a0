#pragma once

#include "common/SingleWindow.h"
#include "model/QvliveModelTypes.h"

#include <QString>
#include <QWidget>

// The zoomed-video window: one window showing one participant's video large. This first form
// keeps whose video it shows; the video itself comes with the video views.
class UIVideoWin : public QWidget, public SingleWindow<UIVideoWin>
{
    Q_OBJECT
public:
    // Closes the open window first (its cell takes its picture back), then shows the user.
    static UIVideoWin *show(const qvlive::UserPtr &user, QWidget *parent = nullptr);
    using SingleWindow<UIVideoWin>::win;
    // Closes the shown window and stops its video; with synchronisation on, the others close
    // theirs too. The window then tells whom it showed (closeVideoWinEvent).
    static void close();

    qvlive::UserPtr user() const { return m_user; }
    // Takes the window off the screen without a close notice (the listening cell does it).
    void takeDown();

signals:
    // "closeVideoWinEvent": the window closed; the identifier of the participant it showed.
    void closeVideoWinEvent(const QString &userID);

private:
    friend class SingleWindow<UIVideoWin>;
    explicit UIVideoWin(QWidget *parent) : QWidget(parent) {}
    qvlive::UserPtr m_user;
};
