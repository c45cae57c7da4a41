/*
 * Takes a new quality level only from 0 to kHighestLevel inclusive; for others it logs the refused
 * value and the level that stays.
 */
#include "engine/render/GraphicsSettings.h"

#include <string>

#include "engine/render/RenderQuality.h"
#include "platform/log.h"

namespace wh {

void GraphicsSettings::setQualityLevel(int level) {
    if (level < 0 || level > RenderQuality::kHighestLevel) {
        logError("quality level " + std::to_string(level) + " is outside the table 0.." +
                 std::to_string(RenderQuality::kHighestLevel) + "; kept " + std::to_string(level_));
        return;
    }
    level_ = level;
}

}  // namespace wh
