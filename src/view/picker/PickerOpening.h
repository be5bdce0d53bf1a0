#pragma once

// Lets the video cells open the stage picker, the wall picker and the polling window.
namespace PickerOpening {
void install();
}
