#pragma once

class AssetImage;

// The four small assets the application object holds: a slider thumb, plus and minus images and
// a loading animation.
class Resources
{
public:
    static Resources *getInstance();

    const AssetImage &ICO_SLIDER_THUMB() const;
    const AssetImage &ICO_ADD_1() const;
    const AssetImage &ICO_DEC_1() const;
    const AssetImage &SWF_LOADING_INIT() const;

private:
    Resources() = default;
};
