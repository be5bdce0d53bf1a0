#pragma once

#include "vo/VoteOption.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QLineEdit;

// One editable option of the vote being set up: its number, its text and a delete link. The
// row never writes to its option; the setup window numbers it and copies the typed text in
// when it sends the vote.
class UIVoteInfoItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIVoteInfoItem(QWidget *parent = nullptr);

    const std::shared_ptr<VoteOption> &item() const { return m_item; }
    void setItem(const std::shared_ptr<VoteOption> &item);
    QLineEdit *tiVoteOption() const { return m_tiVoteOption; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *deleteLink() const { return m_delete; }

    // Takes this row out of the setup window and numbers the rest again.
    void deleteOptions();
    // The number label follows the option's number.
    void showNumber();

    // The editor's caption: 80 pixels wide, aligned right.
    static QLabel *rowLabel(QWidget *parent);

private:
    static constexpr int kLeastInputWidth = 150;

    std::shared_ptr<VoteOption> m_item;
    QLabel *m_number;
    QLineEdit *m_tiVoteOption;
    QLabel *m_delete;
};
