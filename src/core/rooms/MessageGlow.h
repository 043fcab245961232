#pragma once

// The arithmetic of the message window: its size from its text's size, and
// the slow green glow of its background.

namespace mapwindow {

struct Size {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct MessageGeometry {
    Size frame;      // the light grey frame around the text and the button
    Size client;     // the window's inside
    Point frameAt;   // in the window
    Point labelAt;   // in the frame
    Point buttonAt;  // in the frame
    Size button;
};

inline constexpr int kMessageMargin = 8;
inline constexpr Size kMessageButton{97, 25};

// The window laid out around a text of `text` pixels: the frame is the text
// plus 8 on each side; under the text, the button, centred, with 13 pixels
// more below (7 under the button).
MessageGeometry ArrangeMessage(Size text);

// The background glow: every tick the level moves by 2 towards 255 or 0 and
// turns there; the colour is (level / 2, level, level / 2).
class MessageGlow {
  public:
    void tick();
    int level() const { return level_; }
    int red() const { return level_ / 2; }
    int green() const { return level_; }
    int blue() const { return level_ / 2; }

  private:
    int level_ = 0;
    bool rising_ = true;
};

}  // namespace mapwindow
