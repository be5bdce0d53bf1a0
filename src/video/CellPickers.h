#pragma once

#include <functional>

// The windows a video cell opens: the stage and wall pickers on a double click on an empty cell,
// the polling window from the cell's menu. They are views above the cells, so the views say how
// to open them (PickerOpening::install, which the program's start runs); until then a cell opens
// nothing.
namespace CellPickers {

enum class Kind { Stage, Wall, Polling };

void setOpener(std::function<void(Kind)> opener);
void open(Kind kind);

} // namespace CellPickers
