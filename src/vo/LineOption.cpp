/*
 * Defines LineOption's property table and builds its records from a FieldSource.
 */
#include "vo/LineOption.h"

CLASSROOM_PROPERTY_TABLE(LineOption, LINE_OPTION_PROPERTIES)

std::shared_ptr<LineOption> LineOption::parseObject(const FieldSource &source)
{
    return parseRecord<LineOption>(source);
}
