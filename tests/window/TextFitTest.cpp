// Every screen of the real content laid out as the window lays it out, at the
// 1280x720 reference size, with every panel shown: a label's words fit its
// width (no word is broken), its text stays inside the panel it sits in, and
// no later sibling panel covers it. Text is measured with the window's font.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/window/UiLayout.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Measures text with the same font file at any pixel size. Each size is opened on first use and
// kept until the end, since the same few sizes come up again and again.
class Measure {
public:
    explicit Measure(const std::filesystem::path& font) : file_(font.string()) { TTF_Init(); }
    ~Measure() {
        // The fonts must be closed before TTF_Quit shuts the library down.
        for (auto& [size, f] : fonts_) TTF_CloseFont(f);
        TTF_Quit();
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    TTF_Font* font(int pixels) {
        auto it = fonts_.find(pixels);
        if (it != fonts_.end()) return it->second;
        return fonts_[pixels] = TTF_OpenFont(file_.c_str(), pixels);
    }
    int width(TTF_Font* f, const std::string& text) {
        // Only the width is used; check takes the line height from the font itself.
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return w;
    }

private:
    std::string file_;
    std::map<int, TTF_Font*> fonts_;
};

// An image met on the way down and where it landed. The object belongs to the scene, which must
// stay loaded while this is in use.
struct Placed {
    SceneObject* object;
    ScreenRect rect;
};

// True when a lies within b, give or take slack on each side: with a slack of 1, a left edge at
// 99.5 still fits a panel starting at 100.
bool inside(const ScreenRect& a, const ScreenRect& b, float slack) {
    return a.x >= b.x - slack && a.y >= b.y - slack && a.right() <= b.right() + slack &&
           a.bottom() <= b.bottom() + slack;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class TextFitTest : public ::testing::TestWithParam<const char*> {
protected:
    // Places an object, checks its label and goes on to its children. The panels are passed by
    // value, so each branch sees the images of its own ancestors and not those of a sibling's
    // branch.
    void walk(SceneObject& o, const ScreenRect& parent, std::vector<Placed> panels) {
        const auto* ur = o.find<UiRect>();
        // Without a UiRect there is nothing to place, and the whole branch below is left out.
        if (ur == nullptr) return;
        ScreenRect r = UiLayout::place(*ur, parent, 1.0F);
        r.x += o.transform().localPosition().x;
        // Local y points up and screen y points down, so a local y of 10 moves the rectangle 10
        // higher.
        r.y -= o.transform().localPosition().y;
        if (const Label* label = o.find<Label>(); label != nullptr && !label->text.empty()) {
            check(o, label->text, label->fontSize, r, panels);
            // The garage writes this over a price once the item is owned.
            if (o.name() == "Price" && o.path().find("/Garage/") != std::string::npos) {
                check(o, "Purchased", label->fontSize, r, panels);
            }
        }
        // Added after the label check, so an object's own image does not count as the panel round
        // its label.
        if (o.find<Image>() != nullptr) panels.push_back({&o, r});
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), r, panels);
    }

    // Wraps the text into the label's rectangle, then tests the resulting block against the panel
    // round it and the siblings after it. Faults are collected, not asserted, so one run lists
    // them all.
    void check(SceneObject& o, const std::string& shown, int fontSize, const ScreenRect& r,
               const std::vector<Placed>& panels) {
        TTF_Font* f = measure.font(fontSize);
        ASSERT_NE(f, nullptr);
        // Greedy wrapping at spaces, as the window wraps.
        std::vector<std::string> words;
        std::string word;
        // The added space ends the last word, which would otherwise never be stored. Line breaks
        // separate words just as spaces do.
        for (char c : shown + " ") {
            if (c == ' ' || c == '\n') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        int lines = 1;
        int widest = 0;
        std::string line;
        for (const std::string& w : words) {
            const int ww = measure.width(f, w);
            if (ww > r.w + 1.0F) faults.push_back(o.path() + ": \"" + w + "\" is wider than its label");
            const std::string longer = line.empty() ? w : line + " " + w;
            // A line breaks only when it already holds a word. In a label 100 wide, words of 60
            // and 50 take two lines, and a single word of 120 stays on one line and is reported
            // above.
            if (!line.empty() && measure.width(f, longer) > r.w) {
                widest = std::max(widest, measure.width(f, line));
                line = w;
                ++lines;
            } else {
                line = longer;
            }
        }
        // The last line is still open when the loop ends, so it is measured here.
        widest = std::max(widest, measure.width(f, line));
        const float height = static_cast<float>(lines * TTF_FontHeight(f));
        // The block is centred on the label's rectangle both ways, so too many lines stick out
        // equally above and below.
        const ScreenRect text{r.centre().x - widest * 0.5F, r.centre().y - height * 0.5F, static_cast<float>(widest),
                              height};
        // The panel the label sits in: the nearest ancestor image that holds its rect.
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            // The search runs from the nearest ancestor outwards and passes over images too small
            // to hold the label. If none holds it, nothing is reported.
            if (!inside(r, it->rect, 1.0F)) continue;
            if (!inside(text, it->rect, 2.0F)) {
                faults.push_back(o.path() + ": \"" + shown + "\" runs out of " + it->object->path());
            }
            break;
        }
        // Nothing drawn after it on the same level covers it.
        SceneObject* parent = o.parent();
        if (parent == nullptr || !o.ownActive()) return;
        bool after = false;
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            SceneObject* s = parent->child(i);
            if (s == &o) {
                after = true;
                continue;
            }
            // Only siblings that come later, are switched on themselves and carry an image can
            // hide the text.
            if (!after || !s->ownActive() || s->find<Image>() == nullptr || s->find<UiRect>() == nullptr) continue;
            const ScreenRect sr = UiLayout::place(*s->find<UiRect>(), parentRect(*parent), 1.0F);
            if (overlaps(text, sr)) faults.push_back(o.path() + ": \"" + shown + "\" is covered by " + s->path());
        }
    }

    // Works out the rectangle by climbing to the root and placing each level inside the one above.
    // A root, or an object without a UiRect, counts as the full reference screen.
    ScreenRect parentRect(SceneObject& o) {
        if (o.parent() == nullptr || o.find<UiRect>() == nullptr)
            return {0.0F, 0.0F, UiLayout::kReferenceWidth, UiLayout::kReferenceHeight};
        return UiLayout::place(*o.find<UiRect>(), parentRect(*o.parent()), 1.0F);
    }

    // Must stay ahead of measure, whose initialiser asks this engine for the content folder.
    TestEngine t{withRealContent()};
    Measure measure{GlyphAtlas::findFont(t.contentDir())};
    std::vector<std::string> faults;
};

TEST_P(TextFitTest, EveryLabelFitsItsWidthAndStaysInItsPanel) {
    ASSERT_TRUE(t.loadScene(GetParam()));
    const ScreenRect screen{0.0F, 0.0F, UiLayout::kReferenceWidth, UiLayout::kReferenceHeight};
    for (std::size_t i = 0; i < t.scenes().rootCount(); ++i) walk(*t.scenes().root(i), screen, {});
    // Comparing with an empty list makes a failure print each fault found.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest,
                         ::testing::Values("Qor_SplashScene", "Qor_Menu", "Qor_PlayerSelection", "Qor_SelectLevel",
                                           "GamePlay", "FlyingMode"));

}  // namespace
}  // namespace wh::test
