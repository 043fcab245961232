/*
 * Sizes the message window from its text's pixel size and animates its background. ArrangeMessage
 * works from the margin inwards to the frame and from the frame outwards to the client.
 * MessageGlow keeps a level and a direction that tick changes.
 */
#include "core/rooms/MessageGlow.h"

namespace mapwindow {

namespace {
constexpr int kLevelStep = 2;
constexpr int kLevelTop = 255;
// Below the button: 13 1/3 and 6 2/3 pixels in the original's units, rounded.
constexpr int kSpaceBelowText = 13;
constexpr int kSpaceBelowButton = 7;
}  // namespace

// For a 200 x 40 text the frame is 216 x 94 (16 + 40 + 25 + 13). The button sits at 60, 62 in it,
// and the client is 232 x 110.
MessageGeometry ArrangeMessage(Size text) {
    MessageGeometry g;
    g.button = kMessageButton;
    g.frameAt = {kMessageMargin, kMessageMargin};
    g.labelAt = {kMessageMargin, kMessageMargin};
    g.frame.width = 2 * g.labelAt.x + text.width;
    g.frame.height = 2 * g.labelAt.y + text.height + g.button.height + kSpaceBelowText;
    g.buttonAt.x = g.frame.width / 2 - g.button.width / 2;
    g.buttonAt.y = g.frame.height - g.button.height - kSpaceBelowButton;
    g.client.width = g.frame.width + 2 * g.frameAt.x;
    g.client.height = g.frame.height + 2 * g.frameAt.y;
    return g;
}

// From 0 the level needs 128 ticks to hit 256, which is clamped to 255, and it then falls by odd
// steps until it drops below 0 and is clamped.
void MessageGlow::tick() {
    level_ += rising_ ? kLevelStep : -kLevelStep;
    if (level_ >= kLevelTop) {
        level_ = kLevelTop;
        rising_ = false;
    } else if (level_ <= 0) {
        level_ = 0;
        rising_ = true;
    }
}

}  // namespace mapwindow
