#pragma once

#include "common/AccentLabel.h"
#include "vo/VoteOption.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>

class QLabel;

// One option in the vote results: its number and text, a bar of its share of the answers on a
// 300-pixel track, and its count in bold with the share in percent in green. It follows its
// option, the running vote's total and the language by itself.
class UIVoteResultItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIVoteResultItem(QWidget *parent = nullptr);

    const std::shared_ptr<VoteOption> &item() const { return m_item; }
    void setItem(const std::shared_ptr<VoteOption> &item);

    QLabel *caption() const { return m_caption; }
    QWidget *bar() const { return m_bar; }
    QLabel *countLabel() const { return m_count; }

    // What the row draws for `count` answers of `total`: the bar's width on its 300-pixel
    // track and the whole percentage, each cut toward zero after the division (29 of 100 is 28).
    // No answers yet gives 0 and 0; a count above the total keeps its percentage but its bar
    // stops at the track's end. Any two counts give their exact percentage (a count of millions
    // of a total of 1 is hundreds of millions of percent).
    struct Share { int barWidth; qint64 percent; };
    static Share share(int count, int total);

private:
    void refresh();

    std::shared_ptr<VoteOption> m_item;
    QMetaObject::Connection m_itemWatch;
    QLabel *m_caption;
    QWidget *m_bar;
    AccentLabel *m_count;
};
