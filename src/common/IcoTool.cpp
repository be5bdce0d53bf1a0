/*
 * Returns references to the catalogue's own entries, so no picture is copied here, and each lookup
 * happens when a getter is called, not at program start.
 */
#include "common/IcoTool.h"

#include "assets/AssetCatalogue.h"

const AssetImage &IcoTool::ICO_INFO_ALERT() { return AssetCatalogue::icons_ico_infoAlert; }
const AssetImage &IcoTool::ICO_INFO_SUCC() { return AssetCatalogue::icons_ico_infoSucc; }
const AssetImage &IcoTool::ICO_INFO_FAILED() { return AssetCatalogue::icons_ico_infoFailed; }
const AssetImage &IcoTool::ICO_INFO_QUES() { return AssetCatalogue::icons_ico_infoQues; }
const AssetImage &IcoTool::ICO_NOCAMERA() { return AssetCatalogue::icons_ico_noCamera; }
