#include "ProfileFileText.h"

#include "BinaryWriter.h"

#include <QLockFile>
#include <QString>

namespace {

// How long to wait for a settings object elsewhere (the program itself, when it was left
// running) to finish writing the same file.
constexpr int kLockWaitMs = 10000;

}  // namespace

bool SaveProfileFileText(const std::string& path, std::string_view text) {
    QLockFile lock(QString::fromStdString(path) + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) return false;
    return SaveFileAtomically(path, text);
}
