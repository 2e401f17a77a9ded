#pragma once

#include "app/prompts.h"

#include <deque>
#include <functional>
#include <vector>

// Prompts for tests: records every message and dialog and answers from a
// script. With the script used up, messages are answered OK and dialogs
// cancelled.
class ScriptedPrompts final : public Prompts
{
public:
    std::vector<Message> messages;
    std::vector<FileDialog> dialogs;

    std::deque<Answer> answers;
    // One entry per dialog; an empty list cancels it.
    std::deque<QStringList> choices;
    // The filter each confirmed dialog leaves chosen; with none left, the
    // one it opened with.
    std::deque<QString> filters;
    // Runs while each message is shown, before it is answered.
    std::function<void(const Message &)> whileShown;

    Answer message(const Message &message) override;
    bool openFiles(const FileDialog &dialog, const AcceptStep &accept) override;
    QString openFile(const FileDialog &dialog) override;
    QString saveFile(const FileDialog &dialog) override;
    QString chooseFolder(const FileDialog &dialog) override;

    QStringList messageTexts() const;

private:
    QStringList nextChoice(const FileDialog &dialog);
};
