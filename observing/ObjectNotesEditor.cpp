/*
 * Holds one editor in a function-local static, empty at first, so EditObjectNote answers false
 * until SetObjectNoteEditor has installed one.
 */
#include "ObjectNotesEditor.h"

#include <utility>

namespace {

ObjectNoteEditor& Installed() {
    static ObjectNoteEditor editor;
    return editor;
}

}  // namespace

ObjectNoteEditor SetObjectNoteEditor(ObjectNoteEditor editor) {
    return std::exchange(Installed(), std::move(editor));
}

bool EditObjectNote(const std::string& objectName, std::string& noteText) {
    if (!Installed()) return false;
    return Installed()(objectName, noteText);
}
