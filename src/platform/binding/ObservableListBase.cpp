#include "platform/binding/ObservableListBase.h"
