#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.hpp"

namespace game {

// The bottom panel's tabs, in the order of their buttons and of the panel's pages.
enum class BottomTabType : int32_t { stat = 0, equip = 1, skill = 2, dungeon = 3, shop = 4 };
constexpr int32_t BottomTabCount = 5;

// The localisation term of a tab's name.
const char* BottomTabNameTerm(BottomTabType tab);

// Whether the window that holds an embedded window is shown.
using ShownCheck = std::function<bool()>;

// A page of the bottom panel. The base shows and hides the page's own object; a page overrides what it needs and
// calls the base's Open and Close from its own.
class UIBottomBase : public engine::Component {
public:
    bool isShow = false;

    virtual void Close();
    virtual void InitializeObserver() {}
    virtual void Open();
    virtual void Initialize() {}
    bool IsShow() const { return isShow; }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
