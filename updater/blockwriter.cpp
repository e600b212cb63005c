#include "updater/blockwriter.h"

#include "platform/net/wininet.h"

#include <chrono>

BlockWriter::BlockWriter(std::function<bool(const char*, qint64)> write) : write_(std::move(write))
{
    for (QByteArray& b : blocks_)
        b = QByteArray(kBlockSize, Qt::Uninitialized);
    thread_ = std::thread([this] { run(); });
}

BlockWriter::~BlockWriter()
{
    finish();
}

char* BlockWriter::next(const std::function<void()>& idle)
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (queued_ == kBlocks && !failed_) {
        if (changed_.wait_for(lock, std::chrono::milliseconds(net::InternetOptions::kWaitStepMs)) ==
                std::cv_status::timeout &&
            idle) {
            lock.unlock();
            idle();
            lock.lock();
        }
    }
    if (failed_)
        return nullptr;
    return blocks_[(first_ + queued_) % kBlocks].data();
}

void BlockWriter::filled(qint64 size)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sizes_[(first_ + queued_) % kBlocks] = size;
        ++queued_;
    }
    changed_.notify_all();
}

bool BlockWriter::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    return !failed_;
}

void BlockWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return queued_ > 0 || closing_; });
        if (queued_ == 0)
            return;
        const QByteArray& block = blocks_[first_];
        const qint64 size = sizes_[first_];
        lock.unlock();
        // The reader fills other blocks meanwhile; this one is the writer's until it is given back.
        sha_.add(block.constData(), size);
        const bool ok = write_(block.constData(), size);
        lock.lock();
        first_ = (first_ + 1) % kBlocks;
        --queued_;
        if (!ok) {
            failed_ = true;
            queued_ = 0;
        }
        changed_.notify_all();
        if (failed_)
            return;
    }
}
