#include "DownloadTransfer.h"

#include <curl/curl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Waits for data at most this long before the idle function runs again, so a status window
// repaints several times a second even while the server is silent.
constexpr long kPollMs = 50;
// What the system's own internet access allowed before giving up: a minute to connect, and a
// transfer that moves nothing for half a minute counts as broken.
constexpr long kConnectTimeoutS = 60;
constexpr long kStallTimeoutS = 30;
constexpr long kMaxRedirects = 10;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The file the data go to until the transfer has succeeded: beside the target, so that the
// rename that puts it in place stays within one file system.
struct PartFile {
    std::string path;
    FILE* file = nullptr;

    bool Create(const std::string& target, std::string& error) {
        const size_t slash = target.find_last_of('/');
        const std::string folder =
            slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        if (name.empty()) {
            error = std::strerror(EISDIR);
            return false;
        }
        std::string pattern = folder + "/." + name + ".part-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const int fd = mkstemp(buffer.data());
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        // mkstemp makes the file private; an installed file gets the mode any new file would get.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        path = buffer.data();
        file = fdopen(fd, "wb");
        if (!file) {
            error = std::strerror(errno);
            close(fd);
            unlink(path.c_str());
            path.clear();
            return false;
        }
        return true;
    }

    // Closes the file; false (with the reason) when buffered data could not be written.
    bool Close(std::string& error) {
        if (!file) return true;
        const bool ok = std::fflush(file) == 0 && !std::ferror(file);
        if (!ok) error = std::strerror(errno);
        const bool closed = std::fclose(file) == 0;
        if (ok && !closed) error = std::strerror(errno);
        file = nullptr;
        return ok && closed;
    }

    void Discard() {
        if (file) std::fclose(file);
        file = nullptr;
        if (!path.empty()) unlink(path.c_str());
        path.clear();
    }

    ~PartFile() { Discard(); }
};

// Receives the data libcurl hands over: in blocks (binary) or line by line (text).
struct Sink {
    Sink(const DownloadOptions& o, const DownloadProgress& p) : options(o), progress(p) {}

    const DownloadOptions& options;
    const DownloadProgress& progress;
    FILE* file = nullptr;
    CURL* easy = nullptr;
    bool checkHttp = false;  // the address is http(s): the status is checked before any data

    std::vector<char> block;  // binary: an incomplete block
    std::string out;          // text: what this call writes
    bool pendingCR = false;   // text: a '\r' that may end a line
    bool lineOpen = false;    // text: characters written since the last line end
    uint64_t bytes = 0;
    int lines = 0;
    bool statusChecked = false;
    bool refused = false;
    bool limitReached = false;
    bool writeFailed = false;
    std::string writeError;

    bool Write(const char* data, size_t size) {
        if (size == 0) return true;
        if (std::fwrite(data, 1, size, file) != size) {
            writeFailed = true;
            writeError = std::strerror(errno);
            return false;
        }
        bytes += size;
        return true;
    }

    size_t BlockSize() const { return options.blockSize ? options.blockSize : 4096; }

    // Binary: whole blocks go to the file at once; the rest waits for more data or the end.
    bool TakeBinary(const char* data, size_t size) {
        const size_t blockSize = BlockSize();
        while (size > 0) {
            const size_t take = std::min(size, blockSize - block.size());
            block.insert(block.end(), data, data + take);
            data += take;
            size -= take;
            if (block.size() == blockSize) {
                if (!Write(block.data(), block.size())) return false;
                block.clear();
                if (progress.block) progress.block(bytes);
            }
        }
        return true;
    }

    void EndLine() {
        out.push_back('\n');
        lineOpen = false;
        ++lines;
    }

    bool LimitReached() const { return options.maxLines >= 0 && lines >= options.maxLines; }

    // Text: a line ends at '\n'; a '\r' just before it belongs to the line end, so the file holds
    // the system's own line ends whatever the server sent.
    bool TakeText(const char* data, size_t size) {
        out.clear();
        for (size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n') {
                pendingCR = false;
                EndLine();
                if (!Write(out.data(), out.size())) return false;
                out.clear();
                if (progress.line) progress.line(lines);
                if (LimitReached()) {
                    limitReached = true;
                    return false;
                }
                continue;
            }
            if (pendingCR) out.push_back('\r');
            pendingCR = c == '\r';
            if (!pendingCR) out.push_back(c);
            lineOpen = true;
        }
        return Write(out.data(), out.size());
    }

    // The end of a complete transfer: the last block, or a last line without its line end.
    bool Finish() {
        if (!options.text) {
            if (block.empty()) return true;
            if (!Write(block.data(), block.size())) return false;
            block.clear();
            if (progress.block) progress.block(bytes);
            return true;
        }
        if (limitReached || !lineOpen) return true;
        out.clear();
        pendingCR = false;
        EndLine();
        if (!Write(out.data(), out.size())) return false;
        if (progress.line) progress.line(lines);
        return true;
    }

    static size_t Receive(char* data, size_t size, size_t count, void* context) {
        auto* sink = static_cast<Sink*>(context);
        const size_t total = size * count;
        if (sink->checkHttp && !sink->statusChecked) {
            // The body of an error page is never stored: the status decides before any byte.
            sink->statusChecked = true;
            long status = 0;
            curl_easy_getinfo(sink->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status < 200 || status > 299) {
                sink->refused = true;
                return 0;
            }
        }
        if (sink->options.text && sink->LimitReached()) {
            sink->limitReached = true;
            return 0;
        }
        const bool ok = sink->options.text ? sink->TakeText(data, total) : sink->TakeBinary(data, total);
        return ok ? total : 0;
    }
};

// The server a failed transfer was trying to reach, after any redirect: its host, and the port
// when the address names one ("127.0.0.1:8080"), without a user name.
std::string ServerTried(CURL* easy, const std::string& url) {
    const char* effective = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    DownloadURL parts;
    if (!ParseDownloadURL(effective && *effective ? effective : url, parts) && !ParseDownloadURL(url, parts))
        return std::string();
    std::string host = parts.server.substr(parts.server.find('@') + 1);
    if (parts.port) host += ":" + std::to_string(parts.port);
    return host;
}

bool IsHttpScheme(CURL* easy) {
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    if (!scheme) return false;
    const std::string s = Lower(scheme);
    return s == "http" || s == "https";
}

}  // namespace

bool ParseDownloadURL(const std::string& url, DownloadURL& parts) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return false;
    const std::string service = url.substr(0, sep);
    if (!std::isalpha(static_cast<unsigned char>(service[0]))) return false;
    for (char c : service)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;

    const size_t start = sep + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    std::string object = url.substr(end);
    if (object.empty() || object[0] != '/') object = std::string(1, '/') + object;

    std::string user;
    if (const size_t at = authority.rfind('@'); at != std::string::npos) {
        user = authority.substr(0, at);
        authority.erase(0, at + 1);
    }
    int port = 0;
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string digits = authority.substr(colon + 1);
        authority.erase(colon);
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        port = std::atoi(digits.c_str());
        if (port < 1 || port > 65535) return false;
    }
    const std::string lower = Lower(service);
    if (authority.empty() && lower != "file") return false;

    parts.service = lower;
    // The user's name (never a password) stays with the server, as the address gave it.
    const size_t passwordColon = user.find(':');
    parts.server = user.empty() ? authority : user.substr(0, passwordColon) + "@" + authority;
    parts.object = object;
    parts.port = port;
    return true;
}

bool IsDownloadServiceSupported(const std::string& service) {
    const std::string s = Lower(service);
    return s == "http" || s == "https" || s == "ftp";
}

DownloadOutcome TransferURL(const std::string& url, const std::string& localPath,
                            const DownloadOptions& options, const DownloadProgress& progress) {
    DownloadOutcome outcome;
    PartFile part;
    if (!part.Create(localPath, outcome.error)) {
        outcome.status = DownloadStatus::CannotCreate;
        return outcome;
    }
    DownloadURL parts;
    if (!ParseDownloadURL(url, parts)) {
        outcome.status = DownloadStatus::BadURL;
        return outcome;
    }
    if (!IsDownloadServiceSupported(parts.service)) {
        outcome.status = DownloadStatus::Unsupported;
        return outcome;
    }

    InitialiseCurlOnce();
    if (progress.connecting) progress.connecting();
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!easy || !multi) {
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        outcome.error = curl_easy_strerror(CURLE_FAILED_INIT);
        return outcome;
    }

    Sink sink(options, progress);
    sink.file = part.file;
    sink.easy = easy;
    sink.checkHttp = parts.service == "http" || parts.service == "https";

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // Only these services, also after a redirect: an address can never reach a local file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallTimeoutS);
    // FTP: active data connections from the address the control connection uses.
    curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, options.text ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Sink::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) break;
        if (!running) break;
        curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        if (progress.idle) progress.idle();
    }
    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE) result = message->data.result;

    long status = 0;
    const bool http = IsHttpScheme(easy);
    if (http) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    outcome.httpStatus = status;
    // No network, a wrong host name or a server that is down: nothing was ever said to a server.
    const bool unreachable = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_CONNECT;
    if (unreachable) outcome.server = ServerTried(easy, url);
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);

    const bool stoppedAtLimit = sink.limitReached && result == CURLE_WRITE_ERROR;
    if (sink.writeFailed) {
        outcome.status = DownloadStatus::WriteFailed;
        outcome.error = sink.writeError;
    } else if (sink.refused ||
               (http && (status < 200 || status > 299) && (result == CURLE_OK || stoppedAtLimit))) {
        outcome.status = DownloadStatus::ServerRefused;
    } else if (result != CURLE_OK && !stoppedAtLimit) {
        outcome.status = unreachable ? DownloadStatus::Unreachable : DownloadStatus::Failed;
        outcome.error = errorText[0] ? errorText : curl_easy_strerror(result);
    } else if (!sink.Finish()) {
        outcome.status = DownloadStatus::WriteFailed;
        outcome.error = sink.writeError;
    } else if (!part.Close(outcome.error)) {
        outcome.status = DownloadStatus::WriteFailed;
    } else if (std::rename(part.path.c_str(), localPath.c_str()) != 0) {
        outcome.status = DownloadStatus::WriteFailed;
        outcome.error = std::strerror(errno);
    } else {
        part.path.clear();  // in place: nothing left to remove
        outcome.status = DownloadStatus::Done;
    }
    outcome.bytes = sink.bytes;
    outcome.lines = sink.lines;
    return outcome;
}

bool InstallFileCopy(const std::string& source, const std::string& target, std::string& error) {
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    PartFile part;
    if (!part.Create(target, error)) {
        std::fclose(in);
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
        if (got > 0 && std::fwrite(buffer.data(), 1, got, part.file) != got) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (got < buffer.size()) {
            if (std::ferror(in)) {
                error = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(in);
    if (!ok || !part.Close(error)) return false;
    if (std::rename(part.path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    part.path.clear();
    return true;
}
