/*
 * Hands out references to the catalogue's images through one shared object, which is built on the
 * first getInstance call and must not be deleted by callers.
 */
#include "app/Resources.h"

#include "assets/AssetCatalogue.h"

Resources *Resources::getInstance()
{
    static Resources resources;
    return &resources;
}

const AssetImage &Resources::ICO_SLIDER_THUMB() const { return AssetCatalogue::resources_ICO_SLIDER_THUMB; }
const AssetImage &Resources::ICO_ADD_1() const { return AssetCatalogue::resources_ICO_ADD_1; }
const AssetImage &Resources::ICO_DEC_1() const { return AssetCatalogue::resources_ICO_DEC_1; }
const AssetImage &Resources::SWF_LOADING_INIT() const { return AssetCatalogue::resources_SWF_LOADING_INIT; }
