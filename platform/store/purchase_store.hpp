#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A product the store sells: its store id, its store product name and the price text the store shows.
struct StoreProduct {
    std::string storeId;
    std::string name;
    std::string priceText;
};

// A purchase the store reports completed: the product, the store's order id and its receipt text.
struct StorePurchase {
    StoreProduct product;
    std::string orderId;
    std::string receipt;
};

// What the store does with the next purchase it is asked for (tests and the debug options set it).
enum class StoreOutcome : int32_t { complete = 0, fail = 1, cancel = 2, completeTwice = 3 };

// The phone store's in-app purchase service as the game sees it. A purchase asked for on one frame is answered
// on a later one, through Update. A completed purchase stays pending until the game acknowledges it: it is kept
// in a state file (written atomically), so a purchase completed before a crash is reported again on the next
// run, and "owned" means completed and not yet acknowledged.
class PurchaseStore {
public:
    using CompletedHandler = std::function<void(const StorePurchase& purchase)>;
    using FailedHandler = std::function<void(const StoreProduct& product, const std::string& reason)>;

    // No state file keeps the pending purchases in memory only.
    PurchaseStore(std::vector<StoreProduct> products, std::filesystem::path stateFile = {});

    static PurchaseStore* Instance();
    static void SetInstance(PurchaseStore* store);

    bool IsInitialized() const { return initialized_; }
    void SetInitialized(bool on) { initialized_ = on; }
    const StoreProduct* FindProduct(const std::string& name) const;
    const std::vector<StoreProduct>& products() const { return products_; }
    const std::filesystem::path& stateFile() const { return stateFile_; }

    // Starts a purchase of the product; false when the store is not ready or does not sell it.
    bool Purchase(const std::string& productName);
    void SetNextOutcome(StoreOutcome outcome, std::string failReason = {});
    // Answers the purchases asked for before the previous Update, and reports again the pending ones a caller
    // asked to have redelivered.
    void Update();

    // Completed and not acknowledged.
    bool IsOwned(const std::string& productName) const;
    // The order id of the product's pending purchase; empty when none is pending.
    std::string GetOrderId(const std::string& productName) const;
    // The game has granted the purchase; it is no longer pending. Unknown ids are ignored.
    void Acknowledge(const std::string& orderId);
    std::vector<StorePurchase> Pending() const { return pending_; }
    // Reports every pending purchase again at the next Update.
    void RedeliverPending() { redeliver_ = true; }

    CompletedHandler onPurchaseCompleted;
    FailedHandler onPurchaseFailed;

private:
    struct Request {
        StoreProduct product;
        StoreOutcome outcome = StoreOutcome::complete;
        std::string failReason;
        uint64_t askedAt = 0;
    };
    void LoadState();
    void SaveState() const;
    std::string NextOrderId();

    std::vector<StoreProduct> products_;
    std::filesystem::path stateFile_;
    bool initialized_ = true;
    StoreOutcome nextOutcome_ = StoreOutcome::complete;
    std::string nextFailReason_;
    std::vector<Request> requests_;
    std::vector<StorePurchase> pending_;
    bool redeliver_ = false;
    uint64_t updates_ = 0;
    int64_t nextOrder_ = 1;
};

}  // namespace platform
