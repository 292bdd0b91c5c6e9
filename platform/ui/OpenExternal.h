// Opens a document or web address with the desktop's handler for it (never through a shell).
#pragma once

#include <string>

// A web address (http, https, ftp, mailto) or a local file path; false when nothing could open it.
bool OpenDocumentOrUrl(const std::string& target);
