/*
 * Fills shared-file records in declaration order, having no order list.
 */
#include "vo/ShareFile.h"

CLASSROOM_PROPERTY_TABLE(ShareFile, SHARE_FILE_PROPERTIES)

std::shared_ptr<ShareFile> ShareFile::parseObject(const FieldSource &source)
{
    return parseRecord<ShareFile>(source);
}
