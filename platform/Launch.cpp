/*
 * Splits a command line into words in one pass over its characters, and starts a program detached
 * through Qt; the two functions share no state.
 */
#include "Launch.h"

#include <QProcess>
#include <QStringList>

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;  // a word has begun, perhaps with an empty quoted part
    bool quoted = false;
    for (size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (c == '"') {
            inWord = true;
            // Only inside a quoted part is a pair one literal quote: "a""b" gives a"b, while ""
            // alone opens and closes, leaving an empty word.
            if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
                word.push_back('"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && (c == ' ' || c == '	')) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    // No blank follows the last word to end it; an unclosed quoted part also ends here, its blanks
    // kept.
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    if (program.empty()) return false;
    QStringList args;
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
    // fromStdString reads the bytes as UTF-8; true means only that the program started, not that
    // it succeeded.
    return QProcess::startDetached(QString::fromStdString(program), args,
                                   QString::fromStdString(workingFolder));
}
