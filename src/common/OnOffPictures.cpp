/*
 * Binds three shared sets to pictures held elsewhere.
 */
#include "common/OnOffPictures.h"

#include "assets/EmbedUtil.h"

// Values follow the member order: on at rest, on under the pointer, off at rest, off under the
// pointer. Swapping two still compiles but shows the wrong face.
const OnOffPictures OnOffPictures::camera{EmbedUtil::CONTROL_VIDEO, EmbedUtil::CONTROL_VIDEO_HOVER,
                                          EmbedUtil::CONTROL_VIDEO_CLOSE, EmbedUtil::CONTROL_VIDEO_CLOSE_HOVER};
const OnOffPictures OnOffPictures::microphone{EmbedUtil::CONTROL_MIC, EmbedUtil::CONTROL_MIC_HOVER,
                                              EmbedUtil::CONTROL_MIC_CLOSE, EmbedUtil::CONTROL_MIC_CLOSE_HOVER};
const OnOffPictures OnOffPictures::speaker{EmbedUtil::CONTROL_SOUND, EmbedUtil::CONTROL_SOUND_HOVER,
                                           EmbedUtil::CONTROL_SOUND_CLOSE, EmbedUtil::CONTROL_SOUND_CLOSE_HOVER};
