/*
 * Opens libmosquitto with dlopen once per file name, resolves every function the table lists, and
 * keeps each complete table in a mutex-guarded, process-wide map, so all callers share one table
 * and mosquitto_lib_init runs once per file.
 */
#include "control/mosquitto_library.h"

#include "core/texts_sharing.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace ridadu {

const MosquittoLibrary *MosquittoLibrary::load(QString *problem, const char *fileName)
{
    static std::mutex mutex;
    static std::map<std::string, MosquittoLibrary> opened;
    const std::lock_guard lock(mutex);
    // Only complete tables are stored, so a failed load is retried on the next call.
    if (const auto found = opened.find(fileName); found != opened.end())
        return &found->second;

    // Local: its symbols stay out of the way of everything loaded later.
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    MosquittoLibrary library;
    bool complete = handle != nullptr;
// After the first missing symbol the remaining lookups are skipped and complete stays false.
#define RIDADU_MOSQUITTO_RESOLVE(name)                                                             \
    if (complete) {                                                                                \
        library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));             \
        complete = library.name != nullptr;                                                        \
    }
    RIDADU_MOSQUITTO_FUNCTIONS(RIDADU_MOSQUITTO_RESOLVE)
#undef RIDADU_MOSQUITTO_RESOLVE
    if (!complete) {
        *problem = texts::MqttNeedsLibrary.arg(QString::fromLocal8Bit(dlerror()));
        if (handle)
            dlclose(handle);
        return nullptr;
    }
    library.mosquitto_lib_init();
    // std::map never moves its elements and nothing is erased, so the returned pointer stays valid
    // for the life of the process.
    return &opened.emplace(fileName, library).first->second;
}

} // namespace ridadu
