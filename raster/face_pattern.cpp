/*
 * Turns a rendition's face and drawing-mode records into a fill choice and a bitmap description,
 * then places that bitmap under a span. Only a patterned result fills in the pattern argument, so
 * spans must be started after that result alone. User and built-in bitmaps come out in the same
 * form.
 */
#include "raster/face_pattern.h"

namespace {

ZT_User_Pattern const* drawable_user_pattern(ZT_Face_Record const& face) {
    ZT_User_Pattern const* user = face.user_pattern.get();
    if (!user || !user->bits || user->width <= 0 || user->height <= 0) return nullptr;
    return user;
}

// The non-negative remainder of a by b (b > 0), without overflow for any a.
int32_t positive_remainder(int64_t a, int32_t b) {
    // The remainder takes the sign of a, so a negative one is moved up by b: -3 by 8 gives 5.
    int64_t r = a % b;
    return int32_t(r < 0 ? r + b : r);
}

}  // namespace

bool user_pattern_undrawable(ZT_Rendition const& rendition) { return !drawable_user_pattern(*rendition->face); }

face_fill choose_unsolid_face_fill(ZT_Rendition const& rendition, face_pattern& pattern) {
    ZT_Face_Record const& face = *rendition->face;
    ZT_Drawing_Mode_Record const& mode = *rendition->drawing_mode;
    bool invert = (mode.pattern_flags & ZT_PATTERN_INVERT) != 0;
    bool opaque = (mode.pattern_flags & ZT_PATTERN_OPAQUE) != 0;
    int32_t number = face.pattern;
    if (number == face_pattern_solid && !invert) return face_fill::solid;
    // With the opaque flag set, these two cases go on to the bitmap and return patterned.
    if (!opaque && ((number == 0 && !invert) || (number == face_pattern_solid && invert))) return face_fill::nothing;

    if (number == face_pattern_user) {
        ZT_User_Pattern const* user = drawable_user_pattern(face);
        if (!user) return face_fill::nothing;  // callers sent it to the host already
        pattern.bits = user->bits;
        pattern.width = user->width;
        pattern.height = user->height;
        pattern.bytes_per_row = user->bytes_per_row;
    } else {
        if (number < 0 || number > face_pattern_user) return face_fill::nothing;  // as above
        pattern.bits = ZORVA.face_patterns[number];
        pattern.width = 8;
        pattern.height = 8;
        pattern.bytes_per_row = 1;
    }
    pattern.invert = invert ? 0xFF : 0x00;
    pattern.opaque = opaque;
    pattern.origin_x = mode.pattern_origin_x;
    pattern.origin_y = mode.pattern_origin_y;
    return face_fill::patterned;
}

face_pattern_span start_face_pattern_span(face_pattern const& pattern, int32_t bx, int32_t by) {
    // Widening before the subtraction avoids 32-bit overflow. With bx 5, origin 8 and width 8, the
    // difference -3 gives column 5.
    int32_t column = positive_remainder(int64_t(bx) - pattern.origin_x, pattern.width);
    int32_t row = positive_remainder(int64_t(by) - pattern.origin_y, pattern.height);
    uint8_t const* bits = pattern.bits + int64_t(row) * pattern.bytes_per_row;
    // The first byte is loaded here because step() reloads only at multiples of 8.
    return face_pattern_span{bits, column, pattern.width, pattern.invert, uint8_t(bits[column >> 3] ^ pattern.invert)};
}
