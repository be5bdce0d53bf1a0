/*
 * Expands the property table of Vote and builds votes through the shared record parser.
 */
#include "vo/Vote.h"

CLASSROOM_PROPERTY_TABLE(Vote, VOTE_PROPERTIES)

std::shared_ptr<Vote> Vote::parseObject(const FieldSource &source)
{
    return parseRecord<Vote>(source);
}
