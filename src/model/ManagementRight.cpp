/*
 * Decides the management right from the user's type and room flag, and names those same two fields
 * for views to watch.
 */
#include "model/ManagementRight.h"

#include "vo/User.h"

bool ManagementRight::holds(const User *user)
{
    return user
           && (user->userType() == User::USER_TYPE_ISSERVER() || user->userType() == User::USER_TYPE_ISADMIN()
               || user->roomAdmin() == 1);
}

QStringList ManagementRight::fields(const QString &prefix)
{
    return {prefix + QStringLiteral("userType"), prefix + QStringLiteral("roomAdmin")};
}
