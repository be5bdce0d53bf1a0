#pragma once

#include <QWidget>

class UINoteMarquee;

// The room's bottom bar: the notice icon and, over the rest of the bar, the room's notice
// scrolling from right to left.
class UIBase : public QWidget
{
    Q_OBJECT
public:
    explicit UIBase(QWidget *parent = nullptr);

    UINoteMarquee *noteMarquee() const { return m_noteMarquee; }

private:
    UINoteMarquee *m_noteMarquee;
};
