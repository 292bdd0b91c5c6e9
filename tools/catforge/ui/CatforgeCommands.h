// Command ids of Catforge. The file, view, edit and help commands keep the class library's standard
// numbers; the definition commands are the program's own.
#pragma once

namespace catforge_cmd {
enum : int {
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrint = 57607,
    FileMruFirst = 57616,  // four recent files: 57616 to 57619
    FileMruLast = 57619,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    AppAbout = 57664,
    AppExit = 57665,
    HelpFinder = 57667,
    ContextHelp = 57669,
    Help = 57670,
    NextPane = 57680,
    PrevPane = 57681,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    Fields = 32771,
    General = 32772,
    RADec = 32773,
    Labels = 32774,
    ObjectSize = 32775,
    Magnitudes = 32776,
    ObjectTypes = 32777,
    BrowseData = 32778,
    Compile = 32780,
    UserSymbols = 32781,
};
}  // namespace catforge_cmd
