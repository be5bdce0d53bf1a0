#pragma once

class AssetImage;

// The four pictures of a video button that switches something on and off (a camera, a
// microphone, a loudspeaker): the face while on and while off, each with the twin shown while
// the pointer is over the button. The panel, the cells and the player share these sets so a
// switch looks and answers the pointer the same everywhere.
struct OnOffPictures
{
    const AssetImage &onRest;
    const AssetImage &onOver;
    const AssetImage &offRest;
    const AssetImage &offOver;

    const AssetImage &rest(bool on) const { return on ? onRest : offRest; }
    const AssetImage &over(bool on) const { return on ? onOver : offOver; }

    static const OnOffPictures camera;
    static const OnOffPictures microphone;
    static const OnOffPictures speaker;
};
