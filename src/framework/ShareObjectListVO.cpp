/*
 * Expands the header's property list into the class's property table.
 */
#include "framework/ShareObjectListVO.h"

CLASSROOM_PROPERTY_TABLE(ShareObjectListVO, SHARE_OBJECT_LIST_VO_PROPERTIES)
