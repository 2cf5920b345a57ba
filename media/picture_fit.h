// The size a picture is shown at: fitted into its box keeping its proportions. The scale is the
// smaller of box width / width and box height / height, in floating point, with no upper limit (a
// small picture grows until one side meets the box); each side is truncated.
#pragma once

struct FittedSize {
    int width;
    int height;
};

inline FittedSize fitIntoBox(int width, int height, int boxWidth, int boxHeight)
{
    const double scaleX = double(boxWidth) / width, scaleY = double(boxHeight) / height;
    const double scale = scaleX < scaleY ? scaleX : scaleY;
    return FittedSize{int(width * scale), int(height * scale)};
}
