#include "vo/LineOption.h"

std::shared_ptr<LineOption> LineOption::parseObject(const FieldSource &source)
{
    return parseRecord<LineOption>(source);
}
