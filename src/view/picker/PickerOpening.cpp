/*
 * Registers with CellPickers the function that opens a picker window by kind: stage, wall or
 * polling. Until install() has run, this opener is not in place.
 */
#include "view/picker/PickerOpening.h"

#include "video/CellPickers.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"

namespace PickerOpening {

void install()
{
    CellPickers::setOpener([](CellPickers::Kind kind) {
        switch (kind) {
        case CellPickers::Kind::Stage:
            UIUserListWin::show();
            break;
        case CellPickers::Kind::Wall:
            UIUsersListWin::show();
            break;
        case CellPickers::Kind::Polling:
            UIPollingWin::show();
            break;
        }
    });
}

} // namespace PickerOpening
