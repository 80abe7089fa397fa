/*
 * Resolves a host name within a time limit. A literal address returns at once; any other name goes
 * to the installed resolver, or to QHostInfo::fromName when none is set, on a detached thread,
 * while the caller waits up to timeoutMs. Both threads hold the PendingLookup through a
 * shared_ptr, so an answer that comes after the caller gave up still writes into memory that
 * exists.
 */
#include "core/host_lookup.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ridadu {

namespace {
std::atomic<HostResolver> installedResolver{nullptr};

// Shared with the lookup thread, which may outlive the caller's wait.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    QHostInfo info;
};
} // namespace

void setHostResolver(HostResolver resolver)
{
    // Atomic, so a lookup starting on another thread reads either the old or the new resolver; a
    // null resolver falls back to QHostInfo::fromName.
    installedResolver = resolver;
}

HostLookup lookUpHost(const QString &host, int timeoutMs)
{
    HostLookup result;
    if (const QHostAddress literal(host); !literal.isNull()) {
        result.addresses = {literal};
        return result;
    }
    const HostResolver chosen = installedResolver.load();
    const HostResolver resolve = chosen ? chosen : &QHostInfo::fromName;
    auto pending = std::make_shared<PendingLookup>();
    std::thread([pending, resolve, host] {
        QHostInfo info = resolve(host);
        const std::lock_guard lock(pending->mutex);
        pending->info = std::move(info);
        pending->done = true;
        pending->answered.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    // The predicate covers spurious wakeups and an answer that arrived before the wait began. On
    // timeout, addresses and error stay empty and the thread keeps running.
    if (!pending->answered.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return pending->done; })) {
        result.timedOut = true;
        return result;
    }
    result.addresses = pending->info.addresses();
    // An answer with no error but no addresses still reports QHostInfo's error text.
    if (pending->info.error() != QHostInfo::NoError || result.addresses.isEmpty())
        result.error = pending->info.errorString();
    return result;
}

} // namespace ridadu
