#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Stand-in for the user information popup until the social screens land: notes whose profile was asked for.
class UIUserInfoPopup : public engine::Component {
public:
    struct Request {
        std::string nickname;
        int32_t index = -1;
        std::string userInDate;
    };
    static engine::Ref<UIUserInfoPopup>& instance() {
        static engine::Ref<UIUserInfoPopup> one;
        return one;
    }
    static std::vector<Request>& requests() {
        static std::vector<Request> list;
        return list;
    }
    static void OpenPanel(const std::string& nickname, int32_t index, const std::string& userInDate) {
        requests().push_back({nickname, index, userInDate});
    }
};

}  // namespace game
