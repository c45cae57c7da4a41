/*
 * Reads or sets one field of a component as text by walking its registered fields and acting on
 * the one whose path matches. The path is first split into parts, then readField or writeField
 * hands a Finder to the component's type, which calls it back for fields and for the start and end
 * of records, arrays and elements. The Finder counts how many parts the open nesting has matched,
 * and only a leaf at the right depth fills the result. A read is the same walk as a write, with no
 * text to write.
 */
#include "engine/scenefile/FieldPath.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/runtime.h"

namespace wh {

// Brackets stay on an index part, because Finder compares it with the "[i]" it builds itself.
// Empty names are dropped, so "A..B" gives {"A", "B"}.
std::vector<std::string> splitFieldPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) parts.push_back(cur);
        cur.clear();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.') {
            flush();
        } else if (c == '[') {
            flush();
            const std::size_t end = path.find(']', i);
            // An unclosed bracket voids the whole path: "A[2" gives no parts, and with none no
            // named field can match.
            if (end == std::string::npos) return {};
            parts.push_back(path.substr(i, end - i + 1));
            i = end;
        } else {
            cur += c;
        }
    }
    flush();
    return parts;
}

namespace {

// Shows at most six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06", so the
// text can be coarser than the value.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool parseFloat(const std::string& s, float& out) {
    std::istringstream in(s);
    in >> out;
    // The number must end the text: "5" passes, "5x" and "5 " do not.
    return !in.fail() && in.eof();
}

// N numbers apart by spaces, as a vector or a colour reads.
template <std::size_t N>
bool parseFloats(const std::string& s, std::array<float, N>& out) {
    std::istringstream in(s);
    for (float& v : out) in >> v;
    // This comes before skipping the trailing space, since that step can itself set the fail bit
    // when the last number ended the text.
    if (in.fail()) return false;
    in >> std::ws;
    return in.eof();
}

bool parseInt(const std::string& s, int& out) {
    const auto* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Walks the fields, tracking how much of the path the current nesting matches.
class Finder final : public FieldVisitor {
public:
    // path and write are kept by reference and pointer, so both must outlive the walk; a null
    // write means read only.
    Finder(Runtime& runtime, const std::vector<std::string>& path, const std::string* write)
        : runtime_(runtime), path_(path), write_(write) {}
    FieldAccess result;

    void visit(const char* n, bool& v) override {
        if (!leaf(n)) return;
        result.text = v ? "true" : "false";
        if (write_ != nullptr) {
            if (*write_ == "true" || *write_ == "false")
                v = *write_ == "true";
            else
                result.error = "expected true or false";
        }
    }
    void visit(const char* n, int& v) override {
        if (!leaf(n)) return;
        // The text is taken before any write, so a writer gets the old value back.
        result.text = std::to_string(v);
        if (write_ != nullptr && !parseInt(*write_, v)) result.error = "expected an integer";
    }
    void visit(const char* n, float& v) override {
        if (!leaf(n)) return;
        result.text = number(v);
        if (write_ != nullptr && !parseFloat(*write_, v)) result.error = "expected a number";
    }
    void visit(const char* n, std::string& v) override {
        if (!leaf(n)) return;
        result.text = v;
        if (write_ != nullptr) v = *write_;
    }
    void visit(const char* n, Vec2& v) override {
        if (!leaf(n)) return;
        numbers<2>(number(v.x) + " " + number(v.y), "expected two numbers, X Y", [&](const auto& f) {
            v = {f[0], f[1]};
        });
    }
    void visit(const char* n, Vec3& v) override {
        if (!leaf(n)) return;
        numbers<3>(number(v.x) + " " + number(v.y) + " " + number(v.z), "expected three numbers, X Y Z",
                   [&](const auto& f) {
                       v = {f[0], f[1], f[2]};
                   });
    }
    void visit(const char* n, Color& v) override {
        if (!leaf(n)) return;
        numbers<4>(number(v.r) + " " + number(v.g) + " " + number(v.b) + " " + number(v.a),
                   "expected four numbers, R G B A", [&](const auto& f) {
                       v = {f[0], f[1], f[2], f[3]};
                   });
    }
    void visit(const char* n, TemplateRef& v) override {
        if (leaf(n)) readOnly(v.name);
    }
    void visit(const char* n, AudioClip& v) override {
        if (leaf(n)) readOnly(v.name);
    }
    void visit(const char* n, MaterialRef& v) override {
        if (leaf(n)) readOnly(v ? v->name : "");
    }
    void visit(const char* n, Event&) override {
        if (leaf(n)) readOnly("(event)");
    }
    void visitEnum(const char* n, int& v, std::span<const char* const> names) override {
        if (!leaf(n)) return;
        result.text = v >= 0 && static_cast<std::size_t>(v) < names.size() ? names[v] : std::to_string(v);
        if (write_ == nullptr) return;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Either the name or its position is accepted: for names {"Off", "On"}, "On" and "1"
            // both store 1.
            if (*write_ == names[i] || *write_ == std::to_string(i)) {
                v = static_cast<int>(i);
                return;
            }
        }
        result.error = "not one of the names of this field";
    }
    void visitRef(const char* n, RefSlot& slot) override {
        if (!leaf(n)) return;
        result.object = slot.target();
        result.text = result.object != nullptr ? result.object->path() : "";
        if (write_ == nullptr) return;
        // Empty text clears the reference, so it is kept apart from a path that finds nothing,
        // which is an error.
        SceneObject* o = write_->empty() ? nullptr : runtime_.scenes().findByPath(*write_);
        if (!write_->empty() && o == nullptr)
            result.error = "no object at " + *write_;
        else if (!slot.assign(o))
            result.error = *write_ + " has no " + slot.targetType;
    }
    void beginRecord(const char* n) override { enter(n); }
    void endRecord() override { leave(); }
    std::size_t beginArray(const char* n, std::size_t size) override {
        enter(n);
        // Handing the size back unchanged asks for no resize, so a path reaches only elements that
        // exist.
        return size;
    }
    void beginElement(std::size_t i) override { enter(("[" + std::to_string(i) + "]").c_str()); }
    void endElement() override { leave(); }
    void endArray() override { leave(); }

private:
    bool onPath() const { return offPath_ == 0; }
    // Decides whether the field now visited is the one asked for. A named field must match the
    // last part, one deeper than the nesting: for {"Timer", "text"}, inside Timer depth_ is 1 and
    // "text" is path_[1]. A nameless one is an array element's value, whose "[i]" was matched on
    // entry, so depth_ already equals the path's size. Once one is found, later fields are passed
    // over.
    bool leaf(const char* n) {
        if (!onPath() || result.found) return false;
        const bool element = n[0] == '\0' && depth_ == path_.size();
        const bool named = n[0] != '\0' && depth_ + 1 == path_.size() && path_[depth_] == n;
        if (element || named) result.found = true;
        return result.found;
    }
    // An element's record has an empty name: it adds nothing to the path.
    enum class Step { Matched, Off, Transparent };
    // Pushes exactly one step per opening, so that leave can undo it. Below a name that did not
    // match, further names only add to offPath_, and matching resumes when it is back at 0.
    void enter(const std::string& n) {
        if (n.empty()) {
            steps_.push_back(Step::Transparent);
        } else if (onPath() && !result.found && depth_ < path_.size() && path_[depth_] == n) {
            ++depth_;
            steps_.push_back(Step::Matched);
        } else {
            ++offPath_;
            steps_.push_back(Step::Off);
        }
    }
    void leave() {
        if (steps_.back() == Step::Matched) --depth_;
        if (steps_.back() == Step::Off) --offPath_;
        steps_.pop_back();
    }
    // A vector or colour shows as its numbers and is written in the same form.
    template <std::size_t N, class Assign>
    void numbers(std::string text, const char* expected, Assign assign) {
        result.text = std::move(text);
        if (write_ == nullptr) return;
        // Parsed into a separate array first, so text with too few numbers leaves the field as it
        // was.
        std::array<float, N> f{};
        if (parseFloats(*write_, f))
            assign(f);
        else
            result.error = expected;
    }
    void readOnly(std::string text) {
        result.text = std::move(text);
        if (write_ != nullptr) result.error = "this field cannot be set from text";
    }

    Runtime& runtime_;
    const std::vector<std::string>& path_;
    const std::string* write_;
    std::size_t depth_ = 0;
    int offPath_ = 0;
    std::vector<Step> steps_;
};

}  // namespace

FieldAccess readField(Component& component, const std::vector<std::string>& path) {
    Finder f(component.runtime(), path, nullptr);
    component.type().visitFields(component, f);
    return f.result;
}

FieldAccess writeField(Component& component, const std::vector<std::string>& path, const std::string& text) {
    Finder f(component.runtime(), path, &text);
    component.type().visitFields(component, f);
    return f.result;
}

}  // namespace wh
