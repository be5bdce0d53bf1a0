#include "vo/Vote.h"

std::shared_ptr<Vote> Vote::parseObject(const FieldSource &source)
{
    return parseRecord<Vote>(source);
}
