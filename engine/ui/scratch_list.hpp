#pragma once

#include <utility>
#include <vector>

namespace engine::ui {

// A list borrowed for the length of one step of a tree walk: the walks copy what they iterate (a step may change
// it), and borrowing keeps those copies from allocating on every object of every frame. Nested walks borrow
// one list per level.
template <typename T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& pool = Pool();
        if (!pool.empty()) {
            items_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    template <typename Range>
    explicit ScratchList(const Range& from) : ScratchList() {
        items_.assign(from.begin(), from.end());
    }
    ~ScratchList() {
        items_.clear();
        Pool().push_back(std::move(items_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool empty() const { return items_.empty(); }

private:
    static std::vector<std::vector<T>>& Pool() {
        static thread_local std::vector<std::vector<T>> pool;
        return pool;
    }
    std::vector<T> items_;
};

}  // namespace engine::ui
