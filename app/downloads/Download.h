// The program's two download functions: a web or FTP address into a local file, as a whole
// (binary, in blocks) or line by line (text), with an optional status window. Failures are
// reported in a message box and give false; a failed download never leaves a partial file, and a
// file already at the target is replaced only by a complete download.
//
// Both run on the UI thread: while data arrive the status window repaints and the program's
// windows get their paint and timer events, but no user input, so nothing else can start.
#pragma once

#include <string>

// The message for an address whose service is not one a download accepts.
extern const char* const kDownloadProtocolMessage;

// Downloads url into localFile in blocks of blockSize bytes; the status window, when shown, says
// how many kilobytes have arrived. True when the file is in place.
bool DownloadFile(const std::string& url, const std::string& localFile, bool showStatus, int blockSize);

// Downloads url into localFile line by line (ASCII mode), each line ended by '\n' in the file, at
// most maxLines lines (-1: all). lineCount receives the number of lines written; the status
// window, when shown, gives the count every statusInterval lines. True when the file is in place.
bool DownloadTextFile(const std::string& url, const std::string& localFile, int& lineCount, int maxLines,
                      bool showStatus, int statusInterval);
