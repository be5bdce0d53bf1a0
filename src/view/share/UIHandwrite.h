#pragma once

#include <QWidget>

class UIHandwriteVideo;

// The handwriting view: one player for the presenter's pad and one for another participant's.
// It registers itself as the model's `uiHandwrite`.
class UIHandwrite : public QWidget
{
    Q_OBJECT
public:
    explicit UIHandwrite(QWidget *parent = nullptr);

    UIHandwriteVideo *serverHandwriteView() const { return m_serverHandwriteView; }
    UIHandwriteVideo *micHandwriteView() const { return m_micHandwriteView; }

private:
    UIHandwriteVideo *m_serverHandwriteView;
    UIHandwriteVideo *m_micHandwriteView;
};
