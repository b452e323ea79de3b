// Contour sets: the complex clip regions of renditions, and polygons to triangulate.
#pragma once
#include <zorvav/object.h>

#include <vector>

// A region of one or more closed contours (outer boundaries and holes, odd winding).
class ZORVAV_API ZT_Contour_Set_Data : public ZT_Object {
public:
    ZT_Contour_Set_Data() = default;
    ZT_Object* clone() const override;

    struct Contour {
        std::vector<ZT_Point> points;
    };
    std::vector<Contour> contours;
};

class ZORVAV_API ZT_Contour_Set {
public:
    ZT_Contour_Set() = default;
    explicit ZT_Contour_Set(ZT_Contour_Set_Data* data) : data(data) {}
    ZT_Handle<ZT_Contour_Set_Data> data;
};
