/*
 * Builds interface commands for the painter's list: each maker starts from a default UiCommand and
 * sets its kind, rectangle, colour and what that kind needs, leaving other fields at their
 * defaults.
 */
#include "engine/window/UiCommands.h"

namespace wh {

UiCommand fillCommand(const ScreenRect& r, Color c, float fill, ImageFill method) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Fill;
    cmd.rect = r;
    cmd.color = c;
    cmd.fill = fill;
    cmd.fillMethod = method;
    return cmd;
}

UiCommand frameCommand(const ScreenRect& r, Color c, float thickness) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Frame;
    cmd.rect = r;
    cmd.color = c;
    cmd.thickness = thickness;
    return cmd;
}

UiCommand textCommand(const ScreenRect& r, std::string text, float pixels, Color c) {
    UiCommand cmd;
    cmd.kind = UiCommand::Kind::Text;
    cmd.rect = r;
    // Taken by value and moved, so a temporary string is not copied.
    cmd.text = std::move(text);
    cmd.fontPixels = pixels;
    cmd.color = c;
    return cmd;
}

}  // namespace wh
