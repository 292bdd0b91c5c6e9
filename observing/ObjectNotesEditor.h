// Editing one object's note, as the information windows offer it. The program installs the notes
// dialog (InstallObjectNotesDialog of observing_ui); tests install a function that answers.
#pragma once

#include <functional>
#include <string>

// Shows the note of the named object for editing. True, with noteText replaced, when the user
// confirmed; false (noteText unchanged) when cancelled. Texts are Windows-1252 bytes.
using ObjectNoteEditor = std::function<bool(const std::string& objectName, std::string& noteText)>;

// Installs an editor and returns the one it replaces (an empty function: no editor).
ObjectNoteEditor SetObjectNoteEditor(ObjectNoteEditor editor);
// Runs the installed editor; without one, nothing is edited and the answer is false.
bool EditObjectNote(const std::string& objectName, std::string& noteText);
