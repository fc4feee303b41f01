/*
 * Names the nine screen positions a banner can be placed at.
 */
#pragma once

namespace sdk::ads {

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

} // namespace sdk::ads
