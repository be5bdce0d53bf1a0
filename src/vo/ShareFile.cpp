#include "vo/ShareFile.h"

std::shared_ptr<ShareFile> ShareFile::parseObject(const FieldSource &source)
{
    return parseRecord<ShareFile>(source);
}
