#include "vo/BaseUser.h"

CLASSROOM_PROPERTY_TABLE(BaseUser, BASE_USER_PROPERTIES)

// Out of line: the records have dozens of members, which every user of the class would
// otherwise construct and destroy in its own code.
BaseUser::BaseUser() = default;
BaseUser::~BaseUser() = default;
CLASSROOM_STATIC_PROPERTY_TABLE(BaseUser, BASE_USER_STATIC_PROPERTIES)

std::shared_ptr<BaseUser> BaseUser::parseObject(const FieldSource &source)
{
    return parseRecord<BaseUser>(source, {"id", "account", "name", "password", "userType", "status", "validateKey"});
}

QStringList BaseUser::secretFields() const
{
    return {QStringLiteral("password")};
}

platform::Value BaseUser::identityValue() const
{
    platform::Value value = platform::Value::object();
    value.set(QStringLiteral("id"), id());
    value.set(QStringLiteral("account"), account());
    value.set(QStringLiteral("name"), name());
    return value;
}
