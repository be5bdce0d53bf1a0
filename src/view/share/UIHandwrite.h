#pragma once

#include "model/PictureUpload.h"
#include "model/QvliveModelTypes.h"

#include <QWidget>

#include <memory>

class GlowFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class ShareFile;
class UIHandwriteVideo;
class VideoImageButton;

// The handwriting panel: the presenter's pad at the full handwriting size and the other
// writer's pad as a small picture in its bottom-right corner (at the full size while the
// presenter does not write); the small picture can be hidden and brought back. An empty page
// while nobody writes. It can also take a picture of the handwriting shown and share it as a
// file of the writer's requester. It registers itself as the model's `uiHandwrite`.
class UIHandwrite : public QWidget
{
    Q_OBJECT
public:
    explicit UIHandwrite(QWidget *parent = nullptr);

    UIHandwriteVideo *serverHandwriteView() const { return m_serverHandwriteView; }
    UIHandwriteVideo *micHandwriteView() const { return m_micHandwriteView; }
    QStackedWidget *boxStack() const { return m_boxStack; }
    QScrollArea *handwriteBox() const { return m_handwriteBox; }
    QWidget *handwriteCanvas() const { return m_handwriteCanvas; }
    GlowFrame *glow() const { return m_glow; }
    QWidget *maxHandwrite() const { return m_maxHandwrite; }
    QWidget *minHandwrite() const { return m_minHandwrite; }
    VideoImageButton *imgHide() const { return m_imgHide; }

    // The writer properties changed (the model's bindings call these).
    void setServerHandwriteListener(const qvlive::UserPtr &user);
    void setMicHandwriteListener(const qvlive::UserPtr &user);
    // Gives each pad its container's size.
    void setHandwriteSize();

    // Asks for a picture of the handwriting shown (the presenter's when both write): taken here
    // when the local user writes, else asked of the writer's client. At most one request per
    // 3 s.
    void hwPhotograph();
    // Takes the picture of the pad that shows `acceptUserID` for the requester `sendUserID`.
    void draw(const QString &sendUserID, const QString &acceptUserID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void bindModel();
    void layOut();
    void followPanel();
    // The picture's answer for `sendUserID`; true when the upload goes on to the registration.
    bool pictureAnswered(PictureUpload *upload, const QString &sendUserID, const PictureUpload::Outcome &outcome);

    UIHandwriteVideo *m_serverHandwriteView = nullptr;
    UIHandwriteVideo *m_micHandwriteView = nullptr;
    QStackedWidget *m_boxStack = nullptr;
    QScrollArea *m_handwriteBox = nullptr;
    QWidget *m_handwriteCanvas = nullptr;
    QWidget *m_viewCanvas = nullptr;
    GlowFrame *m_glow = nullptr;
    QWidget *m_maxHandwrite = nullptr;
    QWidget *m_minHandwrite = nullptr;
    VideoImageButton *m_imgHide = nullptr;
    QWidget *m_panel = nullptr;
};
