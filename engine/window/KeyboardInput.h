#pragma once
// What a key of the keyboard does, by the player's bindings: it holds a
// control, gets in or out where a door prompt shows, pauses, or, while the
// settings wait for a key, becomes that control's new key. Each is noted for a
// replay by what it did, never by the key, so a replay made with other
// bindings plays the same.

#include <string_view>

namespace wh {

class Engine;

class KeyboardInput {
public:
    // name is the window library's name of the key ("W", "Left Shift");
    // attentionElsewhere when an ad or the consent form covers the game.
    static void key(Engine& engine, std::string_view name, bool down, bool repeat, bool attentionElsewhere);
};

}  // namespace wh
