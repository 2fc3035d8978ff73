#pragma once

#include "engine/core/component.hpp"
#include "game/panel/ui/bottom/ui_bottom_base.hpp"

namespace game {

// A sub-list of the equipment page (or of another page that holds one). It refreshes only while both it and its
// owner page are shown; the owner's shown check comes through Initialize.
class UIBottomEquip_base : public engine::Component {
public:
    bool isSlotCreated = false;
    bool isShow = false;
    ShownCheck shownCheck;

    virtual void Open();
    virtual void Initialize(ShownCheck check) { shownCheck = std::move(check); }
    virtual void InitializeObserver() {}
    virtual void RefreshList() {}
    virtual void Close();
    bool IsShow() const { return isShow; }

protected:
    // Both this list and its owner are shown.
    bool CanRefresh() const { return shownCheck && shownCheck() && isShow; }
};

}  // namespace game
