// Every click of a fast series counted once, for the grid and the map,
// whose cells change at each click. A platform sends a double click as a
// press followed by a double-click event, which together are one click; a
// double-click event with no press before it (as a test, or another
// platform, sends it) is a click of its own.
#pragma once

#include <utility>

class ClickCount {
public:
    // For a press and for a double-click event of the left button: whether
    // it is a click not counted yet.
    bool Press() { return !std::exchange(down_, true); }
    void Release() { down_ = false; }

private:
    bool down_ = false;
};
