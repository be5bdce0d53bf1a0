#pragma once

#include "viewkit/RecordWatch.h"
#include "vo/VoteOption.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QRadioButton;

// One option of the answering window: a radio button when the running vote takes one answer,
// a check box when it takes several, then the option's text. The radio buttons of the rows
// form no group of their own; a click makes this row's the one selected across the window. The
// text follows the option's: an option renamed while the row shows it shows its new text.
class UIVoteItem : public QWidget
{
    Q_OBJECT
public:
    explicit UIVoteItem(QWidget *parent = nullptr);

    const std::shared_ptr<VoteOption> &item() const { return m_item; }
    void setItem(const std::shared_ptr<VoteOption> &item);
    QRadioButton *rbID() const { return m_rbID; }
    QCheckBox *cbID() const { return m_cbID; }
    QLabel *optionLabel() const { return m_label; }

    // Selects this row's radio button and clears those of the window's other rows.
    void selectRadio();

private:
    void followMode();
    void showOption();

    std::shared_ptr<VoteOption> m_item;
    RecordWatch m_itemWatch{this, {QStringLiteral("option")}, [this](const QString &) { showOption(); }};
    QRadioButton *m_rbID;
    QCheckBox *m_cbID;
    QLabel *m_label;
};
