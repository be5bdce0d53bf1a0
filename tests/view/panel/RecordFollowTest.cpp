#include "PanelFixture.h"

#include "viewkit/ModelWatch.h"
#include "viewkit/RecordWatch.h"
#include "viewkit/ViewBinding.h"

namespace {

using RecordFollowTest = PanelTest;

// A view's rule follows the user record the model holds: the listed field of the record of the
// moment, the replacement of the record, and nothing once its context is gone.
TEST_F(RecordFollowTest, RulesFollowTheModelsRecordAndMoveWithIt)
{
    auto context = std::make_unique<QObject>();
    int bound = 0, watched = 0;
    QStringList fields;
    ViewBinding::onUser(context.get(), {QStringLiteral("name")}, [&] { ++bound; });
    ModelWatch::record(model, QStringLiteral("currentUser"), [this] { return model->currentUser().get(); },
                       {QStringLiteral("name")}, context.get(), [&] { ++watched; });
    ModelWatch::recordFields(model, QStringLiteral("currentUser"), [this] { return model->currentUser().get(); },
                             context.get(), [&](const QString &field) { fields << field; });
    EXPECT_EQ(bound, 1);        // a binding rule runs at once, a watch only on change
    EXPECT_EQ(watched, 0);

    self->setName(QStringLiteral("Anna"));
    self->setAccount(QStringLiteral("anna"));     // not a field the rules read
    EXPECT_EQ(bound, 2);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(fields, (QStringList{QStringLiteral("name"), QStringLiteral("account")}));

    auto other = makeUser(QStringLiteral("u9"), QStringLiteral("Zed"));
    model->setCurrentUser(other);
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(watched, 2);
    EXPECT_EQ(fields.last(), QString());          // the record itself was replaced
    self->setName(QStringLiteral("Old"));         // the record left behind is not followed
    other->setName(QStringLiteral("Zoe"));
    EXPECT_EQ(bound, 4);
    EXPECT_EQ(watched, 3);

    context.reset();
    other->setName(QStringLiteral("Gone"));
    model->setCurrentUser(self);
    EXPECT_EQ(bound, 4);
    EXPECT_EQ(watched, 3);
}

TEST_F(RecordFollowTest, AWatchOfARecordHeldByAViewMovesAndStops)
{
    QObject context;
    QStringList seen;
    auto other = makeUser(QStringLiteral("u9"), QStringLiteral("Zed"));
    {
        RecordWatch watch(&context, {QStringLiteral("name")}, [&](const QString &field) { seen << field; });
        watch.follow(self.get());
        self->setName(QStringLiteral("Anna"));
        self->setAccount(QStringLiteral("anna"));
        watch.follow(other.get());
        self->setName(QStringLiteral("Old"));
        other->setName(QStringLiteral("Zoe"));
        watch.follow(nullptr);
        other->setName(QStringLiteral("None"));
        watch.follow(other.get());
    }
    other->setName(QStringLiteral("Gone"));       // the watch itself is gone
    EXPECT_EQ(seen, (QStringList{QStringLiteral("name"), QStringLiteral("name")}));
}

} // namespace
