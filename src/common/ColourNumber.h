#pragma once

#include <QRgb>

#include <cmath>

// Colours held by the room model, the whiteboard and the skins are numbers 0xRRGGBB as the
// server and the configuration send them. One reading for all: bits above the 24 colour bits are
// dropped, and anything that is not a finite number of at least 0 is black.
class ColourNumber
{
public:
    static QRgb rgbOf(double value)
    {
        return std::isfinite(value) && value >= 0 ? QRgb(quint32(std::fmod(value, 16777216.0))) : 0;
    }
};
