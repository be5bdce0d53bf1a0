/*
 * Expands the property table of VoteOption and builds options through the shared record parser.
 */
#include "vo/VoteOption.h"

CLASSROOM_PROPERTY_TABLE(VoteOption, VOTE_OPTION_PROPERTIES)

std::shared_ptr<VoteOption> VoteOption::parseObject(const FieldSource &source)
{
    return parseRecord<VoteOption>(source);
}
