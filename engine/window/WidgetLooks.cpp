/*
 * Turns a driving control, a slider or a sketch into drawing commands appended to the caller's
 * InterfaceList; nothing is drawn here. Each look takes its rectangle and fades its colours by
 * alpha. A sketch maps its points to the screen, then hands open strokes to a helper that
 * lengthens each line and cuts it to the rectangle. No state is kept between calls, so the caller
 * passes everything in again for the next frame.
 */
#include "engine/window/WidgetLooks.h"

#include <algorithm>

#include "engine/window/UiCommands.h"

namespace wh {

namespace {

constexpr Color kControlColor{0.08F, 0.1F, 0.14F, 0.45F};
constexpr Color kControlPressed{0.95F, 0.95F, 0.95F, 0.6F};

// The switch has no default, so a value outside the listed ones falls through to the empty string,
// which controlLook takes as "write no text".
const char* controlSymbol(Control control) {
    switch (control) {
        case Control::Gas:
            return "\u25B2";
        case Control::Brake:
            return "\u25BC";
        case Control::Left:
            return "\u25C0";
        case Control::Right:
            return "\u25B6";
        case Control::Handbrake:
            return "Handbrake";
        case Control::Horn:
            return "Horn";
        case Control::Enter:
            return "Enter";
        case Control::Water:
            return "Water";
        case Control::PitchUp:
            return "Up";
        case Control::PitchDown:
            return "Down";
        case Control::Run:
            return "Run";
        case Control::Pause:
            return "Pause";
        case Control::Objective:
            return "Objective";
    }
    return "";
}

// Cuts the line a-b to the rectangle; false when nothing of it is inside.
bool clipToRect(Vec2& a, Vec2& b, const ScreenRect& r) {
    float t0 = 0.0F;
    float t1 = 1.0F;
    const Vec2 d = b - a;
    // Liang-Barsky clipping: each side narrows the range t0..t1 of the line that is inside. For a
    // line from x -10 to 30 at y 5 and a rectangle 20 wide and 10 high at the origin, the left
    // side gives t0 = -10 / -40 = 0.25 and the right t1 = 30 / 40 = 0.75, leaving x 0 to 20.
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - r.x, r.right() - a.x, a.y - r.y, r.bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so dividing would fail: it is either wholly outside
        // or not limited by this side.
        if (p[i] == 0.0F) {
            if (q[i] < 0.0F) return false;
            continue;
        }
        const float k = q[i] / p[i];
        if (p[i] < 0.0F) {
            t0 = std::max(t0, k);
        } else {
            t1 = std::min(t1, k);
        }
        if (t0 > t1) return false;
    }
    // b goes first because both ends are measured from the uncut a.
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

// One stroke of a sketch as lines of its width, each cut to the sketch's rectangle.
void strokeLines(UiCommand cmd, const std::vector<Vec2>& points, const ScreenRect& r, InterfaceList& out) {
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i];
        Vec2 b = points[i + 1];
        const float length = glm::length(b - a);
        // Also keeps the division by length below away from zero when two points coincide.
        if (length < 1e-3F) continue;
        // Square ends half the thickness long, so that the lines of a path
        // meet without a notch; then cut, so that no end pokes out.
        const Vec2 along = (b - a) * (0.5F * cmd.thickness / length);
        // At thickness 4, a line from x 0 to 10 now reaches from -2 to 12.
        a -= along;
        b += along;
        if (!clipToRect(a, b, r)) continue;
        // Kind, colour and thickness stay as the caller set them; only the ends differ from line
        // to line.
        cmd.points = {a, b};
        out.push_back(cmd);
    }
}

}  // namespace

float sliderKnob(const ScreenRect& r, float unit) { return std::max(r.h, 12.0F * unit); }

void controlLook(const OnScreenButton& control, const ScreenRect& r, float alpha, float uiScale, InterfaceList& out) {
    const bool down = control.pressed();
    out.push_back(fillCommand(r, withAlpha(down ? kControlPressed : kControlColor, alpha)));
    out.push_back(frameCommand(r, withAlpha(Color{1.0F, 1.0F, 1.0F, 0.7F}, alpha), 2.0F * uiScale));
    const char* symbol = controlSymbol(control.control);
    // A height of 40 gives 18 pixels; at scale 1 a height of 80 would give 36 and is held to 30.
    const float pixels = std::min(r.h * 0.45F, 30.0F * uiScale);
    const Color ink = down ? Color{0.1F, 0.1F, 0.1F, 1.0F} : Color{1.0F, 1.0F, 1.0F, 1.0F};
    if (*symbol != '\0') out.push_back(textCommand(r, symbol, pixels, withAlpha(ink, alpha)));
}

void sliderLook(const Slider& slider, const ScreenRect& r, float alpha, float unit, InterfaceList& out) {
    const float span = slider.maxValue - slider.minValue;
    // A zero span would divide by zero, so the knob then rests at the start. A reversed range
    // works too: from 10 down to 0, the value 4 gives -6 / -10 = 0.6.
    const float t = span != 0.0F ? std::clamp((slider.value() - slider.minValue) / span, 0.0F, 1.0F) : 0.0F;
    const float trackH = std::max(4.0F, r.h * 0.3F);
    const ScreenRect track{r.x, r.y + (r.h - trackH) * 0.5F, r.w, trackH};
    out.push_back(fillCommand(track, withAlpha(Color{0.15F, 0.16F, 0.2F, 0.9F}, alpha)));
    out.push_back(fillCommand(track, withAlpha(Color{0.3F, 0.75F, 0.4F, 1.0F}, alpha), t));
    const float knob = sliderKnob(r, unit);
    // The knob's centre sits at t along the track, so at either end half of it reaches past r.
    const ScreenRect handle{r.x + r.w * t - knob * 0.5F, r.y + (r.h - knob) * 0.5F, knob, knob};
    out.push_back(fillCommand(handle, withAlpha(Color{0.95F, 0.95F, 0.97F, 1.0F}, alpha)));
    out.push_back(frameCommand(handle, withAlpha(kOutline, alpha), 2.0F * unit));
}

void sketchLook(const Sketch& sketch, const ScreenRect& r, float alpha, float unit, InterfaceList& out) {
    // Sketch points run 0 to 1 with y upwards, while screen y grows downwards: (0, 0) lands at the
    // bottom left of r.
    auto screen = [&](Vec2 p) { return Vec2{r.x + p.x * r.w, r.bottom() - p.y * r.h}; };
    if (const Sketch::Backdrop& b = sketch.backdrop; b.strokes != nullptr && !b.strokes->empty()) {
        UiCommand cmd;
        cmd.kind = UiCommand::Kind::Backdrop;
        cmd.rect = r;
        cmd.color = withAlpha(Color{1.0F, 1.0F, 1.0F, 1.0F}, alpha);
        cmd.thickness = unit;
        cmd.backdrop = b.strokes;
        // The corners go round the unit square in order, so the four points form an outline and
        // not a crossed shape.
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
            cmd.points.push_back(screen(b.place(corner)));
        }
        out.push_back(std::move(cmd));
    }
    for (const Sketch::Stroke& s : sketch.strokes) {
        UiCommand cmd;
        cmd.color = withAlpha(s.color, alpha);
        std::vector<Vec2> points;
        for (const Vec2 p : s.points) points.push_back(screen(p));
        // A filled stroke stays one command with its whole outline; an open one becomes a command
        // for each line.
        if (s.filled) {
            cmd.kind = UiCommand::Kind::Shape;
            cmd.points = std::move(points);
            out.push_back(std::move(cmd));
            continue;
        }
        cmd.kind = UiCommand::Kind::Line;
        cmd.thickness = s.width * unit;
        strokeLines(std::move(cmd), points, r, out);
    }
}

}  // namespace wh
