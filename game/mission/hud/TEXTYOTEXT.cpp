/*
 * Copies the source label's text across each frame, provided both labels resolve.
 */
#include "game/mission/hud/TEXTYOTEXT.h"

namespace wh {

void TEXTYOTEXT::update() {
    Label* source = refs_.need(*this, Copytxt, "Copytxt");
    Label* copy = refs_.need(*this, CurrentTxt, "CurrentTxt");
    if (source != nullptr && copy != nullptr) copy->text = source->text;
}

}  // namespace wh
