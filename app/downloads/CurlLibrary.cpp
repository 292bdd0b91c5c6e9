// The libcurl functions the downloads call, each passing the call on to the library, which is
// opened at the first of them (platform/LazyLibrary.h): libcurl's TLS, Kerberos, LDAP and SSH
// dependencies would otherwise be loaded and initialised at every start, though most sessions
// download nothing. The program does not link libcurl itself; a libcurl function not listed here
// is an undefined symbol at link time, to be added.
//
// Without the library every call fails as libcurl reports a failure (CURLE_FAILED_INIT, no handle),
// and a download ends with that error.
#include "LazyLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

// The header's call-checking macros; the functions themselves are defined here.
#undef curl_easy_setopt
#undef curl_easy_getinfo

namespace {

CLazyLibrary& Library() {
    static CLazyLibrary library("libcurl.so.4");
    return library;
}

template <class Function>
Function Real(const char* name) {
    return Library().Symbol<Function>(name);
}

}  // namespace

CURLcode curl_global_init(long flags) {
    static const auto real = Real<decltype(&curl_global_init)>("curl_global_init");
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
    static const auto real = Real<decltype(&curl_easy_init)>("curl_easy_init");
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    static const auto real = Real<decltype(&curl_easy_cleanup)>("curl_easy_cleanup");
    if (real) real(handle);
}

const char* curl_easy_strerror(CURLcode code) {
    static const auto real = Real<decltype(&curl_easy_strerror)>("curl_easy_strerror");
    return real ? real(code) : "the download library (libcurl) could not be loaded";
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    static const auto real = Real<decltype(&curl_easy_setopt)>("curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    // The one argument's type follows from the option's number range, as libcurl reads it.
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(arguments, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(arguments, curl_off_t));
    else
        result = real(handle, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static const auto real = Real<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    // Every kind of information is written through one pointer.
    const CURLcode result = real(handle, info, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

CURLM* curl_multi_init() {
    static const auto real = Real<decltype(&curl_multi_init)>("curl_multi_init");
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    static const auto real = Real<decltype(&curl_multi_cleanup)>("curl_multi_cleanup");
    return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    static const auto real = Real<decltype(&curl_multi_add_handle)>("curl_multi_add_handle");
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    static const auto real = Real<decltype(&curl_multi_remove_handle)>("curl_multi_remove_handle");
    return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    static const auto real = Real<decltype(&curl_multi_perform)>("curl_multi_perform");
    return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned extraCount, int timeoutMs, int* ready) {
    static const auto real = Real<decltype(&curl_multi_poll)>("curl_multi_poll");
    return real ? real(multi, extra, extraCount, timeoutMs, ready) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    static const auto real = Real<decltype(&curl_multi_info_read)>("curl_multi_info_read");
    return real ? real(multi, queued) : nullptr;
}
