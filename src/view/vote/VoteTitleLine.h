#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The line above a vote's options in the answering and the results windows: the vote's title
// directly followed by its answer mode in brackets ("Lunch?[One answer]"). The title is shown
// as plain text; it is whatever the presenter typed.
class VoteTitleLine : public QWidget
{
    Q_OBJECT
public:
    explicit VoteTitleLine(QWidget *parent = nullptr);

    // The vote the line shows; "1" is one answer, any other mode several.
    void setVote(const QString &title, const QString &mode);
    QString voteTitle() const { return m_title; }
    QString voteMode() const { return m_mode; }
    // The box that holds the text, for windows that hide it while no vote runs.
    QWidget *innerBox() const { return m_inner; }
    QLabel *label() const { return m_label; }

    static QString text(const QString &title, const QString &mode);

private:
    void refresh();

    QString m_title;
    QString m_mode;
    QWidget *m_inner;
    QLabel *m_label;
};
