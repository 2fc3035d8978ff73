#include "protocol/operations.hpp"

namespace protocol {

bool IsIdentifier(std::string_view name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(kMaxIdentifierLength)) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace protocol
