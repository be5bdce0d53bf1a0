/*
 * Keeps one replaceable lookup function behind get(), which returns an empty string while none is
 * installed.
 */
#include "common/UIText.h"

namespace {
UIText::Lookup &lookup()
{
    static UIText::Lookup fn;
    return fn;
}
} // namespace

void UIText::setLookup(Lookup fn)
{
    lookup() = std::move(fn);
}

QString UIText::get(const QString &key, const QStringList &args)
{
    return lookup() ? lookup()(key, args) : QString();
}
