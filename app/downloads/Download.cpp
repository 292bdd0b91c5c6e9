/*
 * Runs a transfer with its status window and turns the outcome into a message and a bool. Both
 * public functions only fill in the options and call RunDownload, which hands TransferURL a set of
 * callbacks for the window, waits for the outcome and passes it to ReportFailure. Callers
 * therefore need no error message of their own when they get false.
 */
#include "Download.h"

#include "DownloadStatusDlg.h"
#include "DownloadTransfer.h"
#include "Format.h"
#include "MessageBox.h"

#include <QApplication>

#include <memory>

const char* const kDownloadProtocolMessage =
    "Only \"http\" and \"ftp\" download protocols\nare currently supported.";

namespace {

constexpr const char* kCannotCreate = "Unable to create the file\n\"%s\"";
constexpr const char* kBadURL = "Unable to understand the download address\n\"%s\"";
constexpr const char* kServerRefused = "The server refused to send\n\"%s\"\n(HTTP status %ld).";
constexpr const char* kWriteFailed = "Unable to write the file\n\"%s\"\n%s";
constexpr const char* kUnreachable =
    "Unable to reach the server \"%s\".\nPlease check that this computer is connected to the "
    "internet\nand that the download address is right.\n\n%s";
constexpr const char* kPreparing = "Preparing to transfer data...";
constexpr const char* kKilobytes = "%llu KB transferred";
constexpr const char* kLines = "%d lines transferred";
// The longest error text of the transfer library that a message shows.
constexpr size_t kMaxErrorText = 1024;

// An open modal dialog comes first, so that the status window lies above the dialog that started
// the download. The result may be null, and the status window then has no parent.
QWidget* StatusParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Shows one message for each kind of failure and nothing for Done, so it can be called after every
// transfer.
void ReportFailure(const DownloadOutcome& outcome, const std::string& url, const std::string& localFile) {
    switch (outcome.status) {
        case DownloadStatus::Done:
            return;
        case DownloadStatus::CannotCreate:
            ShowMessage(StrFormat(kCannotCreate, localFile.c_str()), MsgIcon::Error);
            return;
        case DownloadStatus::BadURL:
            ShowMessage(StrFormat(kBadURL, url.c_str()), MsgIcon::Error);
            return;
        case DownloadStatus::Unsupported:
            ShowMessage(kDownloadProtocolMessage, MsgIcon::Error);
            return;
        case DownloadStatus::ServerRefused:
            ShowMessage(StrFormat(kServerRefused, url.c_str(), outcome.httpStatus), MsgIcon::Error);
            return;
        case DownloadStatus::WriteFailed:
            ShowMessage(StrFormat(kWriteFailed, localFile.c_str(), outcome.error.c_str()), MsgIcon::Error);
            return;
        case DownloadStatus::Unreachable:
            // The cut keeps at most 1023 bytes of the library's text; a shorter text passes whole.
            ShowMessage(StrFormat(kUnreachable, outcome.server.c_str(),
                                  outcome.error.substr(0, kMaxErrorText - 1).c_str()),
                        MsgIcon::Error);
            return;
        case DownloadStatus::Failed:
            ShowMessage(outcome.error.substr(0, kMaxErrorText - 1), MsgIcon::Error);
            return;
    }
}

bool RunDownload(const std::string& url, const std::string& localFile, const DownloadOptions& options,
                 bool showStatus, int statusInterval, int* lineCount) {
    std::unique_ptr<CDownloadStatusDlg> status;
    DownloadProgress progress;
    // The window is created only when the transfer reports that it is connecting. An attempt that
    // ends before that shows no window, which is why the callbacks below test status first.
    progress.connecting = [&] {
        if (!showStatus) return;
        status = std::make_unique<CDownloadStatusDlg>(StatusParent());
        status->Create();
        status->SetStatusText(kPreparing);
    };
    // Whole kilobytes, rounded down: 5000 bytes show as 4 KB.
    progress.block = [&](uint64_t bytes) {
        if (status)
            status->SetStatusText(StrFormat(kKilobytes, static_cast<unsigned long long>(bytes / 1024)));
    };
    progress.line = [&](int lines) {
        if (status && statusInterval > 0 && lines % statusInterval == 0)
            status->SetStatusText(StrFormat(kLines, lines));
    };
    // Excluded input events are not lost: Qt holds them back until events are next processed
    // without this flag. Without the flag, a click could start a second download inside this one.
    progress.idle = [] {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    const DownloadOutcome outcome = TransferURL(url, localFile, options, progress);
    // Lines that never reached the target count for nothing.
    if (lineCount) *lineCount = outcome.status == DownloadStatus::Done ? outcome.lines : 0;
    // The status window closes before the failure message opens, so that it does not stay on
    // screen beside it.
    status.reset();
    ReportFailure(outcome, url, localFile);
    return outcome.status == DownloadStatus::Done;
}

}  // namespace

// A block size of zero or less becomes 4096; cast to size_t, a negative one would turn into a huge
// number.
bool DownloadFile(const std::string& url, const std::string& localFile, bool showStatus, int blockSize) {
    DownloadOptions options;
    options.text = false;
    options.blockSize = blockSize > 0 ? static_cast<size_t>(blockSize) : 4096;
    return RunDownload(url, localFile, options, showStatus, 0, nullptr);
}

// After a failure lineCount is 0, even if some lines had arrived.
bool DownloadTextFile(const std::string& url, const std::string& localFile, int& lineCount, int maxLines,
                      bool showStatus, int statusInterval) {
    DownloadOptions options;
    options.text = true;
    options.maxLines = maxLines;
    lineCount = 0;
    return RunDownload(url, localFile, options, showStatus, statusInterval, &lineCount);
}
