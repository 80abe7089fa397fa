#pragma once
// libmosquitto, opened the first time an MQTT client starts rather than linked:
// linked, it would bring OpenSSL into the memory of every program, MQTT on or
// not. The functions the client calls are resolved into one table whose types
// come from <mosquitto.h>, so a signature that differs fails to compile.

#include <QString>

#include <mosquitto.h>

namespace ridadu {

// Every function the client calls, by its name in the library.
#define RIDADU_MOSQUITTO_FUNCTIONS(X)                                                              \
    X(mosquitto_lib_init)                                                                          \
    X(mosquitto_strerror)                                                                          \
    X(mosquitto_connack_string)                                                                    \
    X(mosquitto_new)                                                                               \
    X(mosquitto_destroy)                                                                           \
    X(mosquitto_int_option)                                                                        \
    X(mosquitto_will_set)                                                                          \
    X(mosquitto_username_pw_set)                                                                   \
    X(mosquitto_tls_set)                                                                           \
    X(mosquitto_connect_callback_set)                                                              \
    X(mosquitto_disconnect_callback_set)                                                           \
    X(mosquitto_message_callback_set)                                                              \
    X(mosquitto_connect_async)                                                                     \
    X(mosquitto_disconnect)                                                                        \
    X(mosquitto_subscribe)                                                                         \
    X(mosquitto_publish)                                                                           \
    X(mosquitto_loop)                                                                              \
    X(mosquitto_socket)                                                                            \
    X(mosquitto_want_write)

struct MosquittoLibrary {
#define RIDADU_MOSQUITTO_POINTER(name) decltype(&::name) name = nullptr;
    RIDADU_MOSQUITTO_FUNCTIONS(RIDADU_MOSQUITTO_POINTER)
#undef RIDADU_MOSQUITTO_POINTER

    static constexpr const char *DefaultFile = "libmosquitto.so.1";

    // The library's functions, opened and initialised on the first call and
    // kept for the life of the process (OpenSSL does not unload cleanly).
    // nullptr, with the reason in *problem, when the file cannot be opened or
    // lacks a function; the next call tries again, as the package may have
    // been installed since.
    static const MosquittoLibrary *load(QString *problem, const char *fileName = DefaultFile);
};

} // namespace ridadu
