#pragma once
// Shows the box banner while its object is active (in place of the top banner).

#include "platform/objects.h"

namespace wh {

class BoxBanner : public Component {
public:
    static constexpr const char* kTypeName = "BoxBanner";
    void activated() override;
    void deactivated() override;
};

}  // namespace wh
