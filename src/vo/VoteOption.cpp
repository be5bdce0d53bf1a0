#include "vo/VoteOption.h"

std::shared_ptr<VoteOption> VoteOption::parseObject(const FieldSource &source)
{
    return parseRecord<VoteOption>(source);
}
