/*
 * Makes the attribute records of a rendition and clones them through their copy constructors. A
 * new rendition starts with a fresh record of each of its five listed kinds.
 */
#include <zorvav/zorvav.h>

ZT_Object* ZT_Basic_Material::clone() const { return new ZT_Basic_Material(*this); }
ZT_Object* ZT_Clip_Record::clone() const { return new ZT_Clip_Record(*this); }
ZT_Object* ZT_Color_Record::clone() const { return new ZT_Color_Record(*this); }
ZT_Object* ZT_Line_Record::clone() const { return new ZT_Line_Record(*this); }
ZT_Object* ZT_User_Pattern::clone() const {
    auto* copy = new ZT_User_Pattern(*this);
    // The copied pointer still refers to the source's storage and would dangle once the source is
    // gone, so it is moved to the copy's own. Bits held outside the storage stay shared.
    if (copy && bits == storage.data()) copy->bits = copy->storage.data();
    return copy;
}
ZT_Object* ZT_Face_Record::clone() const { return new ZT_Face_Record(*this); }
ZT_Object* ZT_Drawing_Mode_Record::clone() const { return new ZT_Drawing_Mode_Record(*this); }

ZT_Net_Rendition::ZT_Net_Rendition()
    : clip(new ZT_Clip_Record), color(new ZT_Color_Record), line(new ZT_Line_Record), face(new ZT_Face_Record),
      drawing_mode(new ZT_Drawing_Mode_Record) {}

ZT_Object* ZT_Net_Rendition::clone() const { return new ZT_Net_Rendition(*this); }
