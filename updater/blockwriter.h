#pragma once
// Checks and stores a download's blocks on a thread of its own, so that reading from the
// network and hashing and writing what came go on at once. The reader fills the ring's free
// blocks one after another; the writer hashes and writes them in the same order.
#include "platform/net/sha256.h"

#include <QByteArray>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class BlockWriter
{
public:
    static constexpr qint64 kBlockSize = 256 * 1024;
    // `write` stores a block and says whether all of it was stored.
    explicit BlockWriter(std::function<bool(const char*, qint64)> write);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // The next free block, kBlockSize bytes; while none is free it waits, running `idle`
    // every few milliseconds. Nothing once a write has failed.
    char* next(const std::function<void()>& idle);
    // Hands the block next() gave over with this many bytes in it.
    void filled(qint64 size);
    // Waits until every block handed over is written; false when a write failed. The hash is
    // then that of every byte handed over.
    bool finish();
    QByteArray hexDigest() { return sha_.hexDigest(); }

private:
    void run();

    static constexpr int kBlocks = 8;
    std::function<bool(const char*, qint64)> write_;
    net::Sha256 sha_;
    std::array<QByteArray, kBlocks> blocks_;
    std::array<qint64, kBlocks> sizes_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    int first_ = 0, queued_ = 0; // the oldest block not yet written, and how many wait
    bool closing_ = false, failed_ = false;
    std::thread thread_;
};
