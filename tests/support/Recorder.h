#pragma once
// A component that notes every engine callback, so tests can check the order.

#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace wh::test {

class Recorder : public Component {
public:
    static constexpr const char* kTypeName = "Recorder";
    static std::vector<std::string>& log();

    std::string label = "r";
    int ticks = 0;

    template <class V>
    void fields(V& v) {
        v("label", label);
    }
    static void operations(OperationList<Recorder>& op) {
        op("Tick", &Recorder::Tick);
        op("Note", &Recorder::Note);
    }

    void Tick() {
        ++ticks;
        note("tick");
    }
    void Note(std::string what) { note(what); }

    void created() override { note("created"); }
    void activated() override { note("activated"); }
    void firstFrame() override { note("firstFrame"); }
    void update() override { note("update"); }
    void afterUpdate() override { note("afterUpdate"); }
    void deactivated() override { note("deactivated"); }
    void destroyed() override { note("destroyed"); }
    void movedToBackground() override { note("background"); }

    // When set, only these callbacks are noted (keeps per-frame noise out).
    static std::vector<std::string>& only();

private:
    void note(const std::string& what);
};

}  // namespace wh::test
