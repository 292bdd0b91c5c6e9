// Moving one web or FTP address into a local file: the transfer under the program's two download
// functions (Download.h), without any window.
//
// The transfer runs on the calling thread. While it waits for data it calls the progress idle
// function every few tens of milliseconds, so a window can repaint; it never starts a thread.
//
// A transfer succeeds only when it completed (or stopped at its line limit) and, over HTTP, the
// server's final status was 2xx. The data go to a new file beside the target, which is renamed
// over the target only on success; on failure the temporary file is removed and whatever the
// target held before stays as it was.
//
// Addresses: http, https and ftp. FTP logs in anonymously (unless the address names a user),
// connects its data channel actively (PORT/EPRT) and uses ASCII mode for text transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The parts of an address: "service://server[:port]/object".
struct DownloadURL {
    std::string service;  // lower case: "http", "https", "ftp", "file", ...
    std::string server;   // host name, with "user@" when the address names a user
    std::string object;   // path and query, beginning with '/' ("/" when the address has none)
    int port = 0;         // 0: the service's own port
};

// Splits an address; false when it has no "service://", the service is not a name, the port is
// not a number from 1 to 65535, or the server is missing (only "file" addresses may lack one).
bool ParseDownloadURL(const std::string& url, DownloadURL& parts);
// True for the services a download accepts: http, https and ftp.
bool IsDownloadServiceSupported(const std::string& service);

enum class DownloadStatus {
    Done,           // the file is in place
    CannotCreate,   // no file could be created beside the target
    BadURL,         // the address could not be split
    Unsupported,    // the service is not http, https or ftp
    Unreachable,    // the server's name did not resolve or it took no connection (server, error)
    Failed,         // the connection or the transfer failed (error holds the reason)
    ServerRefused,  // the HTTP server answered with a status other than 2xx (httpStatus)
    WriteFailed,    // the data could not be written or the file not put in place (error)
};

struct DownloadOptions {
    bool text = false;        // line by line, ASCII mode; each line ends with '\n' in the file
    size_t blockSize = 4096;  // binary: bytes written per block (and per progress report)
    int maxLines = -1;        // text: at most this many lines; -1 (or any negative value) all
};

// What the transfer reports while it runs; every member may be empty.
struct DownloadProgress {
    std::function<void()> connecting;           // once, before the connection is made
    std::function<void(uint64_t bytes)> block;  // binary: after each block, the bytes so far
    std::function<void(int lines)> line;        // text: after each line, the lines so far
    std::function<void()> idle;                 // while waiting for data
};

struct DownloadOutcome {
    DownloadStatus status = DownloadStatus::Failed;
    std::string error;    // the transfer library's or the system's text for a failure
    std::string server;   // Unreachable: the host (with ":port" when the address names one) tried
    long httpStatus = 0;  // the final HTTP status (0 for FTP)
    uint64_t bytes = 0;   // bytes written to the file
    int lines = 0;        // text: lines written to the file
};

// Transfers url into localPath.
DownloadOutcome TransferURL(const std::string& url, const std::string& localPath,
                            const DownloadOptions& options, const DownloadProgress& progress = {});

// Copies source over target through a new file beside the target that is renamed over it only
// when every byte was copied; on failure target is as it was and error holds the system's text.
bool InstallFileCopy(const std::string& source, const std::string& target, std::string& error);
