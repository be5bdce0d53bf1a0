/*
 * Gives short names to window-button faces and resize cursors by forwarding to AssetCatalogue's
 * image objects. The accessors return references to the catalogue's own objects and make no
 * copies, so repeated calls give the same address. That matters to CursorUtils::changeCursor,
 * which tells images apart by pointer. Including the catalogue here lets Constant.h manage with a
 * forward declaration of AssetImage.
 */
#include "common/Constant.h"

#include "assets/AssetCatalogue.h"

const AssetImage &Constant::WINDOW_MIN_BUTTON_1() { return AssetCatalogue::chrome_WINDOW_MIN_BUTTON_1; }
const AssetImage &Constant::WINDOW_MIN_BUTTON_2() { return AssetCatalogue::chrome_WINDOW_MIN_BUTTON_2; }
const AssetImage &Constant::WINDOW_MAX_BUTTON_1() { return AssetCatalogue::chrome_WINDOW_MAX_BUTTON_1; }
const AssetImage &Constant::WINDOW_MAX_BUTTON_2() { return AssetCatalogue::chrome_WINDOW_MAX_BUTTON_2; }
const AssetImage &Constant::WINDOW_CLOSE_BUTTON_1() { return AssetCatalogue::chrome_WINDOW_CLOSE_BUTTON_1; }
const AssetImage &Constant::WINDOW_CLOSE_BUTTON_2() { return AssetCatalogue::chrome_WINDOW_CLOSE_BUTTON_2; }
const AssetImage &Constant::VERTICAL_SIZE() { return AssetCatalogue::cursors_VERTICAL_SIZE; }
const AssetImage &Constant::HORIZONTAL_SIZE() { return AssetCatalogue::cursors_HORIZONTAL_SIZE; }
const AssetImage &Constant::LEFT_OBLIQUE_SIZE() { return AssetCatalogue::cursors_LEFT_OBLIQUE_SIZE; }
const AssetImage &Constant::RIGHT_OBLIQUE_SIZE() { return AssetCatalogue::cursors_RIGHT_OBLIQUE_SIZE; }
