// The target list's file dialogs and change notice for the program: Qt file dialogs, and the
// signal targetListChanged, to which the application connects every chart.
#pragma once

#include "TargetList.h"

#include <QObject>
#include <QString>

#include <string>

class CTargetListPromptsQt : public QObject, public CTargetListHost {
    Q_OBJECT
public:
    explicit CTargetListPromptsQt(QObject* parent = nullptr) : QObject(parent) {}

    bool ChooseSaveFile(const TargetListFileRequest& request, std::string& path) override;
    bool ChooseOpenFile(const TargetListFileRequest& request, QWidget* owner, std::string& path) override;
    void TargetListChanged() override { emit targetListChanged(); }

signals:
    void targetListChanged();
};

// A file filter of the program's form ("Target List Files (*.tgl)|*.tgl|All Files (*.*)|*.*||")
// as Qt's name filters ("Target List Files (*.tgl);;All Files (*.*)").
QString QtNameFilters(const std::string& filter);
