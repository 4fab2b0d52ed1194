/*
 * Supplies the base reference's fallback answers and the helpers that turn a region estimate into
 * an accuracy-tagged value. The base getters hand out shared function-local statics, so a caller
 * can always bind the returned reference. snapshot forwards to the interface the reference was
 * made for. Both helpers give the two levels one number, or NEVER_ESTIMATED when the estimate is
 * not valid.
 */
#include "field_recog/soccer_object_reference.h"

#include "field_recog/field_recog_interface.h"

namespace {

// Built at first use, so that no other static object has to exist before them.
const D2_Vector_with_Accuracy& unknown_vector() {
    // A function-local static is built once on first call and lives to the end of the program, so
    // the returned reference never dangles.
    static const D2_Vector_with_Accuracy value;
    return value;
}

const D2_Region_with_Accuracy& unknown_region() {
    // Built from the empty region, so a base reference never claims any area.
    static const D2_Region_with_Accuracy value{D2_Region::empty_region()};
    return value;
}

}  // namespace

const D2_Vector_with_Accuracy& Soccer_Object_Reference::coordinate() const {
    return unknown_vector();
}

const D2_Region_with_Accuracy& Soccer_Object_Reference::coordinate_region() const {
    return unknown_region();
}

const D2_Vector_with_Accuracy& Soccer_Object_Reference::velocity() const {
    return unknown_vector();
}

const D2_Region_with_Accuracy& Soccer_Object_Reference::velocity_region() const {
    return unknown_region();
}

const Field_Recog_Abstract::Field_Recog_Snapshot& Soccer_Object_Reference::snapshot() const {
    return recog_interface.snapshot();
}

D2_Vector_with_Accuracy vector_with_accuracy(const D2_Vector_with_Region& estimate, int level) {
    // The given level is dropped for an invalid estimate, while its vector is still copied: level
    // 3 with a valid estimate gives (3, 3); with an invalid one it gives (NEVER_ESTIMATED,
    // NEVER_ESTIMATED).
    const int known_level = estimate.valid ? level : NEVER_ESTIMATED;
    return D2_Vector_with_Accuracy{estimate.vector, known_level, known_level};
}

D2_Region_with_Accuracy region_with_accuracy(const D2_Vector_with_Region& estimate, int level) {
    const int known_level = estimate.valid ? level : NEVER_ESTIMATED;
    return D2_Region_with_Accuracy{estimate.region, known_level, known_level};
}
