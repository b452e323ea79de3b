// Materials and their textures.
#pragma once
#include <zorvav/image.h>

class ZORVAV_API ZT_Basic_Material : public ZT_Object {
public:
    ZT_Basic_Material() = default;
    ZT_Object* clone() const override;
};
