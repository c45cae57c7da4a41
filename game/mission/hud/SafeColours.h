#pragma once
// The colour-blind-safe scheme of a marker (a goal, a zone, a target): while
// "ColourScheme" is stored as 1, the marker's shapes of each listed colour
// take the scheme's colour instead, and its child named "Symbol" (a word
// or a sign that says what the marker means) shows, so that no meaning rests
// on colour alone. Applied each time the marker is activated; the scheme is chosen
// in the menu.

#include <utility>
#include <vector>

#include "platform/drawing.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

struct ColourSwap {
    Color From;  // an authored colour, matched on red, green and blue
    Color To;    // its colour in the safe scheme; the authored opacity stays

    template <class V>
    void fields(V& v) {
        v("From", From);
        v("To", To);
    }
};

class SafeColours : public Component {
public:
    static constexpr const char* kTypeName = "SafeColours";
    static constexpr const char* kSchemeKey = "ColourScheme";  // 1: the safe scheme

    std::vector<ColourSwap> Swaps;

    template <class V>
    void fields(V& v) {
        v("Swaps", Swaps);
    }

    void activated() override;

    // The colour c takes in the scheme.
    Color shown(Color c, bool safe) const;

private:
    std::vector<std::pair<Handle<Shape>, Color>> authored_;
    bool noted_ = false;
};

}  // namespace wh
