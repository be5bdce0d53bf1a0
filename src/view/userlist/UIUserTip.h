#pragma once

#include "model/QvliveModelTypes.h"
#include "platform/value/Value.h"
#include "viewkit/RecordWatch.h"
#include "viewkit/ToolTipHost.h"

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;

// The tip with one participant's details: client version, role, id, account, name, sex,
// network, system, browser (only for a browser client) and, for a viewer with management
// rights, a management notice. A virtual participant shows the viewer's own version, network,
// system and browser. Made fresh each time it is shown; while open it follows the participant's
// record.
class UIUserTip : public QFrame
{
    Q_OBJECT
public:
    explicit UIUserTip(QWidget *parent = nullptr);

    // The participant shown, read field by field by name (a user-list entry or a record's
    // value).
    const platform::Value &user() const { return m_user; }
    // A fixed value: nothing is followed.
    void setUser(const platform::Value &user);
    // The participant's record: every line follows its fields as they change.
    void followUser(const qvlive::UserPtr &user);
    bool showFlag() const { return m_showFlag; }
    void setShowFlag(bool flag);
    // The text that tooltips are handed; kept, not shown.
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // Makes the participant's card (following `user`'s record) the tip of a label that shows his
    // name; the card also carries the label's own tooltip text.
    static ToolTipHost *attach(QLabel *nameLabel, std::function<qvlive::UserPtr()> user, ToolTipHost::Placement placement);
    // A row that holds a new record for its participant hands it to its open card, if any.
    static void recordReplaced(ToolTipHost *host, const qvlive::UserPtr &user);

    static constexpr int kLines = 10;
    // Line n (1 to 10) and whether it is shown.
    QLabel *line(int n) const { return m_lines.value(n - 1); }
    QStringList shownLines() const;

private:
    void refresh();

    platform::Value m_user;
    qvlive::UserPtr m_record;
    RecordWatch m_recordWatch;
    bool m_showFlag = false;
    QString m_text;
    QList<QLabel *> m_lines;
};
