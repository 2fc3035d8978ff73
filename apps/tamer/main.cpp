#include "engine/log/log.hpp"

int main() {
    engine::Log::Info("Tamer starting");
    return 0;
}
