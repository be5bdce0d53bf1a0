/*
 * Declares an observable value object from a single property list. The class body and the property
 * table in the source file both expand that list, so a property added to it reaches both.
 */
#pragma once

#include "platform/binding/ObservableList.h"
#include "platform/binding/ObservableProperties.h"
#include "platform/value/Value.h"

#include <memory>

using ShareObjectValueList = std::shared_ptr<platform::binding::ObservableList<platform::Value>>;

// The collection starts as an empty list, not null. The size is a property with its own setter and
// is not computed from the collection.
#define SHARE_OBJECT_LIST_VO_PROPERTIES(P)                                                        \
    P(int, size, setSize, 0)                                                                      \
    P(ShareObjectValueList, listAryCollection, setListAryCollection,                              \
      std::make_shared<platform::binding::ObservableList<platform::Value>>())

// A list of shared-object values with its size, as the reusable layer hands it around.
class ShareObjectListVO : public platform::binding::ObservableObject
{
    Q_OBJECT
public:
    ShareObjectListVO() = default;

    CLASSROOM_PROPERTIES(ShareObjectListVO, SHARE_OBJECT_LIST_VO_PROPERTIES)
};
