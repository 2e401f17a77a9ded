/*
 * Answers prompts in tests from queues the test fills. Each message or dialog is first recorded,
 * then takes the front of answers or choices. openFile, saveFile and chooseFolder share nextChoice
 * and return the first path, while openFiles hands the whole list to its accept step.
 */
#include "tests/support/scripted_prompts.h"

Prompts::Answer ScriptedPrompts::message(const Message &message)
{
    messages.push_back(message);
    if (whileShown)
        whileShown(message);
    if (answers.empty())
        return Answer::Ok;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

QStringList ScriptedPrompts::nextChoice(const FileDialog &dialog)
{
    dialogs.push_back(dialog);
    if (choices.empty())
        return {};
    QStringList choice = choices.front();
    choices.pop_front();
    // A cancelled dialog, or one without a filterChosen callback, consumes no entry of filters.
    if (choice.isEmpty() || !dialog.filterChosen)
        return choice;
    // The default is selectedFilter, or else the first entry of the ";;"-separated list: "Images
    // (*.png);;All (*)" gives "Images (*.png)".
    QString filter = dialog.selectedFilter.isEmpty()
                         ? dialog.filter.section(QStringLiteral(";;"), 0, 0)
                         : dialog.selectedFilter;
    if (!filters.empty()) {
        filter = filters.front();
        filters.pop_front();
    }
    dialog.filterChosen(filter);
    return choice;
}

bool ScriptedPrompts::openFiles(const FileDialog &dialog, const AcceptStep &accept)
{
    const QStringList files = nextChoice(dialog);
    if (files.isEmpty())
        return false;
    accept(files);
    return true;
}

QString ScriptedPrompts::openFile(const FileDialog &dialog)
{
    const QStringList files = nextChoice(dialog);
    return files.isEmpty() ? QString() : files.constFirst();
}

QString ScriptedPrompts::saveFile(const FileDialog &dialog)
{
    return openFile(dialog);
}

QString ScriptedPrompts::chooseFolder(const FileDialog &dialog)
{
    return openFile(dialog);
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Message &message : messages)
        texts << message.text;
    return texts;
}
