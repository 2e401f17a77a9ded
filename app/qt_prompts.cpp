#include "app/qt_prompts.h"

#include "app/localised_file_columns.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// An open dialog that runs the caller's accept step once the choice is
// confirmed, while the dialog is still shown. Names typed that are no file
// reach the step as well, so that it can say which are missing: Qt's own
// dialog would drop them where some exist, or answer with a box of its own.
class AcceptingFileDialog : public QFileDialog
{
public:
    AcceptingFileDialog(QWidget *parent, const Prompts::AcceptStep &accept)
        : QFileDialog(parent),
          accept_(accept)
    {}

    void accept() override
    {
        const QStringList typed = typedFiles();
        const bool someMissing = std::any_of(typed.begin(), typed.end(), [](const QString &file) {
            return !QFileInfo(file).exists();
        });
        if (!someMissing) {
            QFileDialog::accept(); // Qt's checks, and a folder typed opens it
            return;
        }
        accepted_ = true;
        accept_(typed);
        // Past QFileDialog's own checks, which would drop the missing names.
        QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
    }

    void done(int result) override
    {
        if (result == QDialog::Accepted && !accepted_)
            accept_(selectedFiles());
        QFileDialog::done(result);
    }

private:
    // The names in the file name field, each in quotes when there are
    // several, as the dialog writes them; relative ones lie in its folder.
    QStringList typedFiles() const
    {
        const auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString text = field ? field->text().trimmed() : QString();
        QStringList names;
        if (text.contains(u'"')) {
            const QStringList parts = text.split(u'"');
            for (qsizetype i = 1; i < parts.size(); i += 2)
                names << parts[i];
        } else if (!text.isEmpty()) {
            names << text;
        }
        QStringList files;
        for (const QString &name : names)
            files << QDir(directory()).absoluteFilePath(name);
        return files;
    }

    Prompts::AcceptStep accept_;
    bool accepted_ = false;
};

// Dialogs are windows of their own, which take the application's font
// rather than the main window's: they get its family here.
void useFamilyOf(const QWidget *window, QWidget &dialog)
{
    QFont font = dialog.font();
    font.setFamily(window->font().family());
    dialog.setFont(font);
}

void configure(QFileDialog &box, const Prompts::FileDialog &dialog, const QWidget *window)
{
    useFamilyOf(window, box);
    box.setOption(QFileDialog::DontUseNativeDialog);
    localiseFileColumns(box);
    if (!dialog.title.isEmpty())
        box.setWindowTitle(dialog.title);
    box.setNameFilter(dialog.filter);
    if (!dialog.selectedFilter.isEmpty())
        box.selectNameFilter(dialog.selectedFilter);
    if (!dialog.folder.isEmpty())
        box.setDirectory(dialog.folder);
    box.setDefaultSuffix(dialog.defaultSuffix);
    box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.confirmOverwrite);
}

void tellFilter(const QFileDialog &box, const Prompts::FileDialog &dialog)
{
    if (dialog.filterChosen)
        dialog.filterChosen(box.selectedNameFilter());
}

QString chosenFile(QFileDialog &box, const Prompts::FileDialog &dialog)
{
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return {};
    tellFilter(box, dialog);
    return box.selectedFiles().constFirst();
}

} // namespace

Prompts::Answer QtPrompts::message(const Message &message)
{
    QMessageBox box(boxIcon(message.icon), message.caption, message.text, QMessageBox::NoButton,
                    message.ownedByWindow ? window_ : nullptr);
    useFamilyOf(window_, box);
    const bool question = message.buttons == Buttons::YesNo;
    QPushButton *agree = box.addButton(question ? QMessageBox::Yes : QMessageBox::Ok);
    QPushButton *refuse = message.buttons == Buttons::Ok
                              ? nullptr
                              : box.addButton(question ? QMessageBox::No : QMessageBox::Cancel);
    const bool refuseByDefault =
        message.defaultAnswer == Answer::Cancel || message.defaultAnswer == Answer::No;
    box.setDefaultButton(refuseByDefault && refuse ? refuse : agree);
    box.setEscapeButton(refuse ? refuse : agree);
    box.exec();
    if (question)
        return box.clickedButton() == agree ? Answer::Yes : Answer::No;
    return box.clickedButton() == agree ? Answer::Ok : Answer::Cancel;
}

bool QtPrompts::openFiles(const FileDialog &dialog, const AcceptStep &accept)
{
    AcceptingFileDialog box(window_, [&](const QStringList &files) {
        tellFilter(box, dialog);
        accept(files);
    });
    configure(box, dialog, window_);
    box.setFileMode(QFileDialog::ExistingFiles);
    return box.exec() == QDialog::Accepted;
}

QString QtPrompts::openFile(const FileDialog &dialog)
{
    QFileDialog box(window_);
    configure(box, dialog, window_);
    box.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(box, dialog);
}

QString QtPrompts::saveFile(const FileDialog &dialog)
{
    QFileDialog box(window_);
    configure(box, dialog, window_);
    box.setAcceptMode(QFileDialog::AcceptSave);
    return chosenFile(box, dialog);
}

QString QtPrompts::chooseFolder(const FileDialog &dialog)
{
    QFileDialog box(window_);
    configure(box, dialog, window_);
    box.setFileMode(QFileDialog::Directory);
    box.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(box, dialog);
}
