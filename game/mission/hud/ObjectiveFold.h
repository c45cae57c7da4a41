#pragma once
// The objective panel in full for the first seconds of a mission and again
// whenever a stage is passed, then folded into a one-line strip at the top
// edge so that it hides nothing ahead. A tap on the strip (Unfold) shows it
// in full once more. Folding hides the panel's Details and backdrop and shows
// the Strip; the panel itself stays as the mission controller left it. The
// objective key (Tab unless rebound) unfolds it as a tap does. Once the
// mission is completed or failed it stays folded, out from behind the result panel.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class ObjectiveFold : public Component {
public:
    static constexpr const char* kTypeName = "ObjectiveFold";

    std::vector<Handle<SceneObject>> Details;  // the title, the text and the hint below
    Handle<SceneObject> Strip;
    Handle<Label> Text;       // the objective, as the controller set it
    Handle<Label> StripText;  // the objective on one line
    float ShowSeconds = 6.0F;
    int StripCharacters = 48;  // what one line of the strip holds

    template <class V>
    void fields(V& v) {
        v("Details", Details);
        v("Strip", Strip);
        v("Text", Text);
        v("StripText", StripText);
        v("ShowSeconds", ShowSeconds);
        v("StripCharacters", StripCharacters);
    }
    static void operations(OperationList<ObjectiveFold>& op);

    void activated() override;
    void update() override;

    // In full for ShowSeconds from now.
    void Unfold();
    bool folded() const { return folded_; }

    // text cut at a word to at most characters, with "..." when cut.
    static std::string oneLine(const std::string& text, int characters);

private:
    void fold(bool folded);
    int stagesPassed() const;

    float shown_ = 0.0F;
    bool folded_ = false;
    int stages_ = 0;
    bool keyHeld_ = false;
    RefCheck refs_;
};

}  // namespace wh
