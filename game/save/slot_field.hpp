#pragma once

#include <cstdint>
#include <vector>

namespace game {

// One saved field of a slot record: the name it is stored under and the member that holds it. A record's list
// of fields serves both the writing and the reading of its saved form.
template <typename Slot>
struct SlotField {
    SlotField(const char* n, int32_t Slot::*f) : name(n), narrow(f) {}
    SlotField(const char* n, int64_t Slot::*f) : name(n), wide(f) {}

    // Calls `fn` with the member itself (int32_t& or int64_t&, const when the slot is).
    template <typename S, typename Fn>
    void Visit(S& slot, Fn&& fn) const {
        if (narrow)
            fn(slot.*narrow);
        else
            fn(slot.*wide);
    }

    const char* name;
    int32_t Slot::*narrow = nullptr;
    int64_t Slot::*wide = nullptr;
};

template <typename Slot>
using SlotFields = std::vector<SlotField<Slot>>;

}  // namespace game
