#include "server/store/store.hpp"

#include "engine/log/log.hpp"

namespace server {

Store::Store(const std::filesystem::path& path) : Store(path, Options{}) {}

Store::Store(const std::filesystem::path& path, Options options) : path_(path), options_(options) {
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path());
    writer_ = std::make_unique<sqlite::Connection>(path_);
    {
        auto check = writer_->Cached("PRAGMA quick_check");
        if (check->Step() && check->TextView(0) != "ok") {
            throw sqlite::Error(SQLITE_CORRUPT, "Database " + path_.string() + " failed its integrity check");
        }
    }
    writerThread_ = std::thread([this] { WriterLoop(); });
}

Store::~Store() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
    readers_.clear();
    writer_.reset();
}

void Store::Migrate(std::string_view sql) {
    Write([&](sqlite::Connection& db) { db.Exec(sql); });
}

void Store::Submit(std::function<void(sqlite::Connection&)> work) {
    Job job{std::move(work), {}};
    auto done = job.done.get_future();
    {
        std::lock_guard lock(jobsMutex_);
        if (stopping_) throw sqlite::Error(SQLITE_MISUSE, "The store is closed");
        jobs_.push_back(&job);
    }
    jobsReady_.notify_one();
    done.get();
}

void Store::WriterLoop() {
    std::vector<Job*> batch;
    std::vector<std::exception_ptr> errors;
    for (;;) {
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            while (!jobs_.empty() && static_cast<int>(batch.size()) < options_.maxBatch) {
                batch.push_back(jobs_.front());
                jobs_.pop_front();
            }
        }
        errors.assign(batch.size(), nullptr);
        std::exception_ptr batchError;
        try {
            writer_->Exec("BEGIN IMMEDIATE");
            for (std::size_t i = 0; i < batch.size(); ++i) {
                writer_->Exec("SAVEPOINT job");
                try {
                    batch[i]->work(*writer_);
                    writer_->Exec("RELEASE job");
                } catch (...) {
                    errors[i] = std::current_exception();
                    writer_->Exec("ROLLBACK TO job");
                    writer_->Exec("RELEASE job");
                }
            }
            writer_->Exec("COMMIT");
        } catch (...) {
            batchError = std::current_exception();
            try {
                writer_->Exec("ROLLBACK");
            } catch (...) {
            }
            engine::Log::Error("Store commit failed for {}", path_.string());
        }
        uint64_t committed = 0;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (errors[i]) {
                batch[i]->done.set_exception(errors[i]);
            } else if (batchError) {
                batch[i]->done.set_exception(batchError);
            } else {
                ++committed;
                batch[i]->done.set_value();
            }
        }
        {
            std::lock_guard lock(statsMutex_);
            if (!batchError) ++commits_;
            writesCommitted_ += committed;
        }
        batch.clear();
    }
}

uint64_t Store::Commits() const {
    std::lock_guard lock(statsMutex_);
    return commits_;
}

uint64_t Store::WritesCommitted() const {
    std::lock_guard lock(statsMutex_);
    return writesCommitted_;
}

Store::Lease::Lease(Store& s) : store(s), db(s.AcquireReader()) {}
Store::Lease::~Lease() { store.ReleaseReader(db); }

sqlite::Connection* Store::AcquireReader() {
    std::unique_lock lock(readersMutex_);
    if (freeReaders_.empty() && static_cast<int>(readers_.size()) < options_.readConnections) {
        readers_.push_back(std::make_unique<sqlite::Connection>(path_, sqlite::Connection::Mode::ReadOnly));
        return readers_.back().get();
    }
    readerFree_.wait(lock, [this] { return !freeReaders_.empty(); });
    auto* db = freeReaders_.back();
    freeReaders_.pop_back();
    return db;
}

void Store::ReleaseReader(sqlite::Connection* db) {
    {
        std::lock_guard lock(readersMutex_);
        freeReaders_.push_back(db);
    }
    readerFree_.notify_one();
}

}  // namespace server
