#pragma once
// ButtonPresses: the presses a hold-to-act button has taken and not yet seen released. Such a
// button flips its flag at every press and every release; when it is hidden or removed while
// held the releases never come, so it flips the flag back once for each of them, as they would
// have, and the flag does not stick.

#include <algorithm>
#include <cstdint>
#include <vector>

class ButtonPresses {
public:
    void down(bool& flag, std::int64_t pointer) {
        flag = !flag;
        pointers_.push_back(pointer);
    }
    void up(bool& flag, std::int64_t pointer) {
        flag = !flag;
        if (auto it = std::find(pointers_.begin(), pointers_.end(), pointer); it != pointers_.end())
            pointers_.erase(it);
    }
    /// The button went away: every press still held is let go.
    void releaseAll(bool& flag) {
        if (pointers_.size() % 2 == 1) flag = !flag;
        pointers_.clear();
    }

private:
    std::vector<std::int64_t> pointers_;
};
