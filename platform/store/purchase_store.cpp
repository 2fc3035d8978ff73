/*
 * Plays the store's part inside the process. Purchase() queues a request with the outcome chosen
 * for it, and a later Update() turns it into a failure or into a completed purchase with an order
 * id and a receipt. Completed purchases stay in pending_ and in the state file until Acknowledge()
 * removes them. Update() has to be called regularly, since both handlers are called only from
 * there.
 */
#include "platform/store/purchase_store.hpp"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app/atomic_file.hpp"
#include "engine/app/damaged_file.hpp"
#include "engine/log/log.hpp"

namespace platform {

namespace {
// The pointer is not owned and is null until SetInstance() is called; whoever sets it must replace
// or clear it before that store is destroyed.
PurchaseStore*& InstanceSlot() {
    static PurchaseStore* instance = nullptr;
    return instance;
}
}  // namespace

PurchaseStore::PurchaseStore(std::vector<StoreProduct> products, std::filesystem::path stateFile)
    : products_(std::move(products)), stateFile_(std::move(stateFile)) {
    // Needs products_ to be filled already, because loading checks each saved purchase against it.
    LoadState();
    // Purchases left pending by an earlier run are reported once the game asks for them.
    if (!pending_.empty()) redeliver_ = true;
}

PurchaseStore* PurchaseStore::Instance() { return InstanceSlot(); }
void PurchaseStore::SetInstance(PurchaseStore* store) { InstanceSlot() = store; }

// The pointer refers into products_, which does not change after construction. With duplicate
// names the first product wins.
const StoreProduct* PurchaseStore::FindProduct(const std::string& name) const {
    for (const StoreProduct& p : products_)
        if (p.name == name) return &p;
    return nullptr;
}

bool PurchaseStore::Purchase(const std::string& productName) {
    const StoreProduct* product = FindProduct(productName);
    if (!initialized_ || !product) return false;
    // The chosen outcome is bound to this request and then reset, so it applies once. A call
    // turned down above leaves it in place for the next purchase.
    requests_.push_back({*product, nextOutcome_, nextFailReason_, updates_});
    nextOutcome_ = StoreOutcome::complete;
    nextFailReason_.clear();
    return true;
}

void PurchaseStore::SetNextOutcome(StoreOutcome outcome, std::string failReason) {
    nextOutcome_ = outcome;
    nextFailReason_ = std::move(failReason);
}

void PurchaseStore::Update() {
    ++updates_;
    std::vector<StorePurchase> report;
    // Set by the constructor or by RedeliverPending(). The copy is taken before new purchases join
    // pending_, so those are not reported a second time below.
    if (redeliver_) {
        redeliver_ = false;
        report = pending_;
    }
    std::vector<Request> due;
    for (size_t i = 0; i < requests_.size();) {
        // Answered on the second Update after the request: asked at count 5, the next call makes
        // it 6 and 6 < 6 fails, the one after makes it 7 and 6 < 7 holds.
        if (requests_[i].askedAt + 1 < updates_) {
            due.push_back(std::move(requests_[i]));
            // The index stays put, as the next request has moved into this place; requests keep
            // their order.
            requests_.erase(requests_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    std::vector<std::pair<StoreProduct, std::string>> failures;
    for (Request& r : due) {
        // Failures use no order id and never reach pending_ or the state file. A cancel ignores
        // any failReason.
        if (r.outcome == StoreOutcome::fail || r.outcome == StoreOutcome::cancel) {
            failures.emplace_back(r.product,
                                  r.outcome == StoreOutcome::cancel
                                      ? std::string("UserCancelled")
                                      : (r.failReason.empty() ? std::string("PurchasingUnavailable") : r.failReason));
            continue;
        }
        StorePurchase purchase{r.product, NextOrderId(), {}};
        purchase.receipt =
            nlohmann::json{
                {"Store", "TamerStore"}, {"TransactionID", purchase.orderId}, {"ProductId", purchase.product.storeId}}
                .dump();
        pending_.push_back(purchase);
        // Written before the game hears of it: a crash from here on reports the purchase again.
        SaveState();
        report.push_back(purchase);
        // The same order id is reported twice but is pending once, so one Acknowledge() settles
        // both.
        if (r.outcome == StoreOutcome::completeTwice) report.push_back(purchase);
    }
    // Handlers run last and over local lists, so they may call Purchase() or Acknowledge() without
    // disturbing these loops.
    for (const StorePurchase& p : report)
        if (onPurchaseCompleted) onPurchaseCompleted(p);
    for (const auto& [product, reason] : failures)
        if (onPurchaseFailed) onPurchaseFailed(product, reason);
}

bool PurchaseStore::IsOwned(const std::string& productName) const { return !GetOrderId(productName).empty(); }

std::string PurchaseStore::GetOrderId(const std::string& productName) const {
    // With several pending purchases of one product this gives the oldest; acknowledging it brings
    // up the next.
    for (const StorePurchase& p : pending_)
        if (p.product.name == productName) return p.orderId;
    return {};
}

void PurchaseStore::Acknowledge(const std::string& orderId) {
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].orderId != orderId) continue;
        pending_.erase(pending_.begin() + static_cast<long>(i));
        // Saved at once, so the next run does not report the purchase again.
        SaveState();
        return;
    }
}

// A new store gives TAMER.1 and leaves the counter at 2. SaveState() writes the counter along with
// the purchase, so numbering carries on after a restart.
std::string PurchaseStore::NextOrderId() { return "TAMER." + std::to_string(nextOrder_++); }

void PurchaseStore::LoadState() {
    if (stateFile_.empty()) return;
    std::optional<std::string> text = engine::AtomicFile::Read(stateFile_);
    if (!text) return;
    // With exceptions turned off, unreadable text gives a discarded value, which the object test
    // below catches.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        // The next write would replace it, and with it any purchase paid for and not yet delivered.
        auto aside = engine::SetAsideDamagedFile(stateFile_);
        engine::Log::Error("The store state file {} cannot be read; it was moved to {}.", stateFile_.string(),
                           aside.empty() ? std::string("(nowhere: it could not be moved)") : aside.string());
        return;
    }
    // Without a positive whole number here, the counter keeps its starting value of 1.
    if (auto it = doc.find("nextOrder"); it != doc.end() && it->is_number_integer() && it->get<int64_t>() > 0)
        nextOrder_ = it->get<int64_t>();
    auto list = doc.find("pending");
    if (list == doc.end() || !list->is_array()) return;
    auto text_of = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const nlohmann::json& p : *list) {
        if (!p.is_object()) continue;
        StorePurchase purchase{{text_of(p, "storeId"), text_of(p, "name"), text_of(p, "priceText")},
                               text_of(p, "orderId"),
                               text_of(p, "receipt")};
        // Acknowledge() finds a purchase by its order id, so an entry without one is skipped, as
        // is one whose product is not in products_.
        if (purchase.orderId.empty() || !FindProduct(purchase.product.name)) continue;
        pending_.push_back(std::move(purchase));
    }
}

void PurchaseStore::SaveState() const {
    if (stateFile_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const StorePurchase& p : pending_)
        list.push_back({{"storeId", p.product.storeId},
                        {"name", p.product.name},
                        {"priceText", p.product.priceText},
                        {"orderId", p.orderId},
                        {"receipt", p.receipt}});
    nlohmann::json doc{{"nextOrder", nextOrder_}, {"pending", list}};
    engine::AtomicFile::Write(stateFile_, doc.dump(1));
}

}  // namespace platform
