#include "vo/BaseUser.h"

std::shared_ptr<BaseUser> BaseUser::parseObject(const FieldSource &source)
{
    return parseRecord<BaseUser>(source, {"id", "account", "name", "password", "userType", "status", "validateKey"});
}

QStringList BaseUser::secretFields() const
{
    return {QStringLiteral("password")};
}
