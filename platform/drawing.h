#pragma once
// What the window draws: models and low-poly shapes on scene objects, and the
// camera that looks at them. Headless runs ignore them.

#include <span>
#include <string>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

enum class ShapeForm { Box, Cylinder, Wedge, Sphere, Cone };
inline std::span<const char* const> enumNames(ShapeForm) {
    static constexpr const char* kNames[] = {"Box", "Cylinder", "Wedge", "Sphere", "Cone"};
    return kNames;
}

// One drawn part of its object, centred at offset in the object's space. A
// material, when set, gives the colour (shared by every part that names it).
class Shape : public Component {
public:
    static constexpr const char* kTypeName = "Shape";
    ShapeForm form = ShapeForm::Box;
    Vec3 size{1.0F};
    Vec3 offset{0.0F};
    Color color{0.8F, 0.8F, 0.8F, 1.0F};
    MaterialRef material;

    template <class V>
    void fields(V& v) {
        v("form", form);
        v("size", size);
        v("offset", offset);
        v("color", color);
        v("material", material);
    }
    Color drawnColor() const { return material ? material->color : color; }
};

// A model file under content/models drawn on its object in place of shapes.
// Its "Paint" material takes the colour of paint when that is set; colliders
// stay separate and simple.
class Model : public Component {
public:
    static constexpr const char* kTypeName = "Model";
    std::string file;
    MaterialRef paint;

    template <class V>
    void fields(V& v) {
        v("file", file);
        v("paint", paint);
    }
};

// The camera the window draws from: the active one first in hierarchy order.
class Camera : public Component {
public:
    static constexpr const char* kTypeName = "Camera";
    float fieldOfView = 60.0F;  // degrees, vertical
    Color background{0.55F, 0.75F, 0.95F, 1.0F};

    template <class V>
    void fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("background", background);
    }
};

}  // namespace wh
