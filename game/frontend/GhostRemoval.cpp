/*
 * Removes the ghosts and then reads the count again, so the label reports what the ghost store
 * holds afterwards; each activation refreshes it the same way.
 */
#include "game/frontend/GhostRemoval.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/runtime.h"

namespace wh {

void GhostRemoval::operations(OperationList<GhostRemoval>& op) { op("RemoveGhosts", &GhostRemoval::RemoveGhosts); }

void GhostRemoval::activated() { show(); }

void GhostRemoval::RemoveGhosts() {
    playClickSound();
    runtime().ghosts().removeAll();
    show();
}

void GhostRemoval::show() {
    if (Label* l = label.get()) l->text = runtime().ghosts().count() > 0 ? RemoveText : NoneText;
}

}  // namespace wh
