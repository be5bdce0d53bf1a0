#pragma once

#include "model/TaskObject.h"

#include <QFrame>

class QLabel;

// The room's scrolling notice: its text enters at the right edge, moves 20 pixels to the left on
// each step of its own 500 ms period (counted in ticks of the room model's task tick) and starts
// again at the right edge once its right end has passed the left edge. It owns no timer.
class UINoteMarquee : public QFrame, public TaskObject
{
    Q_OBJECT
public:
    explicit UINoteMarquee(QWidget *parent = nullptr);

    // Creation complete (the first layout of a shown notice): starts the text at the right edge
    // and joins the task list, once.
    void init();
    void executeTask() override;

    QString marqueeText() const { return m_marqueeText; }
    void setMarqueeText(const QString &text);
    QWidget *cs() const { return m_cs; }
    QLabel *tiNote() const { return m_tiNote; }
    bool initFlag() const { return m_initFlag; }

    static constexpr int kStep = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFont();

    QString m_marqueeText;
    bool m_initFlag = false;
    int m_delay = 500;
    int m_cntExcuteTime = 0;
    QWidget *m_cs;
    QLabel *m_tiNote;
};
