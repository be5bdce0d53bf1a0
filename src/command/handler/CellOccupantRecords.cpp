/*
 * Brings what the model and the shown layout hold about a user into line with a newer record of
 * that user. The video list is updated first and the cell second, each from its own old record
 * merged with the chosen fields. A cell is either given a new record or has its switches set one
 * by one, never both in one call.
 */
#include "command/handler/CellOccupantRecords.h"

#include "command/handler/HandlerViews.h"
#include "model/QvliveModelLocator.h"
#include "video/layout/VideoLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "vo/FieldSource.h"
#include "vo/User.h"

namespace {

const QString kVideoID = QStringLiteral("videoID");

QString idOf(const platform::Value &entry)
{
    return FieldSource::toText(entry.get(QStringLiteral("id")));
}

// The switches a shown cell changes in place.
struct CellSwitch
{
    const char *field;
    void (VideoLayoutGrid::*set)(const QString &userID, double flag);
};

// Both connectionFields() and the setter loop in follow() read this table, so a row added here
// takes effect in both.
constexpr CellSwitch kSwitches[] = {
    {"publishVideoFlag", &VideoLayoutGrid::setPublishVideoFlag},
    {"publishAudioFlag", &VideoLayoutGrid::setPublishAudioFlag},
    {"limitVideoFlag", &VideoLayoutGrid::setLimitVideoFlag},
    {"limitAudioFlag", &VideoLayoutGrid::setLimitAudioFlag},
};

} // namespace

const QStringList &CellOccupantRecords::streamFields()
{
    static const QStringList fields{kVideoID, QStringLiteral("clientID")};
    return fields;
}

const QStringList &CellOccupantRecords::connectionFields()
{
    static const QStringList fields = [] {
        QStringList all;
        for (const CellSwitch &each : kSwitches)
            all << QString::fromLatin1(each.field);
        return all + streamFields();
    }();
    return fields;
}

platform::Value CellOccupantRecords::following(const platform::Value &cell, const platform::Value &user,
                                               const QStringList &fields)
{
    // A field that `user` lacks keeps the cell's value: a cell with videoID "a" and limitVideoFlag
    // 1, merged with a user that has only videoID "b", gives "b" and 1.
    platform::Value followed = cell;
    for (const QString &name : fields)
        if (user.has(name))
            followed.set(name, user.get(name));
    return followed;
}

void CellOccupantRecords::follow(const platform::Value &user, const QStringList &fields)
{
    const QString id = idOf(user);
    if (id.isEmpty())
        return;
    auto *model = QvliveModelLocator::getInstance();
    const auto list = model->videoList();
    const int listed = list->indexWhere([&id](const platform::Value &entry) { return idOf(entry) == id; });
    if (listed >= 0) {
        const platform::Value followed = following(list->at(listed), user, fields);
        // An entry that the merge leaves equal is not replaced.
        if (followed != list->at(listed))
            list->replace(listed, followed);
    }

    VideoLayoutArea *area = HandlerViews::areaOfMode();
    VideoLayoutGrid *layout = area ? area->selectedLayout() : nullptr;
    const qvlive::UserPtr shown = layout ? layout->getVideoUser(id) : nullptr;
    if (!shown)
        return;
    const auto self = model->currentUser();
    const bool own = self && self->id() == id;
    // The merged record already carries the switches named in `fields`, so this branch returns
    // without setting them again. The own cell skips it even when the stream name differs, and
    // goes on to the switches.
    if (!own && fields.contains(kVideoID) && user.has(kVideoID)
        && FieldSource::toText(user.get(kVideoID)) != shown->videoID()) {
        layout->addVideoUser(User::parseObject(FieldSource(following(shown->toEventValue(), user, fields))));
        return;
    }
    // Only switches that are both asked for and present in `user` are set; a call with
    // streamFields() changes none of them.
    for (const CellSwitch &each : kSwitches) {
        const QString name = QString::fromLatin1(each.field);
        if (fields.contains(name) && user.has(name))
            (layout->*each.set)(id, FieldSource::toNumber(user.get(name)));
    }
}
