#pragma once

#include "app/prompts.h"

// Prompts that open each file dialog with a place where the user last left
// it, also after a restart; dialogs without a place open where they say.
// Everything is shown by the prompts it wraps.
class RememberingPrompts final : public Prompts
{
public:
    explicit RememberingPrompts(Prompts &shown) : shown_(shown) {}

    Answer message(const Message &message) override { return shown_.message(message); }
    bool openFiles(const FileDialog &dialog, const AcceptStep &accept) override;
    QString openFile(const FileDialog &dialog) override;
    QString saveFile(const FileDialog &dialog) override;
    QString chooseFolder(const FileDialog &dialog) override;

private:
    static FileDialog placed(const FileDialog &dialog);
    static void remember(const FileDialog &dialog, const QString &folder);
    static QString folderOf(const QString &file);

    Prompts &shown_;
};
